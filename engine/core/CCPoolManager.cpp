/*
 * Keeps autorelease pools in an array used as a stack, with a separate pointer to the top one.
 * Objects go to that current pool, and the first one handed over creates the base pool. Popping
 * drains the current pool and returns to the one below.
 */
#include "core/CCPoolManager.h"

#include "core/CCArray.h"
#include "core/CCAutoreleasePool.h"

namespace {
CCPoolManager* g_sharedPoolManager = nullptr;
}  // namespace

CCPoolManager* CCPoolManager::sharedPoolManager()
{
    if (g_sharedPoolManager == nullptr) g_sharedPoolManager = new CCPoolManager();
    return g_sharedPoolManager;
}

void CCPoolManager::purgePoolManager()
{
    CCPoolManager* manager = g_sharedPoolManager;
    // Cleared before the delete, so a call to sharedPoolManager during the destruction makes a new
    // manager instead of returning the dying one.
    g_sharedPoolManager = nullptr;
    delete manager;
}

CCPoolManager::CCPoolManager() : m_pReleasePoolStack(new CCArray())
{
    m_pReleasePoolStack->init();
}

CCPoolManager::~CCPoolManager()
{
    finalize();
    m_pCurReleasePool = nullptr;
    if (m_pReleasePoolStack->count() > 0) m_pReleasePoolStack->removeObjectAtIndex(0);
    m_pReleasePoolStack->release();
}

void CCPoolManager::finalize()
{
    const unsigned int count = m_pReleasePoolStack->count();
    for (unsigned int i = 0; i < count; ++i) {
        static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i))->clear();
    }
}

void CCPoolManager::push()
{
    CCAutoreleasePool* pool = new CCAutoreleasePool();
    m_pCurReleasePool = pool;
    m_pReleasePoolStack->addObject(pool);
    // Gives up the creator's reference; the stack's own is now the only one, so removing the pool
    // from the stack destroys it.
    pool->release();
}

void CCPoolManager::pop()
{
    if (m_pCurReleasePool == nullptr) return;
    const unsigned int count = m_pReleasePoolStack->count();
    m_pCurReleasePool->clear();
    // With two pools, index 1 is removed and index 0 becomes current. With one, the base pool is
    // only emptied and stays current.
    if (count > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(count - 1);
        m_pCurReleasePool = static_cast<CCAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(count - 2));
    }
}

void CCPoolManager::addObject(CCObject* object)
{
    if (m_pCurReleasePool == nullptr) push();
    m_pCurReleasePool->addObject(object);
}

void CCPoolManager::removeObject(CCObject* object)
{
    if (m_pCurReleasePool != nullptr) m_pCurReleasePool->removeObject(object);
}
