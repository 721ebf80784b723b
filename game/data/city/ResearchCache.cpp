/*
 * Keeps one shared table of researches, filled by load() and searched by id. Reading is left to
 * DataRecords::load, whose result is passed straight on.
 */
#include "data/city/ResearchCache.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/DataRecords.h"
#include "data/city/Research.h"

namespace {

ResearchCache* s_shared = nullptr;

}  // namespace

ResearchCache* ResearchCache::sharedResearchCache()
{
    // The new instance has no researches until load() has run.
    if (s_shared == nullptr) s_shared = new ResearchCache();
    return s_shared;
}

void ResearchCache::purgeSharedResearchCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    // Without this reset, the next sharedResearchCache() call would return the released instance.
    s_shared = nullptr;
}

ResearchCache::~ResearchCache()
{
    unload();
}

int ResearchCache::load()
{
    return DataRecords::load<Research>("researches.xml", "research", "Research", &m_researches);
}

void ResearchCache::unload()
{
    RecordReader::drop(&m_researches);
}

Research* ResearchCache::getResearch(int32_t id) const
{
    return RecordReader::findById<Research>(m_researches, id);
}
