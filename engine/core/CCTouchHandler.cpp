#include "core/CCTouchHandler.h"

#include "core/CCTouchDelegate.h"

namespace {
// Delegates are layers, menus and widgets: their CCObject side carries the reference count.
CCObject* objectOf(CCTouchDelegate* delegate)
{
    return dynamic_cast<CCObject*>(delegate);
}
}  // namespace

CCTouchHandler::~CCTouchHandler()
{
    if (CCObject* object = objectOf(m_pDelegate)) object->release();
}

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority)
{
    if (!delegate) return false;
    if (CCObject* object = objectOf(delegate)) object->retain();
    if (CCObject* old = objectOf(m_pDelegate)) old->release();
    m_pDelegate = delegate;
    m_nPriority = priority;
    return true;
}
