#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class CCArray;
class CCObject;
class HeroFaceSprite;
class MILabelTTF;
class MIProgressTimerEx;

// The basic page of the player sheet: portrait, name with rename, hero level and experience,
// troop size, portrait change and the six gear slots.
class PlayerBasicPage : public MINode
{
public:
    ~PlayerBasicPage() override;
    // Added to the parent. Autoreleased.
    static PlayerBasicPage* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;
    void onRenameClicked(CCObject* sender = nullptr);
    void onPortraitClicked(CCObject* sender = nullptr);

    // The gold the next rename and portrait change cost: the first of each is free.
    static int32_t renamePrice();
    static int32_t portraitPrice();

    HeroFaceSprite* getFace() const { return m_face; }
    MILabelTTF* getNameLabel() const { return m_nameLabel; }
    MILabelTTF* getLevelLabel() const { return m_levelLabel; }
    MIProgressTimerEx* getExpBar() const { return m_expBar; }
    MILabelTTF* getExpLabel() const { return m_expLabel; }
    MILabelTTF* getTroopSizeLabel() const { return m_troopSizeLabel; }
    CCArray* getGearFaces() const { return m_gearFaces; }

private:
    PlayerBasicPage() = default;

    Retained<HeroFaceSprite> m_face;
    CCRect m_faceRect;
    Retained<MILabelTTF> m_nameLabel;
    Retained<MILabelTTF> m_levelLabel;
    Retained<MIProgressTimerEx> m_expBar;
    Retained<MILabelTTF> m_expLabel;
    Retained<MILabelTTF> m_troopSizeLabel;
    Retained<CCArray> m_gearFaces;
};
