#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class Building;
class CCSprite;
class MILabelAtlas;

// A building's name plate: the name picture, the level on a plate of its own (for buildings that
// have more than one level), a red dot while the first level can be built, and the bubble that
// tells the player the building wants attention (idle workers, chips to collect, wounded ...).
class BuildNameSprite : public MINode
{
public:
    BuildNameSprite() = default;
    ~BuildNameSprite() override;

    // Added to the parent. Autoreleased.
    static BuildNameSprite* create(Building* building, const CCRect& relativeRect, int touchPriority,
                                   CCNode* parent);

    virtual bool init();
    void updateByData() override;
    void updateBySecond() override;

    MILabelAtlas* getLevelLabel() const { return m_levelLabel; }
    CCSprite* getRedDot() const { return m_redDot; }
    CCSprite* getBubble() const { return m_bubble; }
    CCSprite* getSecondBubble() const { return m_secondBubble; }

private:
    // Whether the building's own bubble is called for now (built buildings only).
    bool wantsBubble(int32_t buildingId);

    Building* m_building = nullptr;
    MILabelAtlas* m_levelLabel = nullptr;
    CCSprite* m_redDot = nullptr;
    CCSprite* m_bubble = nullptr;
    CCSprite* m_secondBubble = nullptr;
};
