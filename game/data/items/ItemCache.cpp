/*
 * Holds the item table in two forms: an array in file order that owns the items, and a map from id
 * to plain pointers into that array. Load fills both, unload empties both, and getItem picks the
 * map or a scan of the array.
 */
#include "data/items/ItemCache.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/DataDocumentSource.h"
#include "data/RecordReader.h"
#include "data/items/Item.h"
#include "framework/MIXml.h"

namespace {

ItemCache* s_shared = nullptr;

int failed()
{
    CCLog("%s failed to init", "Item");
    return 0;
}

}  // namespace

ItemCache* ItemCache::sharedItemCache()
{
    if (s_shared == nullptr) s_shared = new ItemCache();
    return s_shared;
}

void ItemCache::purgeSharedItemCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

// Starts with an empty array, so getItems() is not null before the first load.
ItemCache::ItemCache() : m_items(new CCArray())
{
    m_items->init();
}

ItemCache::~ItemCache()
{
    unload();
}

int ItemCache::load()
{
    auto document = DataDocumentSource::readDocument("items.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr) return failed();
    unload();
    m_items = new CCArray();
    m_items->init();
    if (!MIXml::queryIntAttribute(root, "gem_merge_cost", &m_gemMergeCost) ||
        !MIXml::queryIntAttribute(root, "gem_level_max", &m_gemLevelMax))
        return failed();
    const bool read = RecordReader::readChildren<Item>(root, "item", m_items, "Item");
    for (unsigned int i = 0; i < m_items->count(); ++i) {
        auto* item = static_cast<Item*>(m_items->objectAtIndex(i));
        // emplace leaves an existing key alone, so the first item of a repeated id wins, just as
        // in the scan in getItem.
        m_byId.emplace(item->getId(), item);
    }
    m_indexedCount = m_items->count();
    return read ? 1 : 0;
}

void ItemCache::unload()
{
    // The map does not retain its items, so its pointers must go along with the array.
    m_byId.clear();
    m_indexedCount = 0;
    if (m_items == nullptr) return;
    m_items->release();
    m_items = nullptr;
}

Item* ItemCache::getItem(int32_t id) const
{
    if (m_items == nullptr) return nullptr;
    // A count that differs from the one at load means the map no longer covers the array, so the
    // scan below takes over.
    if (m_indexedCount == m_items->count()) {
        auto found = m_byId.find(id);
        return found != m_byId.end() ? found->second : nullptr;
    }
    for (unsigned int i = 0; i < m_items->count(); ++i) {
        auto* item = static_cast<Item*>(m_items->objectAtIndex(i));
        if (item->getId() == id) return item;
    }
    return nullptr;
}
