/*
 * Reads one offer and builds its display text. The first missing attribute ends the read, so the
 * fields after it keep their defaults. The item comes from the shared ItemCache, which has to be
 * filled before the offers are read for them to find theirs.
 */
#include "data/items/ShopItem.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/MIXml.h"
#include "model/Player.h"

namespace {

bool failed()
{
    CCLog("%s failed to init", "shop");
    return false;
}

}  // namespace

ShopItem::~ShopItem()
{
    if (m_item != nullptr) m_item->release();
}

bool ShopItem::initWithXml(const TiXmlElement* element)
{
    if (!MIXml::queryIntAttribute(element, "id", &m_id)) return failed();
    if (!MIXml::queryInt64Attribute(element, "price", &m_price)) return failed();
    int itemId = -1;
    if (!MIXml::queryIntAttribute(element, "item_id", &itemId)) return failed();
    // Gives up the item of an earlier read before the pointer is overwritten.
    if (m_item != nullptr) m_item->release();
    m_item = ItemCache::sharedItemCache()->getItem(itemId);
    // An id the items lack leaves the offer without an item.
    if (m_item != nullptr) m_item->retain();
    const char* status = element->Attribute("requirement_status");
    if (status == nullptr) return failed();
    // An empty value means no requirement; the attribute itself must still be present.
    m_requirementStatus = *status != '\0' ? Player::getPropertyIdByName(status) : -1;
    if (!MIXml::queryInt64Attribute(element, "requirement_factor", &m_requirementFactor)) return failed();
    if (!MIXml::queryIntAttribute(element, "purchase_limit_per_day", &m_purchaseLimitPerDay)) return failed();
    if (!MIXml::queryIntAttribute(element, "amount", &m_amount)) return failed();
    return true;
}

const char* ShopItem::getDisplayName() const
{
    if (m_item == nullptr) return "";
    const char* name = m_item->getName()->getCString();
    // For an item named Sword, amount 1 gives "Sword" and 3 gives "Sword x3".
    if (m_amount < 2) return name;
    return CCString::createWithFormat("%s x%d", name, m_amount)->getCString();
}
