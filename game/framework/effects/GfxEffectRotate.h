#pragma once

#include <string>

#include "framework/effects/MIEffect.h"

// An image at the effect's full height turning clockwise, one turn every rotation duration.
class GfxEffectRotate : public MIEffect
{
public:
    static GfxEffectRotate* create(const char* image, float rotateDuration, const CCRect& bounds, CCNode* parent);

    void play() override;

private:
    std::string m_image;
    float m_rotateDuration = 0;
};
