/*
 * Reads a price in items and holds a counted reference to the item found in ItemCache until the
 * cost is destroyed or read again.
 */
#include "data/CostItem.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/MIXml.h"

CostItem::~CostItem()
{
    if (m_item != nullptr) m_item->release();
}

bool CostItem::initWithXml(const TiXmlElement* element)
{
    if (!MIXml::queryIntAttribute(element, "item_id", &m_itemId)) {
        CCLog("%s failed to init", "CostItem");
        return false;
    }
    if (m_item != nullptr) m_item->release();
    // Looked up once, here, so the item table has to be loaded before the cost is read.
    m_item = ItemCache::sharedItemCache()->getItem(m_itemId);
    if (m_item != nullptr) {
        m_item->retain();
    } else {
        CCLog("unknown item in cost: %d", m_itemId);
    }
    // A failure here leaves the item retained; the destructor gives it back.
    if (!MIXml::queryIntAttribute(element, "amount", &m_amount)) {
        CCLog("%s failed to init", "CostItem");
        return false;
    }
    return true;
}
