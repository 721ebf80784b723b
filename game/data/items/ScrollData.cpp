/*
 * Decodes a scroll from the network, counts its turns down and fills its description. The id is
 * resolved while reading, so the scroll table has to be loaded first.
 */
#include "data/items/ScrollData.h"

#include "core/CCString.h"
#include "data/DataRecords.h"
#include "data/items/Scroll.h"
#include "data/items/ScrollCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"

ScrollData::~ScrollData()
{
    if (m_scroll != nullptr) m_scroll->release();
}

bool ScrollData::readFromBuffer(MISocketBuffer* buffer, int32_t turns)
{
    DataRecords::assign(&m_scroll, ScrollCache::sharedScrollCache()->getScroll(buffer->readInt32()));
    m_valueA = buffer->readInt32();
    m_valueB = buffer->readInt32();
    // The duration comes from the caller; the buffer holds only the id and the two values.
    m_remainingTurns = turns;
    return !buffer->isOverrun();
}

void ScrollData::tick()
{
    if (m_remainingTurns > 0) --m_remainingTurns;
}

std::string ScrollData::getDescription() const
{
    if (m_scroll == nullptr || m_scroll->getDescriptionFormat() == nullptr) return std::string();
    const char* format = m_scroll->getDescriptionFormat()->getCString();
    switch (m_scroll->getId()) {
        case 0:
            // Integer division drops the remainder: a value B of 125 is shown as 12.
            return safeFormat(format, m_valueB / 10);
        case 1:
        case 2:
        case 4:
        case 5:
            return safeFormat(format, m_valueA / 10);
        case 3:
            return safeFormat(format, m_valueA);
        default:
            return std::string();
    }
}
