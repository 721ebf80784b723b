/*
 * Keeps the scrolls of one XML file in an array and leaves loading, releasing and lookup to the
 * shared DataRecords helpers.
 */
#include "data/ScrollCache.h"

#include "data/DataRecords.h"
#include "data/Scroll.h"

ScrollCache::~ScrollCache()
{
    unload();
}

int ScrollCache::load()
{
    return DataRecords::load<Scroll>("scrolls.xml", "scroll", "Scroll", &m_scrolls);
}

void ScrollCache::unload()
{
    DataRecords::releaseArray(&m_scrolls);
}

Scroll* ScrollCache::getScroll(int32_t id) const
{
    return DataRecords::find<Scroll>(m_scrolls, id);
}
