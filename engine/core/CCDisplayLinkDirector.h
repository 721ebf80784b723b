#pragma once

#include "core/CCDirector.h"

// The director driven by the display-link caller: one main-loop call per display tick.
class CCDisplayLinkDirector : public CCDirector
{
public:
    CCDisplayLinkDirector() = default;

    // Rebuilds the display link when animation runs.
    void setAnimationInterval(double interval) override;
    // The display link keeps ticking; the main loop ignores the ticks.
    void stopAnimation() override;
    // The next frame measures its delta time from this call.
    void startAnimation() override;
    // Draws a frame and drains the autorelease pool, or purges the director after end.
    void mainLoop() override;

protected:
    // True while animation is stopped.
    bool m_bInvalid = false;
};
