#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class CCSprite;
class HeroFaceSprite;
class MILabelAtlas;
class MILabelTTF;
class MIProgressTimerEx;

// The hero badge of the city HUD: the player's own portrait, the hero level with its experience
// bar, the VIP level, a blinking tag while skill points are unspent and the player's power.
// Tapping the face opens the player popup (or asks who holds a captive hero); tapping the VIP
// plate opens the shop on its VIP page.
class HeroSprite : public MINode
{
public:
    HeroSprite();
    ~HeroSprite() override;

    // Placed by a rectangle of fractions of the parent and added to it. Autoreleased.
    static HeroSprite* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    virtual bool init();
    // A new portrait, the labels, the bar and the skill-point tag from the current player.
    void updateByData() override;
    // The power follows the player every second.
    void updateBySecond() override;
    // Opens the captive-hero popup when the question about the hero's captor is answered;
    // never takes the reply away from other receivers.
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onFaceClicked(CCObject* sender);
    void onVipClicked(CCObject* sender);

    HeroFaceSprite* getFace() const { return m_face; }
    MILabelTTF* getPowerLabel() const { return m_powerLabel; }
    MILabelTTF* getLevelLabel() const { return m_levelLabel; }
    MILabelAtlas* getVipLabel() const { return m_vipLabel; }
    MIProgressTimerEx* getExpBar() const { return m_expBar; }
    CCSprite* getSkillPointBackground() const { return m_skillPointBackground; }
    CCSprite* getSkillPointPlus() const { return m_skillPointPlus; }

    // The feature that must be unlocked before the face opens the player popup.
    static constexpr int kHeroSkillPointFeature = 12;

private:
    void refreshPower();

    Retained<HeroFaceSprite> m_face;
    CCRect m_faceRect;
    Retained<MILabelTTF> m_powerLabel;
    Retained<MILabelAtlas> m_vipLabel;
    Retained<MILabelTTF> m_levelLabel;
    Retained<MIProgressTimerEx> m_expBar;
    Retained<CCSprite> m_skillPointBackground;
    Retained<CCSprite> m_skillPointPlus;
};
