/*
 * Decodes one shop offer in wire order, resolves its item id in the shared item table and retains
 * the item found.
 */
#include "data/items/GemShopItemData.h"

#include "core/CCString.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/net/MISocketBuffer.h"

GemShopItemData::~GemShopItemData()
{
    if (m_item != nullptr) m_item->release();
}

bool GemShopItemData::readFromBuffer(MISocketBuffer* buffer)
{
    m_id = buffer->readInt32();
    m_purchased = buffer->readInt32() == 1;
    m_discountPercent = buffer->readInt32();
    m_currency = buffer->readInt32();
    m_price = buffer->readInt64();
    const int32_t itemId = buffer->readInt32();
    // An object read a second time would otherwise leak its earlier item.
    if (m_item != nullptr) m_item->release();
    m_item = ItemCache::sharedItemCache()->getItem(itemId);
    if (m_item != nullptr) m_item->retain();
    return !buffer->isOverrun();
}

const char* GemShopItemData::getSaleTagImage() const
{
    // 100 is full price and has no tag; 70 gives "tag_sale_off_70.png".
    if (m_discountPercent == 100) return nullptr;
    return CCString::createWithFormat("tag_sale_off_%d.png", m_discountPercent)->getCString();
}
