#include "core/CCKeypadHandler.h"

#include "core/CCKeypadDelegate.h"

namespace {
// Delegates are layers: their CCObject side carries the reference count.
CCObject* objectOf(CCKeypadDelegate* delegate)
{
    return dynamic_cast<CCObject*>(delegate);
}
}  // namespace

CCKeypadHandler::~CCKeypadHandler()
{
    if (CCObject* object = objectOf(m_pDelegate)) object->release();
}

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) return false;
    if (CCObject* object = objectOf(delegate)) object->retain();
    if (CCObject* old = objectOf(m_pDelegate)) old->release();
    m_pDelegate = delegate;
    return true;
}

CCKeypadHandler* CCKeypadHandler::handlerWithDelegate(CCKeypadDelegate* delegate)
{
    auto* handler = new CCKeypadHandler();
    if (!handler->initWithDelegate(delegate)) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}
