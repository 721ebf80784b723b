#pragma once

#include <string>

#include "framework/effects/MIEffect.h"

// An image at the effect's full height that fades in, stays, fades out and stays away, forever;
// it starts invisible.
class GfxEffectFade : public MIEffect
{
public:
    static GfxEffectFade* create(const char* image, float fadeIn, float keep, float fadeOut, float wait,
                                 const CCRect& bounds, CCNode* parent);

    void play() override;

private:
    std::string m_image;
    float m_fadeIn = 0;
    float m_keep = 0;
    float m_fadeOut = 0;
    float m_wait = 0;
};
