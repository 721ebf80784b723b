#pragma once

#include "scene/actions/CCActionInstant.h"

// Removes the node from its parent, with or without cleanup. With cleanup the node's actions go
// too, the one running this included.
class CCRemoveSelf : public CCActionInstant
{
public:
    CCRemoveSelf() = default;

    static CCRemoveSelf* create(bool cleanup);

    bool init(bool cleanup);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

protected:
    bool m_bIsNeedCleanUp = true;
};
