/*
 * Tests the main layer by handing it decoded replies and pushes directly, and its reconnecting
 * over a loopback server. Most tests use a plain screen whose refreshes, popups, banners and calls
 * to its child are written to one log, so a single comparison shows both what happened and in
 * which order. Message boxes are looked up by tag, and toasts by their text. The reconnect fixture
 * saves an account for the server's port, drops the connection and counts the connections that
 * follow. The last test covers the named seams through which screens and pieces are made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "support/PlayerHero.h"
#include "core/CCDictionary.h"
#include "core/CCInteger.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/items/ItemCache.h"
#include "data/ServerInfoCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/MISafeFormat.h"
#include "framework/Profile.h"
#include "framework/net/MIConnectingLayer.h"
#include "framework/net/MISocketEvent.h"
#include "game/screens/main/MainLayerLoopbackTest.h"
#include "game/screens/main/SavedAccountSupport.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "model/Player.h"
#include "model/rewards/RewardResource.h"
#include "protocol/account/ProtocolClaimShareReward.h"
#include "protocol/account/ProtocolLairAttackTimesBuys.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/quests/ProtocolQuestComplete.h"
#include "screens/main/BrennmarPushReactions.h"
#include "screens/main/GameHooks.h"

namespace {

// A reply as the pump hands it over: decoded, with its result and error code.
template <typename Request>
Request* answered(Request* request, int32_t errorCode)
{
    // Callers pass a bare new and do not release it: the autorelease pool takes the reference. The
    // result follows from the error code, 0 for success and 1 for anything else.
    request->autorelease();
    request->setResult(errorCode == 0 ? 0 : 1);
    request->setErrorCode(errorCode);
    return request;
}

class BrennmarMainLayerTest : public MainScreenTest
{
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        if (HasFatalFailure()) return;
        // Enters a plain screen for the test, on top of whatever the base fixture has set up.
        screen = enterPlainScreen();
    }

    void removeBoxes() { removeMessageBoxes(screen); }

    PlainMainLayer* screen = nullptr;
};

TEST_F(BrennmarMainLayerTest, AWindowTallerThanThreeByTwoIsLetterboxed)
{
    // The stage is 3:2: the layer keeps the window.
    EXPECT_EQ(screen->getContentSize().height, kHeight);
    EXPECT_EQ(screen->getPositionY(), 0);
    EXPECT_EQ(spriteOf(screen->getParent(), "border_screen_h.png"), nullptr);

    CCEGLViewProtocol* wide = director->getOpenGLView();
    // 1024 by 768 is 4:3, taller than 3:2. The layer may be 1024 / 1.5 = 682.67 high, which leaves
    // 85.33, or 42.67 below and above it.
    auto* square = new StageView(1024, 768);
    director->setOpenGLView(square);
    PlainMainLayer* tall = PlainMainLayer::createInScene();
    CCNode* scene = tall->getParent();
    // Holds the scene while its children are examined; released again at the end of the test.
    scene->retain();
    EXPECT_NEAR(tall->getContentSize().width, 1024, 0.01);
    EXPECT_NEAR(tall->getContentSize().height, 682.67, 0.01);
    EXPECT_NEAR(tall->getPositionY(), 42.67, 0.01);
    // The two bars stand against the layer's lower and upper edges.
    std::vector<float> edges;
    for (unsigned int i = 0; i < scene->getChildren()->count(); ++i) {
        auto* bar = dynamic_cast<CCSprite*>(scene->getChildren()->objectAtIndex(i));
        if (bar == nullptr) continue;
        EXPECT_EQ(bar->getZOrder(), BrennmarMainLayer::kBorderZOrder);
        const CCRect box = bar->boundingBox();
        EXPECT_NEAR(box.size.width, 1024, 0.5);
        // Takes the edge that faces the layer: the top of a bar lying wholly below 42.68, the
        // bottom of the other. The lower bar is expected first among the children.
        edges.push_back(box.getMaxY() <= 42.68f ? box.getMaxY() : box.getMinY());
    }
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_NEAR(edges[0], 42.67, 0.5);
    EXPECT_NEAR(edges[1], 42.67 + 682.67, 0.5);
    scene->release();
    // The director gets its own view back before the other one is ended, so it is not left with a
    // view that is gone.
    director->setOpenGLView(wide);
    square->end();
}

TEST_F(BrennmarMainLayerTest, AnUnknownErrorIsShownBeforeAnyChildSeesTheReply)
{
    screen->handleNetworkResult(answered(new ProtocolLairAttackTimesBuys(), 20004));
    EXPECT_TRUE(boxShows(BrennmarMainLayer::kNoAnswerTag, text("error_unknown")));
    // An empty log means that neither the child nor a refresh was reached; the box is the whole
    // reaction.
    EXPECT_EQ(log, StageLog{});
}

TEST_F(BrennmarMainLayerTest, LoginFailuresResetTheConnectionAndReachNoChild)
{
    // Set explicitly, so the outcome does not depend on a login type left in the shared profile.
    Profile::sharedProfile()->setLoginType(0);
    const struct
    {
        int32_t error;
        const char* text;
    } cases[] = {{20010, "wrong_password"}, {20009, "account_not_exist"}, {20025, "account_blocked"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Held, so the new socket cannot take the old one's address.
        MISocket* before = MISocket::sharedSocket();
        before->retain();
        screen->handleNetworkResult(answered(new ProtocolLogin(nullptr, false, false), c.error));
        // A failed login throws the socket away and puts a new one in its place.
        EXPECT_NE(MISocket::sharedSocket(), before);
        before->release();
        EXPECT_TRUE(boxShows(BrennmarMainLayer::kNoAnswerTag, text(c.text)));
        // Clears the box, so the next case cannot find the text of this one.
        removeBoxes();
    }
    EXPECT_EQ(log, StageLog{});
}

TEST_F(BrennmarMainLayerTest, AReloginRefreshesAndShowsItsRewardsBeforeTheChildren)
{
    // The last argument marks a login made again after a lost connection. Even a wrong password
    // shows no box here: the screen refreshes and passes the reply on.
    screen->handleNetworkResult(answered(new ProtocolLogin(nullptr, false, true), 20010));
    EXPECT_EQ(log, (StageLog{"refresh", "child reply 40002"}));
    log.clear();

    screen->handleNetworkResult(answered(new ProtocolLogin(nullptr, false, true), 0));
    EXPECT_EQ(log, (StageLog{"refresh", "child reply 40002"}));
    log.clear();

    auto* login = answered(new ProtocolLogin(nullptr, false, true), 0);
    auto* reward = new RewardResource();
    login->getRewards()->addObject(reward);
    // The reward list has its own reference, so the one from new is given up.
    reward->release();
    screen->handleNetworkResult(login);
    // One reward in the list puts a popup before the refresh; the empty list above put none.
    EXPECT_EQ(log, (StageLog{"reward popup 1", "refresh", "child reply 40002"}));

    // On the start screen the popups take logins themselves.
    removeBoxes();
    log.clear();
    screen->setReloginSuppressed(true);
    // The same kind of login and error that reset the connection in the test above. With the
    // suppression on, it reaches the child and leaves no box.
    screen->handleNetworkResult(answered(new ProtocolLogin(nullptr, false, false), 20010));
    EXPECT_EQ(log, StageLog{"child reply 40002"});
    EXPECT_TRUE(boxTexts(BrennmarMainLayer::kNoAnswerTag).empty());
}

TEST_F(BrennmarMainLayerTest, RepliesOfOtherScreensGetTheirGlobalReaction)
{
    screen->handleNetworkResult(answered(new ProtocolLairAttackTimesBuys(), 0));
    EXPECT_EQ(toastText(), text("buy_lair_attack_times_success"));
    // Here the child is served before the refresh, the other way round from a login made again.
    EXPECT_EQ(log, (StageLog{"child reply 40015", "refresh"}));
    log.clear();

    screen->handleNetworkResult(answered(new ProtocolClaimShareReward(), 20019));
    EXPECT_EQ(toastText(), text("already_claim"));
    screen->handleNetworkResult(answered(new ProtocolClaimShareReward(), 0));
    // Covers both claims: the refused one leaves only the child's line, the accepted one adds its
    // reward popup.
    EXPECT_EQ(log, (StageLog{"child reply 40257", "child reply 40257", "reward popup 0"}));
    log.clear();

    ScreenSeams::setQuestTarget([this](CCObject*) { log.push_back("quest target"); });
    screen->handleNetworkResult(answered(new ProtocolQuestComplete(nullptr, 0), 0));
    screen->handleNetworkResult(answered(new ProtocolQuestComplete(nullptr, 0), 20013));
    // Success shows the rewards and refreshes. Error 20013 refreshes too, but leads to the quest's
    // target instead of a popup.
    EXPECT_EQ(log, (StageLog{"child reply 40802", "reward popup 0", "refresh", "child reply 40802", "refresh",
                             "quest target"}));

    // The text of the friend limit names the highest number allowed, which comes from the game
    // data, so the data has to be loaded before the reply is handled.
    folders.resources.write("gamedata.xml", SampleBundle::sampleFile("gamedata.xml"));
    ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    screen->handleNetworkResult(answered(new ProtocolAddContact(nullptr, 1), 20011));
    EXPECT_TRUE(boxShows(BrennmarMainLayer::kNoAnswerTag,
                         safeFormat(getString("too_much_friend"), GameData::sharedGameData()->getFriendMax())));
    GameData::purgeSharedGameData();
}

TEST_F(BrennmarMainLayerTest, PushesWithoutAPopupOfTheirOwnGiveTheirBannerAndRefresh)
{
    const struct
    {
        int32_t code;
        const char* banner;
    } cases[] = {{51011, "prisoner_escaped_for_self_title"}, {51012, "prisoner_escaped_title"},
                 {51013, "hero_captured_title"},            {51014, "hero_released_title"},
                 {51015, "hero_executed_title"},            {51016, "mail_rename_title"},
                 {51001, nullptr},                          {51017, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        log.clear();
        // Decoded from the code alone, without fields: the reactions checked here do not depend on
        // the content.
        MIProtocol* push = decodePush(c.code);
        ASSERT_NE(push, nullptr);
        screen->handleNotify(push);
        push->release();
        StageLog expected{"child push " + std::to_string(c.code)};
        // The two codes without a banner, 51001 and 51017, are expected to refresh and nothing
        // more.
        if (c.banner != nullptr) expected.push_back(std::string("broadcast ") + text(c.banner));
        expected.push_back("refresh");
        EXPECT_EQ(log, expected);
    }
}

TEST_F(BrennmarMainLayerTest, AConcurrentLoginOffersOnlyToQuitUnlessTheScreenSuppressesIt)
{
    MIProtocol* push = decodePush(50003);
    ASSERT_NE(push, nullptr);
    EXPECT_TRUE(screen->handleNotify(push));
    EXPECT_TRUE(boxShows(BrennmarMainLayer::kQuitTag, text("login_concurrent")));
    // Answers the quit box with 1001. That the log then holds only "quit" also shows that the
    // child was not offered the push.
    EXPECT_TRUE(screen->handleMessageResult(1001, BrennmarMainLayer::kQuitTag, nullptr));
    EXPECT_EQ(log, StageLog{"quit"});

    log.clear();
    // The box from the first round has to go, or the check for no box below would find it.
    removeBoxes();
    screen->setConcurrentLoginPromptSuppressed(true);
    screen->handleNotify(push);
    // Released only now because the same push is handled twice.
    push->release();
    EXPECT_TRUE(boxTexts(BrennmarMainLayer::kQuitTag).empty());
    EXPECT_EQ(log, StageLog{"child push 50003"});
}

TEST_F(BrennmarMainLayerTest, AttackBannersFollowTheMarchKindAndTheCancelFlag)
{
    CCString* attacker = CCString::create("Ragna");
    const struct
    {
        bool cancelled;
        int32_t kind;
        const char* banner;
    } cases[] = {{false, 2, "notify_attack"}, {false, 12, "notify_attack"}, {true, 2, "notify_attack_cancel"},
                 {false, 4, "notify_scout"},  {true, 4, nullptr},            {false, 7, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        log.clear();
        // Called directly, without a push around it, so kind and flag can be combined freely.
        // Kinds 2 and 12 count as attacks and 4 as scouting; a cancelled scouting and kind 7 get
        // no banner but still refresh.
        BrennmarPushReactions::onAttack(screen, c.cancelled, c.kind, attacker);
        StageLog expected;
        if (c.banner != nullptr) expected.push_back("broadcast " + safeFormat(getString(c.banner), "Ragna"));
        expected.push_back("refresh");
        EXPECT_EQ(log, expected);
    }
}

TEST_F(BrennmarMainLayerTest, AChargeOfNoGoldShowsTheBoughtItem)
{
    BrennmarPushReactions::onCharge(screen, 0, nullptr);
    BrennmarPushReactions::onCharge(screen, 500, nullptr);
    // Both calls, with 0 and with 500 gold, show a popup of one reward and refresh after it.
    EXPECT_EQ(log, (StageLog{"reward popup 1", "refresh", "reward popup 1", "refresh"}));
}

TEST_F(BrennmarMainLayerTest, TheShutdownCountdownIsADeadlineThatEndsTheGame)
{
    // Has to be set before the reaction, which builds the bar from the time left. The 90000 are
    // milliseconds and show as 01:30.
    BrennmarMainLayer::setServerShutdownRemaining(90000);
    BrennmarPushReactions::onShutdown(screen);
    CCNode* bar = screen->getParent()->getChildByTag(BrennmarMainLayer::kShutdownBarTag);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getZOrder(), BrennmarMainLayer::kShutdownBarZOrder);
    const std::vector<std::string> start = textsBelow(bar);
    EXPECT_NE(std::find(start.begin(), start.end(), "01:30"), start.end());
    // Thirty ticks of one second take 01:30 down to 01:00.
    for (int i = 0; i < 30; ++i) tick(1.0);
    const std::vector<std::string> later = textsBelow(bar);
    EXPECT_NE(std::find(later.begin(), later.end(), "01:00"), later.end());

    // A new screen shows what is left, not the announced time again.
    PlainMainLayer* next = enter(PlainMainLayer::createInScene());
    CCNode* nextBar = next->getParent()->getChildByTag(BrennmarMainLayer::kShutdownBarTag);
    ASSERT_NE(nextBar, nullptr);
    const std::vector<std::string> shown = textsBelow(nextBar);
    // Entering the new screen may itself use up part of a second, so the clock may just have
    // turned to 00:59.
    EXPECT_TRUE(std::find(shown.begin(), shown.end(), "01:00") != shown.end() ||
                std::find(shown.begin(), shown.end(), "00:59") != shown.end());
    EXPECT_EQ(log, StageLog{});
    // Two ticks more than the 60 seconds left. The log must hold a single "quit", so the ticks
    // after the deadline may not end the game again.
    for (int i = 0; i < 62; ++i) tick(1.0);
    EXPECT_EQ(log, StageLog{"quit"});
}

TEST_F(BrennmarMainLayerTest, TheShutdownBarsLabelsKeepTheirFontsAtTheirPlaces)
{
    // A title longer than the panel keeps its font all the same.
    const std::string title = "The server of this kingdom will shut down in";
    // Replaces the title in the loaded strings before the bar is built, as that is when its label
    // gets the text.
    StringResCache::sharedStringResCache()->getDictionary()->setObject(CCString::create(title), "server_will_shutdown");
    BrennmarMainLayer::setServerShutdownRemaining(90000);
    BrennmarPushReactions::onShutdown(screen);
    CCNode* bar = screen->getParent()->getChildByTag(BrennmarMainLayer::kShutdownBarTag);
    ASSERT_NE(bar, nullptr);
    const CCSize size = screen->getParent()->getContentSize();
    // The labels are 0.0625 of the height each and sit 0.03125 above and below the middle, so they
    // touch without overlapping. On a stage 640 high that is 40 high, at 340 and 300.
    const struct
    {
        std::string text;
        float y;
    } labels[] = {{title, 0.53125f}, {"01:30", 0.46875f}};
    for (const auto& expected : labels) {
        SCOPED_TRACE(expected.text);
        CCLabelTTF* found = nullptr;
        for (unsigned int i = 0; i < bar->getChildren()->count(); ++i) {
            auto* label = dynamic_cast<CCLabelTTF*>(bar->getChildren()->objectAtIndex(i));
            // The labels are told apart by their text, so the time must still be the full 01:30
            // here.
            if (label != nullptr && expected.text == label->getString()) found = label;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_FLOAT_EQ(found->getFontSize(), 0.03125f * size.height);
        // A width of 0 sets no limit, so the long title is not wrapped.
        EXPECT_FLOAT_EQ(found->getDimensions().width, 0);
        EXPECT_FLOAT_EQ(found->getDimensions().height, 0.0625f * size.height);
        EXPECT_FLOAT_EQ(found->getPositionX(), 0.5f * size.width);
        EXPECT_FLOAT_EQ(found->getPositionY(), expected.y * size.height);
    }
}

TEST_F(BrennmarMainLayerTest, TheNotEnoughPromptTellsOrOffersTheShop)
{
    for (const char* file : {"items.xml", "shop.xml", "gamedata.xml"})
        folders.resources.write(file, SampleBundle::sampleFile(file));
    ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    ASSERT_EQ(Shop::sharedShop()->load(), 1);
    ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    // The shared player keeps the object alive, which is why the pointer can still be used further
    // down.
    player->release();

    BrennmarMainLayer::showNotEnoughPrompt(800020);
    EXPECT_EQ(toastText(), text("not_enough_rune_essence"));
    BrennmarMainLayer::showNotEnoughPrompt(800600);
    EXPECT_EQ(toastText(), text("not_enough_gear_craft"));
    // A property without a text of its own falls back to the general one with the property's name
    // filled in.
    BrennmarMainLayer::showNotEnoughPrompt(123456);
    EXPECT_EQ(toastText(), safeFormat(getString("not_enough"), Player::getPropertyDisplayName(123456)->getCString()));

    // Gold is sold by shop group 0: the box that opens the shop.
    BrennmarMainLayer::showNotEnoughPrompt(800000);
    EXPECT_TRUE(
        boxShows(BrennmarMainLayer::kOpenShopTag,
                 safeFormat(getString("not_enough_prompt"), Player::getPropertyDisplayName(800000)->getCString())));
    // Starts at -1 because 0 is a real group, the one expected here.
    int opened = -1;
    // The factory writes to a local variable by reference, so it is taken out again before the
    // test ends.
    ScreenSeams::setPopup("PurchasePopupLayer", [&](int32_t, CCObject* group) -> MIPopupLayer* {
        opened = static_cast<ShopGroup*>(group)->getType();
        return nullptr;
    });
    // The box carries the shop group as its object; the answer looks the group up and hands it to
    // the popup.
    EXPECT_TRUE(screen->handleMessageResult(1001, BrennmarMainLayer::kOpenShopTag, CCInteger::create(0)));
    EXPECT_EQ(opened, 0);
    // A served shop.xml without the gold group: the answer opens nothing.
    std::string shop = SampleBundle::sampleFile("shop.xml");
    const size_t first = shop.find("<shop_group");
    // Cuts from the first opening tag to the end of the first closing tag, whose own length is
    // added because find returns where it starts. That this was group 0 is confirmed after
    // loading.
    shop.erase(first, shop.find("</shop_group>") + std::strlen("</shop_group>") - first);
    folders.resources.write("shop.xml", shop);
    ASSERT_EQ(Shop::sharedShop()->load(), 1);
    ASSERT_EQ(Shop::sharedShop()->getShopGroup(0), nullptr);
    opened = -1;
    // The answer still counts as handled, although there is no group to open.
    EXPECT_TRUE(screen->handleMessageResult(1001, BrennmarMainLayer::kOpenShopTag, CCInteger::create(0)));
    EXPECT_EQ(opened, -1);
    ScreenSeams::setPopup("PurchasePopupLayer", nullptr);

    // After more purchases than the price list has, the last price is asked.
    GameData* data = GameData::sharedGameData();
    const int count = data->getLairAttackTimesCostCount();
    // The last price is read at count - 1, which needs at least one price.
    ASSERT_GT(count, 0);
    // Two more than there are prices: with five prices, seven purchases would point past the end,
    // and the fifth price is expected.
    player->setLairAttackTimesBought(count + 2);
    BrennmarMainLayer::showNotEnoughPrompt(800022);
    EXPECT_TRUE(boxShows(BrennmarMainLayer::kBuyLairAttackTimesTag,
                         safeFormat(getString("not_enough_attack_lair_times"),
                                    data->getLairAttackTimesCosts()[count - 1])));

    Player::setSharedPlayer(nullptr);
    GameData::purgeSharedGameData();
    Shop::purgeSharedShop();
    ItemCache::purgeSharedItemCache();
}

// The screen's connection to the game server of the saved account, on the loopback server.
class MainLayerReconnectTest : public MainLayerLoopbackTest
{
protected:
    void SetUp() override
    {
        MainLayerLoopbackTest::SetUp();
        if (HasFatalFailure()) return;
        // Comes after the base SetUp because the account must name the port that the running
        // server listens on.
        saveAccountOn(server.port(), [this](const std::string& name, const std::string& text) { folders.resources.write(name, text); });
    }
    void TearDown() override
    {
        forgetSavedAccount();
        MainLayerLoopbackTest::TearDown();
    }

    // Pumps until the connection count is reached, at most 5 s of real time.
    bool pumpUntilConnections(int count)
    {
        return eventually([&] {
            pumpOnce();
            // Connections are counted from the first one the screen made and do not go down when
            // one closes, so 2 means that it has connected again.
            return server.connectionCount() >= count;
        });
    }
};

TEST_F(MainLayerReconnectTest, ADroppedConnectionLogsInAgainWithTheSavedAccount)
{
    server.closeConnection();
    ASSERT_TRUE(pumpUntilConnections(2));
    ASSERT_TRUE(server.waitForFrames(1, kPatience));
    const LoopbackServer::Frame frame = server.frames().back();
    // Connections are numbered from 0, so this frame came over the second one.
    EXPECT_EQ(frame.connection, 1);
    // Builds the same login by hand, with the saved account's server 7 and the flag for logging in
    // again, to compare the request byte for byte.
    auto* expected = new ProtocolLogin(ServerInfoCache::sharedServerInfoCache()->findServer(7), false, true);
    expected->setUsername(CCString::create("alice"));
    expected->setPassword(CCString::create("secret"));
    const std::vector<uint8_t> bytes = encodedBytes(expected);
    expected->release();
    EXPECT_EQ(frame.payload, bytes);
    // The new login has not been answered, so the overlay has to be still there.
    EXPECT_NE(screen->getConnectingLayer(), nullptr);
    // The children learn of the loss as well.
    EXPECT_NE(std::find(log.begin(), log.end(), "child event " + std::to_string(MISocketEvent::kDisconnected)),
              log.end());
}

// A saved account whose server has since left the server list has nowhere to log in again.
TEST_F(MainLayerReconnectTest, AnAccountWhoseServerLeftTheListDoesNotLogInAgain)
{
    // Server 8 is not in the list, so the lookup by the account's server id finds nothing.
    AccountCache::sharedAccountCache()->getCurrentAccount()->setServerId(8);
    CapturedLog captured;
    server.closeConnection();
    const std::string lost = "child event " + std::to_string(MISocketEvent::kDisconnected);
    // Waits for the child's event, which shows that the loss has been handled; only then does a
    // count of 1 mean that no new connection was tried.
    ASSERT_TRUE(eventually([&] {
        pumpOnce();
        return std::find(log.begin(), log.end(), lost) != log.end();
    }));
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_NE(captured.take().find("server is no longer listed"), std::string::npos);
}

TEST_F(MainLayerReconnectTest, FailedAttemptsFollowOneAnotherAfterAShortPauseWithTheOverlayKept)
{
    int connections = 1;
    // The first attempt comes at once.
    server.closeConnection();
    ASSERT_TRUE(pumpUntilConnections(++connections));
    // Later ones a second after the last failed, however many failed before: the player is back
    // soon after the server is.
    const float wait = BrennmarMainLayer::kReconnectPause;
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE(attempt);
        // The lost connection is handled once the socket has been replaced.
        // Held until replaced, so that the new socket cannot take its address.
        MISocket* lost = MISocket::sharedSocket();
        lost->retain();
        server.closeConnection();
        const bool replaced = eventually([&] {
            pumpOnce();
            return MISocket::sharedSocket() != lost;
        });
        // Released before the assertion, which would otherwise leave the function with the
        // reference still held.
        lost->release();
        ASSERT_TRUE(replaced);
        EXPECT_NE(screen->getConnectingLayer(), nullptr);
        // Half a second before the pause is over there must be no new connection; the 0.6 that
        // follow carry the clock 0.1 past the end. The same wait in all six rounds shows that the
        // pause does not grow.
        tick(wait - 0.5);
        EXPECT_EQ(server.connectionCount(), connections);
        EXPECT_NE(screen->getConnectingLayer(), nullptr);
        tick(0.6);
        ASSERT_TRUE(pumpUntilConnections(++connections));
    }
}

TEST_F(BrennmarMainLayerTest, ANamedSeamLogsUntilItsScreenRegistersAndShowsWhatTheFactoryMakes)
{
    PlainMainLayer* screen = enterPlainScreen();
    CapturedLog captured;
    // Without a factory the three kinds of seam fail softly: false for a popup or a main layer,
    // null for a piece, and a log line with the name.
    EXPECT_FALSE(ScreenSeams::showPopup("QuestPopupLayer", 3));
    EXPECT_EQ(ScreenSeams::createPiece("HeroSprite", {CCRect(0.5f, 0.5f, 0.5f, 0.5f), screen, 0}), nullptr);
    EXPECT_FALSE(ScreenSeams::replaceMainLayer("WorldMapMainLayer"));
    EXPECT_EQ(ScreenSeams::createPiece("PlayerSprite", {CCRect(0.5f, 0.5f, 0.5f, 0.5f), screen, 0}), nullptr);
    const std::string logged = captured.take();
    for (const char* name : {"QuestPopupLayer", "HeroSprite", "WorldMapMainLayer", "PlayerSprite"})
        EXPECT_NE(logged.find(std::string("not built yet: ") + name), std::string::npos) << name;

    int32_t asked = -1;
    MIPopupLayer* made = nullptr;
    ScreenSeams::setPopup("QuestPopupLayer", [&](int32_t value, CCObject*) -> MIPopupLayer* {
        asked = value;
        made = new MIPopupLayer();
        made->autorelease();
        return made;
    });
    EXPECT_TRUE(ScreenSeams::showPopup("QuestPopupLayer", 3));
    EXPECT_EQ(asked, 3);
    ASSERT_NE(made, nullptr);
    // The seam itself puts the popup on the current screen; the factory only made it.
    EXPECT_EQ(made->getParent(), screen);
    // An empty factory puts the log line back.
    ScreenSeams::setPopup("QuestPopupLayer", nullptr);
    EXPECT_EQ(ScreenSeams::createPopup("QuestPopupLayer"), nullptr);

    // A piece gets the caller's place whole.
    ScreenSeams::Place given;
    int piecesMade = 0;
    ScreenSeams::setPiece("PlayerSprite",
                          [&](const ScreenSeams::Place& place, int32_t, CCObject*) -> CCNode* {
                              given = place;
                              ++piecesMade;
                              auto* node = new CCNode();
                              // Unlike a popup, a piece is added to its parent by the factory. The
                              // parent's reference then keeps the node alive after the release
                              // below.
                              place.parent->addChild(node);
                              node->release();
                              return node;
                          });
    EXPECT_NE(ScreenSeams::createPiece("PlayerSprite", {CCRect(0.5f, 0.6f, 0.4f, 0.2f), screen, -9}),
              nullptr);
    EXPECT_TRUE(given.rect.equalsToRect(CCRect(0.5f, 0.6f, 0.4f, 0.2f)));
    EXPECT_EQ(given.parent, screen);
    EXPECT_EQ(given.touchPriority, -9);
    // One request makes one piece, so the seam may not call the factory twice.
    EXPECT_EQ(piecesMade, 1);
    // The factory refers to local variables of this test and must not outlive it.
    ScreenSeams::setPiece("PlayerSprite", nullptr);
}

}  // namespace
