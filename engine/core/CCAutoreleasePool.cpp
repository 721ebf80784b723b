/*
 * Collects references in a CCArray and drops them together in clear. Each object's
 * m_uAutoReleaseCount tracks how many times it is listed, so removeObject knows how many entries
 * to take out.
 */
#include "core/CCAutoreleasePool.h"

#include "core/CCArray.h"

CCAutoreleasePool::CCAutoreleasePool() : m_pManagedObjectArray(new CCArray())
{
    m_pManagedObjectArray->init();
}

CCAutoreleasePool::~CCAutoreleasePool()
{
    m_pManagedObjectArray->release();
}

void CCAutoreleasePool::addObject(CCObject* object)
{
    m_pManagedObjectArray->addObject(object);
    ++object->m_uAutoReleaseCount;
    // The array took a reference; the caller's one now belongs to the pool.
    object->release();
}

void CCAutoreleasePool::removeObject(CCObject* object)
{
    for (std::uint32_t i = 0; i < object->m_uAutoReleaseCount; ++i) {
        m_pManagedObjectArray->removeObject(object, false);
    }
}

void CCAutoreleasePool::clear()
{
    const unsigned int count = m_pManagedObjectArray->count();
    if (count == 0) return;
    for (unsigned int i = count; i > 0; --i) {
        // Lowered while the object is surely alive, because the removal below may destroy it.
        --m_pManagedObjectArray->objectAtIndex(i - 1)->m_uAutoReleaseCount;
    }
    m_pManagedObjectArray->removeAllObjects();
}
