#pragma once

#include "core/math/ccTypes.h"
#include "scene/actions/CCActionInterval.h"

// Blends the colour of a node with colour and opacity to a given colour; other nodes are left
// alone.
class CCTintTo : public CCActionInterval
{
public:
    CCTintTo() = default;

    static CCTintTo* create(float duration, GLubyte red, GLubyte green, GLubyte blue);

    using CCActionInterval::initWithDuration;
    bool initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    // Takes the node's real colour as the starting point.
    void startWithTarget(CCNode* target) override;

protected:
    ccColor3B m_to = {0, 0, 0};
    ccColor3B m_from = {0, 0, 0};
};
