#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class TiXmlElement;

// One group of the shop: its type, the currency of its prices, the groups whose offers it also
// lists, and its offers.
class ShopGroup : public CCObject
{
public:
    ShopGroup();
    ~ShopGroup() override;

    virtual int32_t getType() const { return m_type; }
    virtual void setType(int32_t type) { m_type = type; }
    // A property id.
    virtual int32_t getCurrency() const { return m_currency; }
    // CCInteger group types.
    virtual CCArray* getAttachedTypes() const { return m_attachedTypes; }
    // Its own offers in file order, then those of the attached groups once the shop is loaded.
    virtual CCArray* getShopItems() const { return m_shopItems; }

    // False (logged "shop failed to init") when "type", "currency" or "attached_type" is missing.
    // Offers lacking an attribute are logged and kept.
    bool initWithXml(const TiXmlElement* element);
    // The tab text of the general shop's groups (101..107); "" for the others.
    const char* getTabName() const;

private:
    int32_t m_type = -1;
    int32_t m_currency = -1;
    CCArray* m_attachedTypes;
    CCArray* m_shopItems;
};
