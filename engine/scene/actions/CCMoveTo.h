#pragma once

#include "scene/actions/CCMoveBy.h"

// Moves the node to a position: a move by the distance from where the node is at start.
class CCMoveTo : public CCMoveBy
{
public:
    CCMoveTo() = default;

    static CCMoveTo* create(float duration, const CCPoint& position);

    bool initWithDuration(float duration, const CCPoint& position);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;

protected:
    CCPoint m_endPosition;
};
