/*
 * Parses shop.xml into a dictionary of groups keyed by type, then answers lookups by type, by
 * group name and by sold id. Loading takes two passes: groups are read first, holding their
 * attached types as plain numbers, and only then are those numbers resolved, so a group may attach
 * one that stands later in the file. The shared instance is made on first use and has no groups
 * until load has run.
 */
#include "data/items/Shop.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

#include "core/CCArray.h"
#include "core/CCDictionary.h"
#include "core/CCInteger.h"
#include "core/CCLog.h"
#include "data/DataDocumentSource.h"
#include "data/items/ShopGroup.h"

namespace {

Shop* s_shared = nullptr;

struct Named
{
    int32_t type;
    const char* name;
};

// The numbers jump from 0 to 4 and from 36 to 100, so a type cannot serve as an index here; names
// must match exactly, case included.
const Named kGroupNames[] = {
    {0, "real_money_2_gold"},
    {4, "gold_2_casino_chip"},
    {5, "gold_2_cheating_poker"},
    {6, "gold_2_gold_hammer"},
    {7, "gold_2_book_of_war"},
    {8, "gold_2_dagger"},
    {9, "gold_2_shackle"},
    {10, "gold_2_time"},
    {11, "gold_2_random_teleport"},
    {12, "gold_2_specified_teleport"},
    {13, "gold_2_effect_peace"},
    {14, "gold_2_exp"},
    {15, "gold_2_effect_upkeep"},
    {16, "gold_2_effect_resource_gather"},
    {17, "gold_2_effect_production_ore"},
    {18, "gold_2_effect_production_food"},
    {19, "gold_2_effect_production_silver"},
    {20, "gold_2_effect_troop_attack"},
    {21, "gold_2_effect_troop_defence"},
    {22, "gold_2_troop_move_time"},
    {23, "gold_2_troop_return"},
    {24, "gold_2_militia"},
    {25, "gold_2_war_of_horn"},
    {26, "gold_2_effect_troop_size"},
    {27, "gold_2_effect_anti_scout"},
    {28, "gold_2_food"},
    {29, "gold_2_ore"},
    {30, "gold_2_silver"},
    {31, "gold_2_energy"},
    {32, "gold_2_auto_run_ticket"},
    {33, "gold_2_troop_size"},
    {34, "gold_2_campaign_level_reset"},
    {35, "gold_2_chest"},
    {36, "gold_2_gear_essence"},
    {100, "alliance"},
    {101, "build"},
    {102, "chest"},
    {103, "resource"},
    {104, "war"},
    {105, "special"},
    {106, "time"},
    {107, "gem"},
};

struct Seller
{
    int32_t id;
    int32_t type;
};

const Seller kSellers[] = {
    {100, 4},     {200, 5},     {500, 6},     {600, 7},     {700, 8},     {800, 9},
    {1050, 12},   {3000, 25},   {3700, 34},   {3800, 32},   {800000, 0},  {800001, 28},
    {800002, 30}, {800003, 29}, {800004, 24}, {800006, 31}, {800011, 33}, {800012, 36},
};

int failed()
{
    CCLog("%s failed to init", "shop");
    return 0;
}

}  // namespace

Shop* Shop::sharedShop()
{
    if (s_shared == nullptr) s_shared = new Shop();
    return s_shared;
}

void Shop::purgeSharedShop()
{
    if (s_shared == nullptr) return;
    // Ends the reference held since new; the next sharedShop call makes a fresh instance without
    // groups.
    s_shared->release();
    s_shared = nullptr;
}

Shop::~Shop()
{
    unload();
}

int Shop::load()
{
    auto document = DataDocumentSource::readDocument("shop.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr) return failed();
    // From here on, a group pointer taken from the previous load is only good if its holder
    // retained it.
    unload();
    m_groups = new CCDictionary();
    for (const TiXmlElement* element = root->FirstChildElement("shop_group"); element != nullptr;
         element = element->NextSiblingElement("shop_group")) {
        auto* group = new ShopGroup();
        const bool ok = group->initWithXml(element);
        // The dictionary keeps a reference of its own, so the release below ends only the one from
        // new.
        if (ok) m_groups->setObject(group, group->getType());
        group->release();
        if (!ok) return failed();
    }
    attachGroups();
    return 1;
}

void Shop::attachGroups()
{
    // In the order of storing, each group appends the offers its attached groups have by then.
    std::vector<ShopGroup*> groups;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_groups, element)
    {
        // Borrowed pointers: m_groups keeps the groups alive while this runs.
        groups.push_back(static_cast<ShopGroup*>(element->getObject()));
    }
    // If A attaches B and B attaches C, A gets C's offers only when B is handled before A; with A
    // first, it copies just B's own.
    for (ShopGroup* group : groups) {
        CCArray* attached = group->getAttachedTypes();
        for (unsigned int i = 0; i < attached->count(); ++i) {
            ShopGroup* source = getShopGroup(static_cast<CCInteger*>(attached->objectAtIndex(i))->getValue());
            if (source == nullptr) continue;
            // Counted first: a group attached to itself must not walk the offers it is adding.
            CCArray* offers = source->getShopItems();
            // For a group with 3 offers attached to itself, count stays 3 while the array grows to
            // 6. The copies are pointers, so both groups hold the same ShopItem objects.
            const unsigned int count = offers->count();
            for (unsigned int j = 0; j < count; ++j)
                group->getShopItems()->addObject(offers->objectAtIndex(j));
        }
    }
}

void Shop::unload()
{
    if (m_groups == nullptr) return;
    m_groups->release();
    m_groups = nullptr;
}

ShopGroup* Shop::getShopGroup(int32_t type) const
{
    return m_groups != nullptr ? static_cast<ShopGroup*>(m_groups->objectForKey(type)) : nullptr;
}

// The name must not be null, since strcmp reads it at once.
int32_t Shop::shopGroupTypeFromName(const char* name)
{
    for (const Named& named : kGroupNames) {
        if (std::strcmp(name, named.name) == 0) return named.type;
    }
    CCLog("wrong shop group type:%s", name);
    return -1;
}

// Scans kSellers from the front: 1050 gives 12, 800001 gives 28, and an unlisted 900 gives -1
// without a log line.
int32_t Shop::shopGroupTypeForId(int32_t id)
{
    for (const Seller& seller : kSellers) {
        if (seller.id == id) return seller.type;
    }
    return -1;
}
