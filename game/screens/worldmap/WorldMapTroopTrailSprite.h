#pragma once

#include <cstdint>
#include <vector>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class CCAction;
class PendingOrderTroopMarch;

// The dotted line of the rest of a march's leg: its left edge's middle sits on the leg's start,
// its right half covers the leg, and it is turned to the leg's heading. Dots stream from the
// start to the end, one sixtieth of the screen width per second.
class WorldMapTroopTrailSprite : public MINode
{
public:
    WorldMapTroopTrailSprite() = default;
    ~WorldMapTroopTrailSprite() override;

    // Keeps the march's order and owner id, covers the rectangle of the container and is added to
    // it at the z-order. Autoreleased.
    static WorldMapTroopTrailSprite* create(PendingOrderTroopMarch* march, const CCRect& relativeRect,
                                            int touchPriority, CCNode* container, int zOrder);

    int32_t getOrderId() const { return m_orderId; }
    int64_t getOwnerId() const { return m_ownerId; }
    // Seconds a dot takes for one spacing and for the run from the start to the end.
    float getSpacingTime() const { return m_spacingTime; }
    float getRunTime() const { return m_runTime; }
    int getDotCount() const { return m_dotCount; }

    // A dot arrived at the end for the first time: from now on it loops by itself.
    void restartDot(CCNode* dot);

private:
    void setUpDots(bool own);

    // Each dot's endless lap, made with the dot: a lap made on every arrival would allocate in
    // frames that only scroll.
    std::vector<CCNode*> m_dots;
    std::vector<CCAction*> m_laps;
    int32_t m_orderId = -1;
    int64_t m_ownerId = -1;
    float m_spacingTime = 0;
    float m_runTime = 0;
    int m_dotCount = 0;
};
