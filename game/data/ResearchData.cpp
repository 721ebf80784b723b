/*
 * Pairs a research from the shared cache with a level received in a network buffer. readFromBuffer
 * must take the id before the level, as they come in that order. Without a research,
 * getCurrentLevel gives null and getMaxLevel gives 0.
 */
#include "data/ResearchData.h"

#include "core/CCArray.h"
#include "data/Research.h"
#include "data/ResearchCache.h"
#include "data/ResearchLevel.h"
#include "framework/net/MISocketBuffer.h"

ResearchData::~ResearchData()
{
    if (m_research != nullptr) m_research->release();
}

void ResearchData::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    m_level = buffer->readInt32();
    Research* research = ResearchCache::sharedResearchCache()->getResearch(id);
    // Retained before the old one is released, since both may be the same object.
    if (research != nullptr) research->retain();
    if (m_research != nullptr) m_research->release();
    m_research = research;
}

ResearchLevel* ResearchData::getCurrentLevel() const
{
    if (m_research == nullptr) return nullptr;
    return static_cast<ResearchLevel*>(UpgradeLevel::levelNumbered(m_research->getLevels(), m_level));
}

int32_t ResearchData::getMaxLevel() const
{
    return m_research != nullptr ? static_cast<int32_t>(m_research->getLevels()->count()) : 0;
}
