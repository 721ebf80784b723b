/*
 * Reads an item id and an amount from XML and holds the matching Item from the cache by reference
 * count. An unknown id is only logged: the reward still loads, with a null item.
 */
#include "model/RewardItem.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "data/Item.h"
#include "data/ItemCache.h"
#include "framework/MIXml.h"

RewardItem::~RewardItem()
{
    // Gives up the reference that setItem took.
    setItem(nullptr);
}

bool RewardItem::initWithXml(const TiXmlElement* element)
{
    int itemId = -1;
    if (!MIXml::queryIntAttribute(element, "item_id", &itemId) ||
        !MIXml::queryIntAttribute(element, "amount", &m_amount)) {
        CCLog("%s failed to init", "RewardItem");
        return false;
    }
    Item* item = ItemCache::sharedItemCache()->getItem(itemId);
    if (item == nullptr) CCLog("unknown item in reward: %d", itemId);
    setItem(item);
    return true;
}

void RewardItem::setItem(Item* item)
{
    if (item == m_item) return;
    if (item != nullptr) item->retain();
    if (m_item != nullptr) m_item->release();
    m_item = item;
}
