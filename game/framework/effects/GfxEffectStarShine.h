#pragma once

#include <string>

#include "framework/effects/MIEffect.h"

class CCFiniteTimeAction;
class CCSprite;

// Stars that twinkle at random places: each grows from a tenth of its size, stays, shrinks back,
// then jumps elsewhere and twinkles again. All stars share one batch node.
class GfxEffectStarShine : public MIEffect
{
public:
    // Star height is a fraction of the effect's height; durations are seconds.
    static GfxEffectStarShine* create(const char* image, const ccColor3B& starColor, float starHeight,
                                      int starCount, float wait, float fadeIn, float keep, float fadeOut,
                                      const CCRect& bounds, CCNode* parent);

    void play() override;

private:
    CCFiniteTimeAction* cycle() const;
    void relaunch(CCNode* star);

    std::string m_image;
    ccColor3B m_starColor = {255, 255, 255};
    float m_starHeight = 0;
    int m_starCount = 0;
    float m_wait = 0;
    float m_fadeIn = 0;
    float m_keep = 0;
    float m_fadeOut = 0;
};
