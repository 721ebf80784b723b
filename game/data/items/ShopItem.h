#pragma once

#include <cstdint>

#include "core/CCObject.h"

class Item;
class TiXmlElement;

// One offer of a shop group: so many units of an item for a price in the group's currency.
class ShopItem : public CCObject
{
public:
    ~ShopItem() override;

    // The key of the player's purchase counts.
    virtual int32_t getId() const { return m_id; }
    virtual int64_t getPrice() const { return m_price; }
    // Null when the data names an item the item table does not hold.
    virtual Item* getItem() const { return m_item; }
    // A property id, or -1 when the offer has no requirement.
    virtual int32_t getRequirementStatus() const { return m_requirementStatus; }
    virtual int64_t getRequirementFactor() const { return m_requirementFactor; }
    // -1: no limit.
    virtual int32_t getPurchaseLimitPerDay() const { return m_purchaseLimitPerDay; }
    virtual int32_t getAmount() const { return m_amount; }

    // False (logged "shop failed to init") at the first missing attribute, keeping what was read.
    bool initWithXml(const TiXmlElement* element);
    // The item's name, with " x<amount>" from two units up; "" without an item. Valid until the
    // end of the frame.
    const char* getDisplayName() const;

private:
    int32_t m_id = -1;
    int64_t m_price = 0;
    Item* m_item = nullptr;
    int32_t m_requirementStatus = -1;
    int64_t m_requirementFactor = 0;
    int32_t m_purchaseLimitPerDay = 0;
    int32_t m_amount = 0;
};
