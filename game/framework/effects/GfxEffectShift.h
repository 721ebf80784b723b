#pragma once

#include <string>

#include "framework/effects/MIEffect.h"

// An image at the effect's full height gliding from the effect's centre to a point of the parent
// and back, easing at both ends, forever.
class GfxEffectShift : public MIEffect
{
public:
    // The end position is in fractions of the parent's size; duration is one leg.
    static GfxEffectShift* create(const char* image, const CCPoint& endPosition, float duration, bool flip,
                                  const CCRect& bounds, CCNode* parent);

    void play() override;

private:
    std::string m_image;
    CCPoint m_endPosition;
    float m_duration = 0;
    bool m_flip = false;
};
