#pragma once

#include <string>

#include "framework/effects/MIEffect.h"

// A looping frame animation at the effect's full height, with a wait between passes, optionally
// played back again and hidden between passes.
class GfxEffectAnimation : public MIEffect
{
public:
    // The format names a sprite frame with one "%d" for the index; duration is one pass.
    static GfxEffectAnimation* create(const char* frameNameFormat, int frameCount, float duration, float wait,
                                      int hideLastFrame, int showReverse, const CCRect& bounds, CCNode* parent);

    void play() override;

private:
    std::string m_format;
    int m_frameCount = 0;
    float m_duration = 0;
    float m_wait = 0;
    int m_hideLastFrame = 0;
    int m_showReverse = 0;
};
