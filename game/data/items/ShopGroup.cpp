/*
 * Reads one shop_group element into its type, currency, attached types and offers. Attached groups
 * are kept as numbers, because the groups they name may not be parsed yet; Shop::attachGroups
 * later appends their offers to the list built here. Both arrays exist from construction to
 * destruction, so after an early failure they are empty rather than null.
 */
#include "data/items/ShopGroup.h"

#include <tinyxml.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCLog.h"
#include "data/StringResCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopItem.h"
#include "framework/MIUtils.h"
#include "model/Player.h"

namespace {

bool failed()
{
    CCLog("%s failed to init", "shop");
    return false;
}

}  // namespace

ShopGroup::ShopGroup() : m_attachedTypes(new CCArray()), m_shopItems(new CCArray())
{
    m_attachedTypes->init();
    m_shopItems->init();
}

ShopGroup::~ShopGroup()
{
    m_attachedTypes->release();
    m_shopItems->release();
}

bool ShopGroup::initWithXml(const TiXmlElement* element)
{
    const char* type = element->Attribute("type");
    if (type == nullptr) return failed();
    m_type = Shop::shopGroupTypeFromName(type);
    const char* currency = element->Attribute("currency");
    if (currency == nullptr) return failed();
    m_currency = Player::getPropertyIdByName(currency);
    const char* attached = element->Attribute("attached_type");
    if (attached == nullptr) return failed();
    for (const std::string& name : splitString(attached, ",")) {
        // An empty piece, as between two commas, must not reach the lookup, which would log it and
        // yield -1.
        if (name.empty()) continue;
        auto* boxed = new CCInteger(Shop::shopGroupTypeFromName(name.c_str()));
        m_attachedTypes->addObject(boxed);
        boxed->release();
    }
    for (const TiXmlElement* child = element->FirstChildElement("shop_item"); child != nullptr;
         child = child->NextSiblingElement("shop_item")) {
        // An offer lacking an attribute stays, with what it has.
        auto* offer = new ShopItem();
        offer->initWithXml(child);
        m_shopItems->addObject(offer);
        offer->release();
    }
    return true;
}

const char* ShopGroup::getTabName() const
{
    // Ordered like the group types from kGroupBuild on: 101 picks "build", 106 "accelerate" and
    // 107 "gem".
    static const char* const kTabKeys[] = {"build",   "chest",      "resource", "war",
                                           "special", "accelerate", "gem"};
    if (m_type < Shop::kGroupBuild || m_type > Shop::kGroupGem) return "";
    return getString(kTabKeys[m_type - Shop::kGroupBuild]);
}
