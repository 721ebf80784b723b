/*
 * Reads an item id and an amount, turns the id into an item record at load time and holds a
 * reference to it. Both loaders go through setItemById, and setItem is where the reference changes
 * hands.
 */
#include "model/rewards/RewardItem.h"

#include <tinyxml.h>

#include "core/CCLog.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/MIXml.h"
#include "framework/net/MISocketBuffer.h"

RewardItem::~RewardItem()
{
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
    setItemById(itemId);
    return true;
}

bool RewardItem::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t itemId = buffer->readInt32();
    m_amount = buffer->readInt32();
    // Tested before the lookup, so a short buffer leaves the old item in place, though m_amount
    // has already changed.
    if (buffer->isOverrun()) return false;
    setItemById(itemId);
    return true;
}

CCString* RewardItem::getName() const
{
    return m_item != nullptr && m_item->getName() != nullptr ? m_item->getName() : Reward::getName();
}

CCString* RewardItem::getIconName() const
{
    return m_item != nullptr && m_item->getBgImage() != nullptr ? m_item->getBgImage()
                                                                : Reward::getIconName();
}

void RewardItem::setItemById(int32_t id)
{
    Item* item = ItemCache::sharedItemCache()->getItem(id);
    if (item == nullptr) CCLog("unknown item in reward: %d", id);
    // Also runs with null, so an unknown id drops the item held before.
    setItem(item);
}

void RewardItem::setItem(Item* item)
{
    if (item == m_item) return;
    // Retain comes before release, in case the old item holds the last reference to the new one.
    if (item != nullptr) item->retain();
    if (m_item != nullptr) m_item->release();
    m_item = item;
}
