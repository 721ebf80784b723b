#pragma once

// Sprites drawn one after another with the same program, texture, blend and server state go to
// GL as one draw, and so does a later one of that state when nothing queued between them reaches
// its extent (drawn earlier, it shows the same). A quad is taken to eye space on the CPU when
// queued, so the nodes' transforms may change freely; anything else that touches GL state (the
// state cache, uniforms, scissor, framebuffers, textures) sends the queue first, and so does the
// end of the outermost node visit, so what a visit drew is on the framebuffer when it returns.
#include <vector>

#include "core/math/ccTypes.h"
#include "core/math/kmMat4.h"
#include "platform/CCGL.h"

class CCGLProgram;

class CCQuadQueue
{
public:
    // Queues the quad, drawn with the current model-view and projection matrices; false when it
    // cannot be queued (the program needs a per-draw uniform, or the model-view is not affine)
    // and the caller must draw it itself. Outside any visit the quad is drawn at once.
    static bool add(CCGLProgram* program, GLuint texture, GLenum blendSrc, GLenum blendDst,
                    uint32_t serverState, const ccV3F_C4B_T2F_Quad& quad);

    // Draws what is queued. Cheap when nothing is.
    static void flush()
    {
        if (s_count > 0) drawQueued();
    }

    // Node visits nest between these; the outermost one's end draws the queue.
    static void beginVisit() { ++s_visitDepth; }
    static void endVisit()
    {
        if (s_visitDepth > 0 && --s_visitDepth == 0) flush();
    }

    // Quads queued and not yet drawn.
    static unsigned int pending() { return s_count; }

private:
    static void drawQueued();

    static unsigned int s_count;
    static unsigned int s_visitDepth;
};
