/*
 * Keeps one research and its level as the server sent them, with the id resolved through the
 * shared ResearchCache.
 */
#include "data/city/ResearchData.h"

#include "core/CCArray.h"
#include "data/DataRecords.h"
#include "data/city/Research.h"
#include "data/city/ResearchCache.h"
#include "data/city/ResearchLevel.h"
#include "framework/net/MISocketBuffer.h"

ResearchData::~ResearchData()
{
    if (m_research != nullptr) m_research->release();
}

void ResearchData::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    m_level = buffer->readInt32();
    // The id itself is not kept, so one that the cache lacks at this moment stays without a
    // research until the next read.
    DataRecords::assign(&m_research, ResearchCache::sharedResearchCache()->getResearch(id));
}

ResearchLevel* ResearchData::getCurrentLevel() const
{
    if (m_research == nullptr) return nullptr;
    // Level 3 gives the third entry, levels[2].
    return static_cast<ResearchLevel*>(UpgradeLevel::levelNumbered(m_research->getLevels(), m_level));
}

int32_t ResearchData::getMaxLevel() const
{
    return m_research != nullptr ? static_cast<int32_t>(m_research->getLevels()->count()) : 0;
}
