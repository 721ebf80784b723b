/*
 * Holds the server's state of one event and words the days left of a gold card. The message
 * carries only an event id, resolved through the shared EventCache, so that cache has to be loaded
 * before messages are read. The event found is retained here and so outlives a reload of the
 * cache.
 */
#include "data/quests/EventData.h"

#include <cstdint>

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/quests/Event.h"
#include "data/quests/EventCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"

EventData::~EventData()
{
    if (m_event != nullptr) m_event->release();
}

bool EventData::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    m_claimable = buffer->readInt32() == 1;
    m_value1 = buffer->readInt64();
    m_value2 = buffer->readInt64();
    m_value3 = buffer->readInt64();
    setEvent(EventCache::sharedEventCache()->getEvent(id));
    // The members are set even when the buffer ran short, so the result must be checked before
    // they are used.
    return !buffer->isOverrun();
}

void EventData::setEvent(Event* event)
{
    if (event == m_event) return;
    if (event != nullptr) event->retain();
    if (m_event != nullptr) m_event->release();
    m_event = event;
}

const char* EventData::getRemainingDaysText() const
{
    if (m_event == nullptr || m_event->getType() != Event::kGoldCard || m_claimable || m_value2 <= 0)
        return "";
    // Both figures as 32-bit numbers; the difference wraps as the server's does.
    const auto left = static_cast<int32_t>(static_cast<uint64_t>(m_value2) - static_cast<uint64_t>(m_value1));
    const auto total = static_cast<int32_t>(m_value2);
    // The same text serves the remaining-time texts with the days alone; such a text gets them.
    const char* format = getString("day_remain");
    static constexpr MISafeFormat::Kind kBoth[] = {MISafeFormat::Kind::Int, MISafeFormat::Kind::Int};
    // With value1 3 and value2 30 the text gets 27 and 30, or 27 alone.
    if (!MISafeFormat::matches(format, kBoth, 2)) return safeFormatString(format, left)->getCString();
    return safeFormatString(format, left, total)->getCString();
}
