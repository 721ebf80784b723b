#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCDictionary;
class ShopGroup;

// The shop of "shop.xml": its groups by type, each with its offers.
class Shop : public CCObject, public MICanLoad
{
public:
    // Group types that screens name.
    enum GroupType
    {
        kGroupRealMoneyToGold = 0,
        kGroupAlliance = 100,
        kGroupBuild = 101,
        kGroupChest,
        kGroupResource,
        kGroupWar,
        kGroupSpecial,
        kGroupTime,
        kGroupGem,
    };

    static Shop* sharedShop();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedShop();

    // 0, logged as "shop failed to init", when the file is missing or not XML (the groups are
    // then kept as they were) or a group lacks an attribute (the groups before it stay, without
    // their attached offers).
    int load() override;
    void unload() override;

    // The group of the type, or null.
    ShopGroup* getShopGroup(int32_t type) const;

    // The type of a group name, or -1 (logged) for an unknown one.
    static int32_t shopGroupTypeFromName(const char* name);
    // The group that sells an item id (below 800000) or a player property (from 800000 up); -1
    // when none does.
    static int32_t shopGroupTypeForId(int32_t id);

protected:
    Shop() = default;
    ~Shop() override;

private:
    void attachGroups();

    CCDictionary* m_groups = nullptr;
};
