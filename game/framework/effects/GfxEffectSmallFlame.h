#pragma once

#include <string>

#include "framework/effects/MIEffect.h"

class CCSpriteBatchNode;

// Sparks that rise, shrink and fade, each replaced by a new one at another random place, so a
// fixed number stay alive. All share one batch node.
class GfxEffectSmallFlame : public MIEffect
{
public:
    GfxEffectSmallFlame() = default;
    ~GfxEffectSmallFlame() override;

    // Flame height is a fraction of the effect's height; a flame lives between half the duration
    // and the duration, after a random wait of up to wait seconds. The fights ask for a fixed
    // number of flames, at least one.
    static GfxEffectSmallFlame* create(const char* image, const ccColor3B& color, float flameHeight,
                                       int flameCount, float wait, float duration, const CCRect& bounds,
                                       CCNode* parent);

    void play() override;

private:
    void launch(CCNode* previous);

    CCSpriteBatchNode* m_batch = nullptr;
    std::string m_image;
    ccColor3B m_color = {255, 255, 255};
    float m_flameHeight = 0;
    float m_flameWidth = 0;
    int m_flameCount = 0;
    float m_wait = 0;
    float m_duration = 0;
};
