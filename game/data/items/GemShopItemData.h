#pragma once

#include <cstdint>

#include "core/CCObject.h"

class Item;
class MISocketBuffer;

// One offer of the gem merchant, as the server sends it.
class GemShopItemData : public CCObject
{
public:
    ~GemShopItemData() override;

    virtual int32_t getId() const { return m_id; }
    virtual bool getPurchased() const { return m_purchased; }
    virtual void setPurchased(bool purchased) { m_purchased = purchased; }
    // The price as a percentage of the normal one; 100: no discount.
    virtual int32_t getDiscountPercent() const { return m_discountPercent; }
    // A property id.
    virtual int32_t getCurrency() const { return m_currency; }
    virtual int64_t getPrice() const { return m_price; }
    // Null for an item id the item table does not hold.
    virtual Item* getItem() const { return m_item; }

    // int32 id, int32 purchased (1 set), int32 discount, int32 currency, int64 price, int32 item
    // id. False when the buffer ran short.
    bool readFromBuffer(MISocketBuffer* buffer);
    // "tag_sale_off_<discount>.png", or null without a discount. Valid until the end of the frame.
    const char* getSaleTagImage() const;

private:
    int32_t m_id = -1;
    bool m_purchased = false;
    int32_t m_discountPercent = 0;
    int32_t m_currency = -1;
    int64_t m_price = 0;
    Item* m_item = nullptr;
};
