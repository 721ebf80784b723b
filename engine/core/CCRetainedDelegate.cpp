/*
 * Retains before it releases, so holding the same object again cannot destroy it.
 */
#include "core/CCRetainedDelegate.h"

CCRetainedDelegate::~CCRetainedDelegate()
{
    if (m_pObject) m_pObject->release();
}

void CCRetainedDelegate::holdObject(CCObject* object)
{
    if (object) object->retain();
    if (m_pObject) m_pObject->release();
    m_pObject = object;
}
