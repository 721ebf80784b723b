/*
 * Records observations in an array, where a target pointer and a name together identify an entry.
 * Adding, removing and querying share one linear search, which is what keeps a pair from being
 * registered twice.
 */
#include "core/CCNotificationCenter.h"

#include <cstring>

#include "core/CCArray.h"

namespace {
CCNotificationCenter* s_sharedNotificationCenter = nullptr;
}  // namespace

CCNotificationCenter::CCNotificationCenter() : m_observers(new CCArray())
{
    m_observers->initWithCapacity(3);
}

CCNotificationCenter::~CCNotificationCenter()
{
    m_observers->release();
}

CCNotificationCenter* CCNotificationCenter::sharedNotificationCenter()
{
    if (!s_sharedNotificationCenter) s_sharedNotificationCenter = new CCNotificationCenter();
    return s_sharedNotificationCenter;
}

void CCNotificationCenter::purgeNotificationCenter()
{
    if (!s_sharedNotificationCenter) return;
    CCNotificationCenter* centre = s_sharedNotificationCenter;
    // Cleared before the release, so a request for the shared centre during the destruction gets a
    // new one, not the one being destroyed.
    s_sharedNotificationCenter = nullptr;
    centre->release();
}

int CCNotificationCenter::indexOfObserver(CCObject* target, const char* name) const
{
    // A null name matches nothing, so it can never be registered or found.
    if (!name) return -1;
    for (unsigned int i = 0; i < m_observers->count(); ++i) {
        auto* observer = static_cast<CCNotificationObserver*>(m_observers->data->arr[i]);
        // Targets are compared by address and names by content, so the caller may pass a different
        // copy of the name.
        if (observer->getTarget() == target && std::strcmp(observer->getName(), name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CCNotificationCenter::observerExisted(CCObject* target, const char* name) const
{
    return indexOfObserver(target, name) >= 0;
}

void CCNotificationCenter::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                                       CCObject* object)
{
    // The null test is needed here as well: the search reports a null name as not found, and the
    // observer would then be stored under an empty name.
    if (!name || observerExisted(target, name)) return;
    auto* observer = new CCNotificationObserver(target, selector, name, object);
    observer->autorelease();
    m_observers->addObject(observer);
}

void CCNotificationCenter::removeObserver(CCObject* target, const char* name)
{
    const int index = indexOfObserver(target, name);
    // The index is tested before the cast, because -1 would become a huge unsigned value.
    if (index >= 0) m_observers->removeObjectAtIndex(static_cast<unsigned int>(index));
}
