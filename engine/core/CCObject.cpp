#include "core/CCObject.h"

#include "core/CCDataVisitor.h"
#include "core/CCPoolManager.h"

namespace {
// Objects may be created on the socket threads too, so ids are drawn atomically.
std::atomic<std::uint32_t> g_objectCount{0};
}  // namespace

CCObject* CCCopying::copyWithZone(CCZone* /*zone*/)
{
    return nullptr;
}

CCObject::CCObject() : m_uID(g_objectCount.fetch_add(1, std::memory_order_relaxed) + 1) {}

CCObject::~CCObject()
{
    // An object destroyed before the drain must not stay listed in its pool.
    if (m_uAutoReleaseCount != 0) CCPoolManager::sharedPoolManager()->removeObject(this);
}

CCObject* CCObject::copyWithZone(CCZone* /*zone*/)
{
    return nullptr;
}

bool CCObject::isEqual(const CCObject* object)
{
    return this == object;
}

void CCObject::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visitObject(this);
}

void CCObject::update(float /*dt*/) {}

void CCObject::retain()
{
    m_uReference.fetch_add(1, std::memory_order_relaxed);
}

void CCObject::release()
{
    // acq_rel: the thread that deletes must see every write made before the other releases.
    if (m_uReference.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

CCObject* CCObject::autorelease()
{
    CCPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

unsigned int CCObject::retainCount() const
{
    return m_uReference.load(std::memory_order_relaxed);
}

CCObject* CCObject::copy()
{
    return copyWithZone(nullptr);
}
