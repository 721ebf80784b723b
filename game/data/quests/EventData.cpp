#include "data/quests/EventData.h"

#include <climits>

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/quests/Event.h"
#include "data/quests/EventCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"

namespace {

int saturate(int64_t value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

}  // namespace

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
    int64_t left = 0;
    if (__builtin_sub_overflow(m_value2, m_value1, &left)) left = m_value1 < 0 ? INT64_MAX : INT64_MIN;
    // The same text serves the remaining-time texts with the days alone; such a text gets them.
    const char* format = getString("day_remain");
    static constexpr MISafeFormat::Kind kBoth[] = {MISafeFormat::Kind::Int, MISafeFormat::Kind::Int};
    if (!MISafeFormat::matches(format, kBoth, 2))
        return safeFormatString(format, saturate(left))->getCString();
    return safeFormatString(format, saturate(left), saturate(m_value2))->getCString();
}
