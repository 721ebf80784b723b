#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "scene/menus/CCMenuItem.h"

class CCNode;
class CCSprite;
class Hero;
class MIMenuItemImage;

// The portrait of a hero: the face cut out by the portrait mask, a frame that turns into the
// captive frame while the hero is held, an optional invisible button over the face and a red
// mask that fights flash when the hero is hit.
class HeroFaceSprite : public MINode
{
public:
    HeroFaceSprite() = default;
    ~HeroFaceSprite() override;

    // Placed by a rectangle of fractions of the parent and added to it. Without a target the
    // portrait takes no touches. Autoreleased. The hero is never null: every player the game
    // shows, its own after login and the others from their summaries, carries one.
    static HeroFaceSprite* create(Hero* hero, const CCRect& relativeRect, int touchPriority, CCNode* parent,
                                  CCObject* target, SEL_MenuHandler selector, CCObject* argument);

    virtual bool initWithTarget(CCObject* target, SEL_MenuHandler selector, CCObject* argument);
    // The frame follows the hero's captured flag.
    void updateByData() override;

    Hero* getHero() const { return m_hero; }
    MIMenuItemImage* getMenuItem() const { return m_menuItem; }
    CCSprite* getFrame() const { return m_frame; }
    CCSprite* getCaptiveFrame() const { return m_captiveFrame; }
    CCSprite* getDamageMask() const { return m_damageMask; }
    // Full red at once, then fading out over two seconds; a second call starts again from full.
    void flashDamageMask();

    static constexpr float kFlashSeconds = 2.0f;

private:
    Hero* m_hero = nullptr;
    MIMenuItemImage* m_menuItem = nullptr;
    CCSprite* m_frame = nullptr;
    CCSprite* m_captiveFrame = nullptr;
    CCSprite* m_damageMask = nullptr;
};
