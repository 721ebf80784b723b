/*
 * Carries the engine's view operations to the shared EAGLView, which is looked up anew in each
 * call, so that the forwarded step is skipped while no such view exists. Sizes and scales are kept
 * on this side. The constructor takes the view's size for both screen and design size, or zero
 * without a view; a later resize refits the kept design size, and a new window starts again at
 * scale 1.
 */
#include "platform/linux/CCEGLView.h"

#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/EAGLView.h"

CCEGLView::CCEGLView()
{
    EAGLView* view = EAGLView::sharedEGLView();
    const float width = view != nullptr ? static_cast<float>(view->getWidth()) : 0.0f;
    const float height = view != nullptr ? static_cast<float>(view->getHeight()) : 0.0f;
    m_obScreenSize = CCSize(width, height);
    m_obDesignResolutionSize = m_obScreenSize;
}

CCEGLView::~CCEGLView() = default;

CCEGLView* CCEGLView::sharedOpenGLView()
{
    static CCEGLView instance;
    return &instance;
}

void CCEGLView::end()
{
    CCDirectorCaller::destroy();
    if (EAGLView* view = EAGLView::sharedEGLView()) view->removeFromSuperview();
}

bool CCEGLView::isOpenGLReady()
{
    return EAGLView::sharedEGLView() != nullptr;
}

void CCEGLView::swapBuffers()
{
    if (EAGLView* view = EAGLView::sharedEGLView()) view->swapBuffers();
}

void CCEGLView::setIMEKeyboardState(bool open)
{
    EAGLView* view = EAGLView::sharedEGLView();
    if (view == nullptr) return;
    if (open) {
        view->becomeFirstResponder();
    } else {
        view->resignFirstResponder();
    }
}

bool CCEGLView::setContentScaleFactor(float contentScaleFactor)
{
    m_fScaleX = m_fScaleY = contentScaleFactor;
    if (EAGLView* view = EAGLView::sharedEGLView()) view->setNeedsLayout();
    return true;
}

void CCEGLView::resizeSurface(float width, float height)
{
    if (width <= 0.0f || height <= 0.0f) return;
    // Repeated reports of the same size stop here and cause no new fit.
    if (m_obScreenSize.equals(CCSize(width, height))) return;
    // Copied before setFrameSize, so the fit below uses the design size from before that call.
    const CCSize design = m_obDesignResolutionSize;
    setFrameSize(width, height);
    // Before any design size exists the surface is the design area.
    if (design.width <= 0.0f || design.height <= 0.0f) return;
    setDesignResolutionSize(design.width, design.height, kResolutionShowAll);
}

void CCEGLView::fitToNewSurface(float width, float height)
{
    setFrameSize(width, height);
    m_fScaleX = m_fScaleY = 1.0f;
    m_obViewPortRect = CCRect(0, 0, width, height);
    m_eResolutionPolicy = kResolutionUnKnown;
}
