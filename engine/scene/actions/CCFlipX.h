#pragma once

#include "scene/actions/CCActionInstant.h"

// Mirrors a sprite horizontally, or undoes the mirroring. Other nodes are left alone.
class CCFlipX : public CCActionInstant
{
public:
    CCFlipX() = default;

    static CCFlipX* create(bool flipX);

    bool initWithFlipX(bool flipX);

    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;
    // The opposite flip.
    CCFiniteTimeAction* reverse() override;

protected:
    bool m_bFlipX = false;
};
