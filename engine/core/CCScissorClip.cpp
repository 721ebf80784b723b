/*
 * Intersects a requested rectangle with the scissor in force and returns what is needed to undo
 * that. Without an outer clip, narrow turns the GL test on and restore turns it off; otherwise
 * only the box changes. Nested clips must be restored in reverse order.
 */
#include "core/CCScissorClip.h"

#include <algorithm>

#include "core/CCEGLViewProtocol.h"
#include "platform/CCGL.h"

CCScissorClip::Saved CCScissorClip::narrow(CCEGLViewProtocol* view, const CCRect& rect)
{
    Saved saved;
    saved.enabled = view->isScissorEnabled();
    if (!saved.enabled) {
        glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        return saved;
    }
    saved.outer = view->getScissorRect();
    const float x = std::max(rect.getMinX(), saved.outer.getMinX());
    const float y = std::max(rect.getMinY(), saved.outer.getMinY());
    const float xx = std::min(rect.getMaxX(), saved.outer.getMaxX());
    const float yy = std::min(rect.getMaxY(), saved.outer.getMaxY());
    // For x ranges 0 to 10 and 20 to 30, xx - x is 10 - 20 = -10, raised to 0.
    view->setScissorInPoints(x, y, std::max(0.0f, xx - x), std::max(0.0f, yy - y));
    return saved;
}

void CCScissorClip::restore(CCEGLViewProtocol* view, const Saved& saved)
{
    if (saved.enabled) {
        view->setScissorInPoints(saved.outer.origin.x, saved.outer.origin.y, saved.outer.size.width,
                                 saved.outer.size.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}
