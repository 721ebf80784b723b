/*
 * Loads the scroll kinds through the shared record helpers, owns the resulting array and finds a
 * kind by its id.
 */
#include "data/items/ScrollCache.h"

#include "data/DataRecords.h"
#include "data/items/Scroll.h"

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
    RecordReader::drop(&m_scrolls);
}

Scroll* ScrollCache::getScroll(int32_t id) const
{
    return RecordReader::findById<Scroll>(m_scrolls, id);
}
