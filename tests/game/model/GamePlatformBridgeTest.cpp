/*
 * Checks how a shop offer becomes a payment order and how a server is selected for login. The
 * fixture fills the shared shop, server list, account list and player, because platformPay
 * receives only the offer and takes the rest from them. The desktop services record each order
 * instead of charging anyone, so a test can read the order or see that none was made. All this
 * state is global and is taken down again after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include <tinyxml.h>

#include "data/ServerInfo.h"
#include "data/ServerInfoCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/items/ShopItem.h"
#include "engine.h"
#include "framework/DesktopPlatformServices.h"
#include "framework/MainThreadQueue.h"
#include "framework/PlatformBridge.h"
#include "game/data/ItemTestSupport.h"
#include "model/GamePlatformBridge.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "support/PlayerHero.h"

namespace {

// The sample shop and servers, a logged-in player whose account is on a merged server, and the
// desktop services recording the orders.
class GamePlatformBridgeTest : public SampleItemsTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, since the shop and server loads below need the sample files
        // it prepares.
        SampleItemsTest::SetUp();
        ASSERT_EQ(Shop::sharedShop()->load(), 1);
        ASSERT_EQ(ServerInfoCache::sharedServerInfoCache()->load(), 1);
        AccountCache::sharedAccountCache()->load();
        Player* player = Player::create();
        player->setPlayerId(4200000000123LL);
        player->setUsername(CCString::create("alice"));
        Player::setSharedPlayer(player);
        giveHero(player);
        // Gives up the reference from create; the shared player keeps the object alive.
        player->release();
        Account* account = Account::create();
        // Server 3 is the merged one, so an order has to name a different server than the account
        // does.
        account->setServerId(3);
        AccountCache::sharedAccountCache()->getAccounts()->addObject(account);
        AccountCache::sharedAccountCache()->setCurrentAccount(account);
        // Hands over a plain pointer to a fixture member, so TearDown has to withdraw it before
        // the fixture is destroyed.
        platformSetServices(&services);
    }
    void TearDown() override
    {
        platformSetServices(nullptr);
        Player::setSharedPlayer(nullptr);
        AccountCache::sharedAccountCache()->unload();
        ServerInfoCache::purgeSharedServerInfoCache();
        Shop::purgeSharedShop();
        SampleItemsTest::TearDown();
    }

    // The first offer that sells gold for real money, or null if the shop has no such group. It
    // belongs to the shop and is gone once the shop is purged, so the tests fetch it anew after
    // each setup.
    static ShopItem* goldOffer()
    {
        ShopGroup* group = Shop::sharedShop()->getShopGroup(Shop::kGroupRealMoneyToGold);
        return group != nullptr ? static_cast<ShopItem*>(group->getShopItems()->objectAtIndex(0)) : nullptr;
    }

    MainThreadQueue queue;
    // Must stay below queue, which it uses: members are built in the order of declaration and
    // destroyed in reverse.
    DesktopPlatformServices services{bundle.home.file("data/"), queue};
};

TEST_F(GamePlatformBridgeTest, AnOfferIsPaidForThePlayerOnTheServerOfTheCurrentAccount)
{
    ASSERT_NE(goldOffer(), nullptr);
    platformPay(goldOffer());
    ASSERT_EQ(services.getOrders().size(), 1u);
    const DesktopPlatformServices::Order& order = services.getOrders()[0];
    // The gold pouch's param is 100; server 3 was merged into server 1.
    EXPECT_FLOAT_EQ(order.amount, 10.0f);
    EXPECT_EQ(order.productName, "Gold Pouch");
    EXPECT_EQ(order.description, "");
    // The last three parts are the player id, server 1, to which the account's server 3 leads, and
    // the username.
    EXPECT_EQ(order.extraInformation, "127.0.0.1_9001_4200000000123_1_alice");
}

TEST_F(GamePlatformBridgeTest, NothingIsPaidWithoutAnItemOrAKnownServer)
{
    struct Case
    {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing; each one damages
        // the shared state in one way.
        void (*spoil)();
        const char* logged;
    };
    const Case cases[] = {
        {"no account", [] { AccountCache::sharedAccountCache()->setCurrentAccount(nullptr); },
         "the current account has no known server"},
        {"unknown server", [] { AccountCache::sharedAccountCache()->getCurrentAccount()->setServerId(77); },
         "the current account has no known server"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the shared state so that one case's damage does not reach the next, and keeps
        // the setup and teardown calls paired. The services object is not rebuilt, so the order
        // list must stay empty across all the cases.
        TearDown();
        SetUp();
        c.spoil();
        // Starts after the damage is done, so the log covers the payment attempt alone.
        CapturedLog log;
        platformPay(goldOffer());
        EXPECT_NE(log.take().find(c.logged), std::string::npos);
        EXPECT_TRUE(services.getOrders().empty());
    }
    // An offer of a served shop naming an item the item data lacks.
    TiXmlElement element("shop_item");
    element.SetAttribute("id", 9001);
    element.SetAttribute("price", 60);
    // The offer itself parses without error and merely ends up with a null item, so it is
    // platformPay that has to refuse it.
    element.SetAttribute("item_id", 987654);
    element.SetAttribute("requirement_status", "");
    element.SetAttribute("requirement_factor", 0);
    element.SetAttribute("purchase_limit_per_day", -1);
    element.SetAttribute("amount", 1);
    auto* unknown = new ShopItem();
    ASSERT_TRUE(unknown->initWithXml(&element));
    ASSERT_EQ(unknown->getItem(), nullptr);
    CapturedLog log;
    platformPay(unknown);
    unknown->release();
    // The account still has server 77 from the last case, yet the missing item must be reported.
    EXPECT_NE(log.take().find("the offer has no item"), std::string::npos);
    EXPECT_TRUE(services.getOrders().empty());
}

TEST_F(GamePlatformBridgeTest, SelectingAServerMakesItTheOneOfTheNextLogin)
{
    ServerInfoCache* cache = ServerInfoCache::sharedServerInfoCache();
    ServerInfo* second = cache->findServer(2);
    ASSERT_NE(second, nullptr);
    selectServer("Brennmar 2", second);
    EXPECT_EQ(cache->getSelectedServer(), second);
    // A null server clears the selection instead of leaving the earlier one in place.
    selectServer(nullptr, nullptr);
    EXPECT_EQ(cache->getSelectedServer(), nullptr);
}

}  // namespace
