#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class Building;
class BuildNameSprite;
class CCArray;
class CCSprite;

// One building of the city: its built picture or its not-built picture, chosen by the player's
// level of it on every refresh, with its name plate, a construction animation while a build
// order runs, a puff of smoke when its level changes and its decorations. A touch opens what the
// building opens.
class BuildingSprite : public MINode
{
public:
    static constexpr int kConstructionFrameCount = 3;
    static constexpr int kSmokeFrameCount = 19;
    // Tags of the running puff and construction cycle.
    static constexpr int kSmokeActionTag = 1;
    static constexpr int kConstructionActionTag = 2;

    BuildingSprite() = default;
    ~BuildingSprite() override;

    // Added to the parent with the building's z-order. Autoreleased.
    static BuildingSprite* create(Building* building, const CCRect& relativeRect, int touchPriority,
                                  CCNode* parent);

    virtual bool init();
    void updateByData() override;

    Building* getBuilding() const { return m_building; }
    CCSprite* getImageSprite() const { return m_image; }
    CCSprite* getNotBuiltSprite() const { return m_notBuiltImage; }
    CCSprite* getShadowSprite() const { return m_shadow; }
    BuildNameSprite* getNameSprite() const { return m_name; }
    BuildNameSprite* getNotBuiltNameSprite() const { return m_notBuiltName; }
    CCSprite* getUpgradeAnimation() const { return m_upgradeAnimation; }
    CCSprite* getFirstBuildAnimation() const { return m_firstBuildAnimation; }
    CCSprite* getSmokeSprite() const { return m_smoke; }
    CCArray* getEffects() const { return m_effects; }

private:
    void onTouched(CCObject* sender);
    // Sparks at the animation's place, once per construction cycle.
    void onConstructionFrame(CCNode* node);
    // Runs the construction cycle on the sprite while a build order exists, else stops it.
    void showConstruction(CCSprite* animation, bool building);

    Building* m_building = nullptr;
    int m_lastLevel = -1;
    CCSprite* m_shadow = nullptr;
    CCSprite* m_image = nullptr;
    BuildNameSprite* m_name = nullptr;
    CCArray* m_effects = nullptr;
    CCSprite* m_upgradeAnimation = nullptr;
    CCSprite* m_notBuiltImage = nullptr;
    BuildNameSprite* m_notBuiltName = nullptr;
    CCSprite* m_firstBuildAnimation = nullptr;
    CCSprite* m_smoke = nullptr;
};
