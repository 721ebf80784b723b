/*
 * Holds one reference to its item for its whole lifetime.
 */
#include "data/items/ItemData.h"

#include "data/items/Item.h"

ItemData::ItemData(Item* item, int32_t count) : m_item(item), m_count(count)
{
    m_item->retain();
}

ItemData::~ItemData()
{
    m_item->release();
}
