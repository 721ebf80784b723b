#include "core/shaders/CCDrawingPrimitives.h"

#include "core/shaders/CCGLProgram.h"

namespace {

// State shared by the drawing primitives; held until the director purges its caches.
CCGLProgram* s_pShader = nullptr;
bool s_bInitialized = false;

}  // namespace

void ccDrawFree()
{
    if (s_pShader) {
        s_pShader->release();
        s_pShader = nullptr;
    }
    s_bInitialized = false;
}
