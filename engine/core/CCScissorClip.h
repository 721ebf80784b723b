#pragma once

#include "core/math/CCGeometry.h"

class CCEGLViewProtocol;

// A clip to a rectangle of the screen, in points, nested in whatever clip is already set: what
// is drawn between narrow and restore shows only inside both.
class CCScissorClip
{
public:
    // The clip in force before narrow, for restore to put back.
    struct Saved
    {
        bool enabled = false;
        CCRect outer;
    };

    // Outside the outer clip nothing shows: a rectangle wholly outside it clips everything.
    static Saved narrow(CCEGLViewProtocol* view, const CCRect& rect);
    static void restore(CCEGLViewProtocol* view, const Saved& saved);
};
