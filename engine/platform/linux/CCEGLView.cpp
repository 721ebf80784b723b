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
