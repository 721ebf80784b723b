/*
 * Checks the city's HUD: the requests and screens behind its buttons, the sliding order list, its
 * labels and badges, and where its pieces stand. Most tests put the HUD on a plain screen and
 * replace the popups and the world map with recorders, so that an opening becomes a line of text
 * to compare. Others enter the real city and use the HUD it made itself. Requests go to the
 * loopback server and each must be answered before the next tap, because a waiting request covers
 * the screen. A last group repeats pixel checks of captions and toasts in two window sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/textures/CCImage.h"
#include "data/GameData.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/ShopGroup.h"
#include "framework/MIUtils.h"
#include "framework/net/MIConnectingLayer.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MINode.h"
#include "framework/ui/MISprite.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "model/Hero.h"
#include "model/map/WorldMap.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "protocol/orders/ProtocolPendingOrderQueryHelp.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/quests/ProtocolEventQuery.h"
#include "screens/GameScreens.h"
#include "screens/chat/BrennmarChatSprite.h"
#include "screens/main/BrennmarFunButtonGroup.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/city/hud/MyCityForegroundLayer.h"
#include "screens/city/hud/MyCityMainLayer.h"
#include "screens/hero/HeroSprite.h"
#include "support/ScreenSnapshot.h"

namespace {

class MyCityForegroundLayerTest : public CityPopupTest
{
protected:
    void SetUp() override
    {
        CityPopupTest::SetUp();
        // After a fatal failure below, the player and the screen may be missing, and the lines
        // that follow use them.
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
        // The screens of other areas stand in as records of what was asked of them.
        for (const char* popup : {"BuffPopupLayer", "ArmyListPopupLayer", "PurchasePopupLayer",
                                  "PendingOrderHelpPopupLayer", "GemMerchantPopupLayer", "EventListPopupLayer"}) {
            // Each recorder runs long after this pass of the loop, so it captures a string of its
            // own.
            const std::string name = popup;
            // Records a line such as "PurchasePopupLayer 0 group 0": name, value and, when the
            // object is a shop group, its type. Returning null opens nothing, so the HUD stays
            // uncovered for the next tap.
            ScreenSeams::setPopup(name, [this, name](int32_t value, CCObject* object) -> MIPopupLayer* {
                auto* group = dynamic_cast<ShopGroup*>(object);
                opened.push_back(name + " " + std::to_string(value) +
                                 (group != nullptr ? " group " + std::to_string(group->getType()) : ""));
                return nullptr;
            });
        }
        // Writes down the window's origin and focus. With null returned the main layer is not
        // replaced, and the HUD under test lives on.
        ScreenSeams::setMainLayer("WorldMapMainLayer", [this](int32_t, CCObject* object) -> MILayer* {
            auto* window = dynamic_cast<WorldMap*>(object);
            if (window != nullptr) {
                opened.push_back("world map origin " + std::to_string(window->getOriginRow()) + "," +
                                 std::to_string(window->getOriginColumn()) + " focus " +
                                 std::to_string(window->getFocusRow()) + "," + std::to_string(window->getFocusColumn()));
            }
            return nullptr;
        });
        // Unlike the recorders above, this one has to return a real node, because the HUD slides
        // the list and asks for its size and position.
        ScreenSeams::setPiece("PendingOrderLayer",
                              [this](const ScreenSeams::Place& place, int32_t, CCObject*) -> CCNode* {
                                  ++listsMade;
                                  listPlaces.push_back(place);
                                  auto* node = new MINode();
                                  // Gives the node the size and position of the requested place;
                                  // the slide tests measure against that width.
                                  coverRelativeRect(node, place.rect, place.parent);
                                  place.parent->addChild(node);
                                  // Gives up the reference from new once the pool drains, which
                                  // leaves the parent as the owner. The double-close test counts
                                  // on this when it looks at the retain count.
                                  node->autorelease();
                                  return node;
                              });
        Player* player = Player::sharedPlayer();
        // Two different numbers, so that a request or window with row and column swapped would
        // show: Y is the row, 57, and X the column, 63.
        player->setCityY(57);
        player->setCityX(63);
    }

    // The tick draws a frame, after which the children's order of arrival is lost; the test of
    // that order therefore calls create itself.
    MyCityForegroundLayer* makeHud()
    {
        MyCityForegroundLayer* hud = MyCityForegroundLayer::create(screen);
        tick();
        return hud;
    }

    // The city of stronghold level 3 on screen, or null.
    MyCityMainLayer* enterCity()
    {
        // Set before the layer is made, so that the city is built with level 3 from the start.
        setBuildingLevel(0, 3);
        // The plain screen is replaced here. From now on the current layer is the city, and tests
        // must use the returned pointer instead of `screen`.
        MI::sharedMI()->replaceMainLayer(MyCityMainLayer::create(), nullptr);
        untilScreenEntered();
        untilLookedOver();
        return dynamic_cast<MyCityMainLayer*>(MIMainLayer::getCurrentMainLayer());
    }

    // The city of stronghold level 3 on screen with the HUD it made by name in its own place;
    // null when either is missing.
    CCNode* enterCityWithHud(MyCityMainLayer** city)
    {
        *city = enterCity();
        // The city has been handed out by now, so a caller who gets null can tell a missing city
        // from a missing HUD.
        if (*city == nullptr) return nullptr;
        return (*city)->getChildByTag(MyCityMainLayer::kHudTag);
    }

    // Until the order list and its button have ended their slide: neither moved in a frame. A
    // slide started since the last frame first moves on the second frame.
    void slide(MyCityForegroundLayer* hud)
    {
        // The list's pointer is part of the comparison, so a list that appears or is removed
        // counts as movement even when the button stands still. Without a list its position counts
        // as 0.
        const auto place = [hud] {
            CCNode* list = hud->getPendingOrderList();
            return std::make_tuple(hud->getPendingOrdersButton()->getPositionX(), list,
                                   list != nullptr ? list->getPositionX() : 0.0f);
        };
        // Two frames pass around the first reading. With one, a slide just started would not have
        // moved yet and would be taken for ended.
        tick();
        auto last = place();
        tick();
        stepUntil([&] {
            const auto now = place();
            const bool still = now == last;
            // Each frame is compared with the one before it, not with the start.
            last = now;
            return still;
        });
    }

    // A successful building level-up reply reaching the screen.
    void startBuild(int32_t orderId)
    {
        // Building 0 must already be among the player's buildings, because its data goes into the
        // request; callers set its level first.
        const size_t before = server.frames().size();
        MI::sharedMI()->sendProtocol(new ProtocolBuildingLevelUp(Player::sharedPlayer()->getBuildingData(0)), true);
        // The record has the full minute of 60000 ms left, for building 0 to level 2, with a zero
        // field before and after it.
        answer(frameAfter(before), Wire().i32(0).add(orderRecord(orderId, 60000, 60000, 0, 2)).i32(0));
    }

    // An exact match of the colour a label takes when its stock is full.
    static bool isColoured(MILabelTTF* label)
    {
        const ccColor3B c = label->getColor();
        return c.r == 255 && c.g == 204 && c.b == 17;
    }
    static bool isWhite(MILabelTTF* label)
    {
        const ccColor3B c = label->getColor();
        return c.r == 255 && c.g == 255 && c.b == 255;
    }

    // The sample's unlock table with the world map waiting for the stronghold's level 3.
    void lockTheMapUntilLevelThree()
    {
        std::string table = SampleGameData::unlockTableWithoutTipsOn(ScreenTag::kCity);
        // rfind takes the last closing tag, the root's, so the new level becomes the root's last
        // child.
        table.insert(table.rfind("</feature_unlock>"),
                     "  <feature_unlock_level building_id=\"0\" level=\"3\">\n"
                     "    <feature_unlock image=\"feature_harvest.png\" name=\"Harvest\" feature=\"harvest\"/>\n"
                     "  </feature_unlock_level>\n");
        data->bundle.download("feature_unlock.xml", table);
        // The cache is loaded again to take up the downloaded table. A failure here leaves only
        // this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 1);
    }

    // One line for each opening the recorders were asked for, in order. Tests clear it before a
    // step whose openings they compare.
    std::vector<std::string> opened;
    // Counts the lists made, not those open: it tells a list that stayed from one closed and made
    // again.
    int listsMade = 0;
    // The places the HUD asked for, one for each list made.
    std::vector<ScreenSeams::Place> listPlaces;
};

TEST_F(MyCityForegroundLayerTest, EachButtonSendsItsQueryOrOpensItsScreen)
{
    // Stronghold level 5 opens the world map.
    setBuildingLevel(0, 5);
    // Without a badge count the army button is hidden and could not be tapped.
    Player::sharedPlayer()->setArmyBadgeCount(2);
    MyCityForegroundLayer* hud = makeHud();
    EXPECT_EQ(hud->getTag(), 3800000);

    struct Case
    {
        const char* name;
        // A function, so the button is fetched when its case runs.
        std::function<MIMenuItemImage*()> button;
        // Left empty when the button must send nothing.
        std::vector<uint8_t> request;
        // Left empty for buttons that send a query; the map's opening is compared in its own
        // branch.
        std::vector<std::string> screens;
    };
    const std::vector<Case> cases{
        {"map", [&] { return hud->getMapButton(); }, expectedRequest(40601, Wire().i32(57).i32(63)), {}},
        {"events", [&] { return hud->getEventsButton(); }, expectedRequest(40803), {}},
        {"alliance help", [&] { return hud->getAllyHelpButton(); }, expectedRequest(40510, Wire().i32(0)), {}},
        {"gem merchant", [&] { return hud->getGemMerchantButton(); }, expectedRequest(40552), {}},
        {"boosts", [&] { return hud->getBoostsButton(); }, {}, {"BuffPopupLayer 0"}},
        {"army", [&] { return hud->getArmyButton(); }, {}, {"ArmyListPopupLayer 1"}},
        {"shop", [&] { return hud->getShopButton(); }, {}, {"PurchasePopupLayer 0 group 0"}},
    };
    for (const Case& c : cases) {
        opened.clear();
        const size_t before = server.frames().size();
        MIMenuItemImage* button = c.button();
        ASSERT_NE(button, nullptr) << c.name;
        tapOn(button);
        if (!c.request.empty()) {
            const LoopbackServer::Frame frame = frameAfter(before);
            EXPECT_EQ(frame.payload, c.request) << c.name;
            // Each query is answered at once, so the overlay never blocks the next tap.
            if (std::string(c.name) == "map") {
                // Every block of the window empty, and no marches.
                WorldMap* window = WorldMap::create();
                // The reply needs one number per block. With tiles of 10, a window of 40 by 20
                // would have 4 * 2 = 8 blocks. The test on tile keeps a missing constant from
                // dividing by zero; the reply then has no blocks.
                const int32_t tile = GameData::sharedGameData()->getWorldMapTileSize();
                const int32_t blocks =
                    tile > 0 ? (window->getRowCount() / tile) * (window->getColumnCount() / tile) : 0;
                Wire reply;
                for (int32_t block = 0; block < blocks; ++block) reply.i32(0);
                // This last zero follows the blocks and is the number of marches.
                answer(frame, reply.i32(0));
                // The window is the block-aligned one around the city.
                const std::string origin = std::to_string(window->getAlignedOriginRow(57)) + "," +
                                           std::to_string(window->getAlignedOriginColumn(63));
                window->release();
                // The origin is aligned to the blocks, while the focus stays on the city's own
                // tile.
                EXPECT_EQ(opened, std::vector<std::string>{"world map origin " + origin + " focus 57,63"});
            } else {
                // An error ends the wait as a success would, and needs no reply body written for
                // each query.
                fail(frame, 20099);
                // A box left by the error would catch the next case's tap.
                removeMessageBoxes(screen);
            }
        } else {
            // These buttons open their screen at once, without asking the server.
            EXPECT_EQ(server.frames().size(), before) << c.name;
        }
        if (!c.screens.empty()) {
            EXPECT_EQ(opened, c.screens) << c.name;
        }
    }
}

// The sample's world map is open from the start: a new player's first tap on it asks for the map.
TEST_F(MyCityForegroundLayerTest, ANewPlayersMapButtonOpensTheMap)
{
    // Level 1 with the sample's own table; the next test locks the map at the same level.
    setBuildingLevel(0, 1);
    MyCityForegroundLayer* hud = makeHud();
    const size_t before = server.frames().size();
    tapOn(hud->getMapButton());
    EXPECT_EQ(frameAfter(before).payload, expectedRequest(40601, Wire().i32(57).i32(63)));
    // No toast: the tap was not refused.
    EXPECT_EQ(toastText(), "");
}

TEST_F(MyCityForegroundLayerTest, ALockedWorldMapSaysWhatItNeedsAndSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(lockTheMapUntilLevelThree());
    // Below the level 3 that the changed table asks for.
    setBuildingLevel(0, 1);
    MyCityForegroundLayer* hud = makeHud();
    const size_t before = server.frames().size();
    tapOn(hud->getMapButton());
    settle();
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_EQ(toastText(), FeatureUnlockCache::sharedFeatureUnlockCache()->getLockedText(3));
    // Keeps the line above from passing with two empty texts.
    EXPECT_NE(toastText(), "");
}

TEST_F(MyCityForegroundLayerTest, RepliesOfTheHudsQueriesOpenTheirScreens)
{
    setBuildingLevel(0, 1);
    makeHud();
    size_t before = server.frames().size();
    // The second argument tells who asks: 0 for the HUD, whose reply opens the popup, and 1 for
    // the help popup itself.
    MI::sharedMI()->sendProtocol(new ProtocolPendingOrderQueryHelp(0, 0), true);
    answer(frameAfter(before), Wire().i32(0));
    before = server.frames().size();
    // The help popup's own query is left to it.
    MI::sharedMI()->sendProtocol(new ProtocolPendingOrderQueryHelp(0, 1), true);
    answer(frameAfter(before), Wire().i32(0));
    // Both replies were the same, yet one opening was recorded: the one for the HUD's query.
    EXPECT_EQ(opened, std::vector<std::string>{"PendingOrderHelpPopupLayer 0"});

    // The player needs an alliance for the error to take away.
    Player::sharedPlayer()->setAllianceId(4);
    before = server.frames().size();
    MI::sharedMI()->sendProtocol(new ProtocolPendingOrderQueryHelp(0, 0), true);
    fail(frameAfter(before), 20025);
    EXPECT_EQ(toastText(), text("no_longer_in_alliance"));
    // Error 20025 also clears the membership kept on the client; -1 stands for no alliance.
    EXPECT_EQ(Player::sharedPlayer()->getAllianceId(), -1);

    opened.clear();
    before = server.frames().size();
    MI::sharedMI()->sendProtocol(new ProtocolEventQuery(), true);
    answer(frameAfter(before), Wire().i32(0));
    EXPECT_EQ(opened, std::vector<std::string>{"EventListPopupLayer 0"});
}

TEST_F(MyCityForegroundLayerTest, FailedQueriesOfTheHudOpenNothingAndLeaveTheWordToTheMainLayer)
{
    setBuildingLevel(0, 1);
    makeHud();
    struct Case
    {
        const char* name;
        // Makes a new protocol for each send.
        std::function<MIProtocol*()> query;
        int32_t error;
        // The message boxes expected on the screen: none for 20009, one for 20004.
        int boxes;
    };
    const std::vector<Case> cases{
        {"alliance help refused", [] { return new ProtocolPendingOrderQueryHelp(0, 0); }, 20009, 0},
        {"events refused", [] { return new ProtocolEventQuery(); }, 20009, 0},
        // The main layer answers this one for every screen: one box, not two.
        {"alliance help, unknown error", [] { return new ProtocolPendingOrderQueryHelp(0, 0); }, 20004, 1},
        {"events, unknown error", [] { return new ProtocolEventQuery(); }, 20004, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        const size_t before = server.frames().size();
        MI::sharedMI()->sendProtocol(c.query(), true);
        fail(frameAfter(before), c.error);
        EXPECT_TRUE(opened.empty());
        // Counting the boxes shows a second one from the HUD, which a check of the text alone
        // would miss.
        EXPECT_EQ(countMessageBoxes(screen), c.boxes);
        if (c.boxes > 0) {
            EXPECT_TRUE(boxShows(-1, text("error_unknown")));
        }
        // The next case counts from none again.
        removeMessageBoxes(screen);
    }
}

TEST_F(MyCityForegroundLayerTest, OrderStartsOpenTheOrderListOnce)
{
    setBuildingLevel(0, 1);
    MyCityForegroundLayer* hud = makeHud();
    // The list does not exist until it is first opened.
    EXPECT_EQ(hud->getPendingOrderList(), nullptr);
    startBuild(81);
    slide(hud);
    ASSERT_NE(hud->getPendingOrderList(), nullptr);
    // Order 81 opened the list without a tap on its button.
    EXPECT_EQ(listsMade, 1);
    // Open already: it stays, and stays the one list.
    startBuild(82);
    slide(hud);
    EXPECT_NE(hud->getPendingOrderList(), nullptr);
    // The second order must not make a second list over the first.
    EXPECT_EQ(listsMade, 1);
    EXPECT_EQ(hud->getPendingOrdersCounter()->isVisible(), true);

    // The list's notice that its last order ended closes it.
    EXPECT_TRUE(screen->handleMessageResult(1001, MyCityForegroundLayer::kOrderListEndedTag, nullptr));
    slide(hud);
    // The getter returns to null, so a later opening makes a new list.
    EXPECT_EQ(hud->getPendingOrderList(), nullptr);

    // A push with a new order opens it again; a change of a known one does not.
    pushNotice(ProtocolNotifyOrderChange::kCode, Wire().i32(0).add(orderRecord(82, 1000, 60000, 0, 2)),
               "child push 51005");
    slide(hud);
    // Order 82 is known since the second build, so its change leaves the closed list closed.
    EXPECT_EQ(hud->getPendingOrderList(), nullptr);
    // The first push left the same line in the log; with it there, the wait for the next push
    // could end too early.
    log.clear();
    pushNotice(ProtocolNotifyOrderChange::kCode, Wire().i32(0).add(orderRecord(83, 1000, 60000, 0, 3)),
               "child push 51005");
    slide(hud);
    EXPECT_NE(hud->getPendingOrderList(), nullptr);
    // Order 83 is new, and a second list was made for it.
    EXPECT_EQ(listsMade, 2);
}

TEST_F(MyCityForegroundLayerTest, TheButtonTogglesTheListAndADoubleCloseRemovesItOnce)
{
    MyCityForegroundLayer* hud = makeHud();
    MIMenuItemImage* button = hud->getPendingOrdersButton();
    // The button's place while the list is closed, to which it has to return.
    const float home = button->getPositionX();
    // Calls the click handler itself, so the test does not depend on where the moving button can
    // be tapped.
    hud->onPendingOrdersClicked();
    slide(hud);
    CCNode* list = hud->getPendingOrderList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(hud->getChildByTag(MyCityForegroundLayer::kPendingOrderListTag), list);
    // Laid out in the HUD's own rectangle, as the list's maker is asked to.
    ASSERT_EQ(listPlaces.size(), 1u);
    EXPECT_EQ(listPlaces[0].parent, hud);
    // The rectangle is given by its centre: 0.225 with a width of 0.45 runs from 0 to 0.45 of the
    // HUD's width. The check on the list's position below, half its width from the left, says the
    // same in pixels.
    EXPECT_TRUE(listPlaces[0].rect.equalsToRect(CCRect(0.225f, 0.5f, 0.45f, 0.4f)));
    EXPECT_FLOAT_EQ(list->getPositionX(), list->getContentSize().width / 2);
    // The button moves out with the list and stands near its right end.
    EXPECT_GT(button->getPositionX(), list->getContentSize().width * 0.9f);

    // A second close while the list slides out changes nothing: the list leaves when the first
    // slide ends, removed once.
    list->retain();
    hud->onPendingOrdersClicked();
    // Ten frames in, the list is still on its way out when the second click comes.
    for (int i = 0; i < 10; ++i) tick();
    hud->onPendingOrdersClicked();
    // Eight more frames make 18 since the first close. The list must be gone by then, so the
    // second click may neither restart the slide nor bring the list back.
    for (int i = 0; i < 8; ++i) tick();
    EXPECT_EQ(hud->getPendingOrderList(), nullptr);
    slide(hud);
    EXPECT_EQ(list->getParent(), nullptr);
    // The one reference left is the test's own, from the retain above. The parent has let go, and
    // a removal done twice or a reference kept would give another count.
    EXPECT_EQ(list->retainCount(), 1u);
    list->release();
    EXPECT_FLOAT_EQ(button->getPositionX(), home);
}

TEST_F(MyCityForegroundLayerTest, LabelsShowTheirFormatsAndFullStocksTheirColour)
{
    setBuildingLevel(0, 1);
    setBuildingLevel(4, 1);
    Player* player = Player::sharedPlayer();
    player->setGold(12345);
    MyCityForegroundLayer* hud = makeHud();
    const int64_t capacity = player->getFoodCapacity();
    // The next step sets the stock to capacity - 1, which has to be above 0.
    ASSERT_GT(capacity, 1);
    // Each update is a property id and a 64-bit amount: 800001 for food, 800002 for silver. Food
    // goes one below its capacity, the highest amount that must stay white.
    for (const Wire& update : {Wire().i32(800001).i64(capacity - 1), Wire().i32(800002).i64(1234567)}) {
        MISocketBuffer* buffer = update.buffer();
        player->readPropertyUpdate(buffer);
        buffer->release();
    }
    hud->updateByData();
    EXPECT_EQ(std::string(hud->getGoldLabel()->getString()), "12345");
    EXPECT_EQ(std::string(hud->getSilverLabel()->getString()), formatAmount(1234567)->getCString());
    EXPECT_TRUE(isWhite(hud->getFoodLabel()));
    // Exactly at capacity the stock is coloured.
    MISocketBuffer* buffer = Wire().i32(800001).i64(capacity).buffer();
    player->readPropertyUpdate(buffer);
    buffer->release();
    // The per-second update is enough to refresh the food's text and colour.
    hud->updateBySecond();
    EXPECT_TRUE(isColoured(hud->getFoodLabel()));
    EXPECT_EQ(std::string(hud->getFoodLabel()->getString()), formatAmount(capacity)->getCString());

    // Gold waits for a data refresh; the second's tick leaves it.
    player->setGold(7);
    hud->updateBySecond();
    EXPECT_EQ(std::string(hud->getGoldLabel()->getString()), "12345");
    hud->updateByData();
    EXPECT_EQ(std::string(hud->getGoldLabel()->getString()), "7");

    // Energy at its maximum is coloured too.
    buffer = Wire().i32(800006).i32(GameData::sharedGameData()->getEnergyMax()).i64(0).buffer();
    // Energy's record differs from a stock's: after the id come a 32-bit amount and a 64-bit
    // field.
    player->readPropertyUpdate(buffer);
    buffer->release();
    hud->updateBySecond();
    EXPECT_TRUE(isColoured(hud->getEnergyLabel()));
}

TEST_F(MyCityForegroundLayerTest, BadgesFollowTheirCounts)
{
    Player* player = Player::sharedPlayer();
    MyCityForegroundLayer* hud = makeHud();
    EXPECT_FALSE(hud->getArmyButton()->isVisible());
    EXPECT_FALSE(hud->getAllyHelpCounter()->isVisible());
    EXPECT_FALSE(hud->getGemMerchantDot()->isVisible());
    EXPECT_FALSE(hud->getEventsGlow()->isVisible());
    // The army's glow is made when it is needed, so it is null here; the events' glow exists from
    // the start and is only hidden.
    EXPECT_EQ(hud->getArmyGlow(), nullptr);

    player->setArmyBadgeCount(3);
    player->setAllianceHelpCount(120);
    player->setGemMerchantBadge(true);
    player->setEventFlag(true);
    player->setLairBadgeCount(1);
    hud->updateByData();
    EXPECT_TRUE(hud->getArmyButton()->isVisible());
    EXPECT_TRUE(hud->getArmyCounter()->isVisible());
    EXPECT_TRUE(hud->getAllyHelpCounter()->isVisible());
    // A count of 120 is shown by a letter, not by its digits.
    EXPECT_EQ(textsBelow(hud->getAllyHelpCounter()), std::vector<std::string>{"N"});
    EXPECT_TRUE(hud->getGemMerchantDot()->isVisible());
    EXPECT_TRUE(hud->getEventsGlow()->isVisible());
    ASSERT_NE(hud->getArmyGlow(), nullptr);
    ASSERT_NE(hud->getArmyPointer(), nullptr);
    MISprite* glow = hud->getArmyGlow();
    hud->updateByData();
    // A second refresh keeps the same sprite; otherwise glows would pile up with each update.
    EXPECT_EQ(hud->getArmyGlow(), glow);

    player->setArmyBadgeCount(0);
    player->setLairBadgeCount(0);
    player->setEventFlag(false);
    hud->updateByData();
    EXPECT_FALSE(hud->getArmyButton()->isVisible());
    // The glow is removed, not hidden, so the pointer kept above must not be used from here on.
    EXPECT_EQ(hud->getArmyGlow(), nullptr);
    EXPECT_EQ(hud->getArmyPointer(), nullptr);
    EXPECT_FALSE(hud->getEventsGlow()->isVisible());
}

TEST_F(MyCityForegroundLayerTest, TheEventsButtonItsCountAndItsGlowStandAtTheWindowsLeftEdge)
{
    Player* player = Player::sharedPlayer();
    player->setEventValue(1);
    player->setEventFlag(true);
    MyCityForegroundLayer* hud = makeHud();
    hud->updateByData();
    ASSERT_TRUE(hud->getEventsGlow()->isVisible());
    const float width = hud->getContentSize().width;
    // The button's drawn width in the HUD's units, from which the places are worked out. For a
    // width of 80, the button and glow centre at 40, which puts the left edge at 0, and the count
    // at 60.
    const float event = imageWidthRatio("tag_event.png", 0.14f, hud) * width;
    CCNode* button = hud->getEventsButton();
    // The button sits in a menu, so its own position is not in the HUD's space; its centre goes
    // through world coordinates to be comparable.
    const CCPoint buttonCentre = hud->convertToNodeSpace(button->convertToWorldSpace(
        CCPoint(button->getContentSize().width / 2, button->getContentSize().height / 2)));
    EXPECT_NEAR(buttonCentre.x, event / 2, 0.5f);
    EXPECT_NEAR(hud->getEventsGlow()->getPositionX(), event / 2, 0.5f);
    EXPECT_NEAR(hud->getEventsCounter()->getPositionX(), 0.75f * event, 0.5f);
    // The glow, made after the count on the same level, pulses over it.
    EXPECT_EQ(hud->getEventsCounter()->getZOrder(), hud->getEventsGlow()->getZOrder());
    CCArray* children = hud->getChildren();
    // With equal z-orders, the later child is drawn on top.
    EXPECT_LT(children->indexOfObject(hud->getEventsCounter()), children->indexOfObject(hud->getEventsGlow()));
}

// Each piece's place in the order the HUD made its children (a button counts as its menu).
std::vector<unsigned int> arrivals(CCNode* hud, const std::vector<CCNode*>& pieces)
{
    std::vector<unsigned int> order;
    for (CCNode* piece : pieces) {
        while (piece != nullptr && piece->getParent() != hud) piece = piece->getParent();
        // A piece that is not below the HUD climbs to null and gets 0, which breaks the rising
        // order unless it comes first.
        order.push_back(piece != nullptr ? piece->getOrderOfArrival() : 0);
    }
    return order;
}

TEST_F(MyCityForegroundLayerTest, ItsPiecesAreMadeInTheirOrderFromTheChatStripToTheMainQuest)
{
    // Read before the first frame: drawing forgets the order of arrival.
    MyCityForegroundLayer* hud = MyCityForegroundLayer::create(screen);
    const std::vector<CCNode*> pieces = {
        hud->getChatStrip(),      hud->getMapButton(),  hud->getBoostsButton(),       hud->getPendingOrdersButton(),
        hud->getEventsButton(),   hud->getEventsGlow(), hud->getAllyHelpButton(),     hud->getGemMerchantButton(),
        hud->getGemMerchantDot(), hud->getArmyButton(), hud->getArmyCounter(),        hud->getHeroBadge(),
        hud->getGoldLabel(),      hud->getShopButton(), hud->getMilitiaLabel(),       hud->getEnergyLabel(),
        hud->getMainQuest()};
    for (CCNode* piece : pieces) ASSERT_NE(piece, nullptr);
    const std::vector<unsigned int> order = arrivals(hud, pieces);
    // Strictly rising from each piece to the next, which proves the whole order; the message names
    // the later piece of a bad pair.
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]) << "piece " << i;
}

TEST_F(MyCityForegroundLayerTest, OtherAreasPiecesAreMadeInTheirPlacesAtTheHudsTouchPriority)
{
    MyCityForegroundLayer* hud = makeHud();
    // Widths as shares of the HUD's width, for pictures of a given share of its height.
    const float wCity = imageWidthRatio("button_city.png", 0.2f, hud);
    const float wFace = imageWidthRatio("frame_face.png", 0.18f, hud);
    const struct
    {
        CCNode* piece;
        // Given by its centre, in shares of the HUD. With wCity 0.2 the button group has centre
        // 0.405 and width 0.81, so it runs from 0 to 0.81. With wFace 0.2 the hero badge has
        // centre 0.16 and width 0.3, so it starts at 0.01.
        CCRect place;
    } cases[] = {
        {hud->getChatStrip(), CCRect(0.21f, 0.2f, 0.4f, 0.08f)},
        {hud->getChildByTag(BrennmarFunButtonGroup::kTag), CCRect((1.01f - wCity) / 2, 0.08f, 1.01f - wCity, 0.16f)},
        {hud->getHeroBadge(), CCRect(0.75f * wFace + 0.01f, 0.88f, 1.5f * wFace, 0.22f)},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        expectPieceInPlace(cases[i].piece, hud, cases[i].place);
    }
    for (CCNode* piece : {hud->getChildByTag(BrennmarFunButtonGroup::kTag), hud->getHeroBadge(), hud->getMainQuest()}) {
        auto* widget = dynamic_cast<MINode*>(piece);
        ASSERT_NE(widget, nullptr);
        // A piece at another priority would get its touches before or after the HUD's own buttons.
        EXPECT_EQ(widget->getTouchPriority(), hud->getTouchPriority());
        EXPECT_EQ(widget->getParent(), hud);
    }
}

TEST_F(MyCityForegroundLayerTest, TheCityDrawsWithItsHud)
{
    MyCityMainLayer* city = nullptr;
    CCNode* hud = enterCityWithHud(&city);
    ASSERT_NE(dynamic_cast<MyCityForegroundLayer*>(hud), nullptr);
    // The HUD covers the whole city, so its relative places are shares of the city's size.
    EXPECT_TRUE(hud->getContentSize().equals(city->getContentSize()));
    EXPECT_EQ(hud->getParent(), city);
    writeScreenSnapshot("city-with-hud");
}

TEST_F(MyCityForegroundLayerTest, OnlyTheChatButtonAsksForTheChatNotTheStripBesideIt)
{
    MyCityMainLayer* city = nullptr;
    CCNode* hud = enterCityWithHud(&city);
    ASSERT_NE(hud, nullptr);
    auto* strip = dynamic_cast<BrennmarChatSprite*>(hud->getChildByTag(BrennmarChatSprite::kTag));
    ASSERT_NE(strip, nullptr);
    const float height = strip->getContentSize().height;
    // Taps at a share x of the strip's width, halfway up. World coordinates run up and the view's
    // run down, hence the flip.
    const auto tapAt = [&](float x) {
        const CCPoint at = strip->convertToWorldSpace(CCPoint(x * strip->getContentSize().width, height / 2));
        tap(at.x, kHeight - at.y);
        tick();
    };
    // A request for the chat puts up the connecting overlay as it is sent.
    const auto asked = [&] {
        // Looks for the overlay among the city's children. It is there as soon as a request is
        // sent, so a tap that asks for nothing shows without waiting on the server.
        CCArray* children = city->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
            if (dynamic_cast<MIConnectingLayer*>(children->objectAtIndex(i)) != nullptr) return true;
        return false;
    };
    const size_t before = server.frames().size();
    // The middle and the right end of the strip, both clear of the button.
    for (const float x : {0.5f, 0.95f}) {
        SCOPED_TRACE(x);
        tapAt(x);
        EXPECT_FALSE(asked());
    }
    // The button at the strip's left end.
    tapAt(0.04f);
    EXPECT_TRUE(asked());
    const LoopbackServer::Frame frame = frameAfter(before);
    EXPECT_EQ(frame.code, 40103);
    // Any reply takes the overlay away; an error does so without a chat to fill in.
    fail(frame, 20099);
    removeMessageBoxes(city);
}

}  // namespace

namespace {

// The theme's words on its buttons and numbers on its portraits share one light colour.
constexpr GLPixel kCaption{246, 236, 210, 255};
// Scaling blends a stroke with what lies beside it, so window pixels are compared with some room;
// the picture's own pixels must match exactly.
constexpr int kCaptionTolerance = 48;

// Where a picture's caption lands in the window (pixels, origin bottom left), and how much of it
// the window shows.
struct CaptionSeen
{
    // Spans the caption's pixels alone, not the whole picture, and includes those that fall
    // outside the window.
    CCRect box;
    // The caption's pixels in the picture, seen or not.
    int pixels = 0;
    // Those of them found in the window, so never more than `pixels`.
    int shown = 0;
};

// The city with its HUD, laid out for a window of the size.
struct WindowSize
{
    int width;
    int height;
};

class CityHudWindowTest : public MyCityForegroundLayerTest, public testing::WithParamInterface<WindowSize>
{
protected:
    int stageWidth() const override { return GetParam().width; }
    // The window's height varies here, so tests of this class flip y with stageHeight() and not
    // with kHeight.
    int stageHeight() const override { return GetParam().height; }

    // The HUD the city made for itself.
    MyCityForegroundLayer* enterCityHud()
    {
        MyCityMainLayer* city = enterCity();
        return city != nullptr ? dynamic_cast<MyCityForegroundLayer*>(city->getForegroundLayer()) : nullptr;
    }

    // The first sprite below the node drawn with the image.
    static CCSprite* spriteBelow(CCNode* node, const char* image)
    {
        // Sprites are matched by the cached texture they share; an image that was never loaded has
        // none, and the result is null.
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(image);
        for (CCSprite* sprite : nodesOf<CCSprite>(node)) {
            if (texture != nullptr && sprite->getTexture() == texture) return sprite;
        }
        return nullptr;
    }

    // The node's box in window pixels.
    static CCRect boxOf(CCNode* node)
    {
        const CCSize size = node->getContentSize();
        const CCPoint a = node->convertToWorldSpace(CCPointZero);
        const CCPoint b = node->convertToWorldSpace(CCPoint(size.width, size.height));
        // Both corners are converted and put in order, so a node drawn mirrored still gives a
        // positive size.
        return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    }

    // The theme's picture drawn in the box: each of its caption's pixels is looked up where it lands
    // in the window. Scaling blends a stroke's edges and drops or doubles a column here and there, so
    // it shows when a window pixel it covers, or one next to them, is near the caption's colour; one
    // off the window or under another piece does not.
    CaptionSeen captionOf(const std::string& image, const CCRect& box)
    {
        CaptionSeen seen;
        const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(image.c_str());
        CCImage picture;
        // The loop below reads four bytes per pixel, which holds only for a picture with alpha. An
        // unreadable one reports a failure and returns a count of 0.
        if (!picture.initWithImageFile(path.c_str(), CCImage::kFmtPng) || !picture.hasAlpha()) {
            ADD_FAILURE() << "cannot read " << path;
            return seen;
        }
        const int width = picture.getWidth();
        const int height = picture.getHeight();
        // Window pixels per pixel of the picture: one 64 wide in a box 96 wide gives 1.5.
        const float sx = box.size.width / width;
        const float sy = box.size.height / height;
        // The window is read once, row by row from the bottom, so pixel (px, py) is at py * width
        // + px.
        const std::vector<GLPixel> window = gl->readRegion(0, 0, stageWidth(), stageHeight());
        // Starts inside out, so that the first caption pixel sets all four edges. With none found
        // the box has a negative size, which is why the count is checked before the box is used.
        float left = box.getMaxX(), right = box.getMinX(), bottom = box.getMaxY(), top = box.getMinY();
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const unsigned char* art = picture.getData() + 4 * (row * width + column);
                if (!(GLPixel{art[0], art[1], art[2], art[3]} == kCaption)) continue;
                // Counted before the test against the window's edges, so a caption that is cut off
                // lowers the share shown.
                ++seen.pixels;
                // The picture's rows run down, the window's up.
                const float x = box.getMinX() + column * sx;
                // The lower edge of the pixel: row 0 reaches from the box's top down by sy.
                const float y = box.getMaxY() - (row + 1) * sy;
                left = std::min(left, x);
                right = std::max(right, x + sx);
                bottom = std::min(bottom, y);
                top = std::max(top, y + sy);
                bool shown = false;
                // The window pixels touched. At scale 1.5 in a box starting at 0, column 10 covers
                // 15 to 16.5, so x0 is 15 and x1 is 17.
                const int x0 = static_cast<int>(std::floor(x)), x1 = static_cast<int>(std::ceil(x + sx));
                const int y0 = static_cast<int>(std::floor(y)), y1 = static_cast<int>(std::ceil(y + sy));
                if (x0 < 0 || y0 < 0 || x1 > stageWidth() || y1 > stageHeight()) continue;
                // Searches one pixel further on each side but stays in the window, and stops at
                // the first match. For x0 = 15 and x1 = 17 the columns are 14 to 17.
                for (int py = std::max(0, y0 - 1); py < std::min(stageHeight(), y1 + 1) && !shown; ++py) {
                    for (int px = std::max(0, x0 - 1); px < std::min(stageWidth(), x1 + 1) && !shown; ++px) {
                        shown = window[static_cast<size_t>(py * stageWidth() + px)].near(kCaption, kCaptionTolerance);
                    }
                }
                if (shown) ++seen.shown;
            }
        }
        seen.box = CCRect(left, bottom, right - left, top - bottom);
        return seen;
    }
};

TEST_P(CityHudWindowTest, TheHudsCaptionsStayWholeAndClearOfTheWindowsEdges)
{
    MyCityForegroundLayer* hud = enterCityHud();
    ASSERT_NE(hud, nullptr);
    const std::vector<HeroSprite*> badges = nodesOf<HeroSprite>(hud);
    ASSERT_EQ(badges.size(), 1u);
    HeroSprite* badge = badges.front();
    // The badge needs its face: a HUD without the portrait is not the full one these checks are
    // meant for.
    ASSERT_NE(badge->getFace(), nullptr);
    struct Piece
    {
        const char* name;
        CCNode* node;
        std::string image;
    };
    const std::vector<Piece> pieces = {
        {"map button", spriteBelow(hud, "button_map.png"), "button_map.png"},
        {"chat button", spriteBelow(hud, "button_chat.png"), "button_chat.png"},
    };
    // Taken before the checks, so the picture exists even when one of them fails.
    writeScreenSnapshot("city-hud-" + std::to_string(stageWidth()) + "x" + std::to_string(stageHeight()));
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        ASSERT_NE(piece.node, nullptr);
        const CCRect picture = boxOf(piece.node);
        const CaptionSeen seen = captionOf(piece.image, picture);
        // Without caption pixels, the share below would hold for 0 of 0 and the box would mean
        // nothing. With 200 pixels, at least 180 must be seen.
        ASSERT_GT(seen.pixels, 0);
        // Whole: the window does not cut it and nothing covers it.
        EXPECT_GE(seen.shown, 0.9 * seen.pixels);
        // Letters of the theme's five-row font read from six window pixels up.
        EXPECT_GE(seen.box.size.height, 6);
        // Away from the window's edges by a sixteenth of the picture's height.
        const float margin = picture.size.height / 16;
        EXPECT_GE(seen.box.getMinX(), margin);
        EXPECT_GE(seen.box.getMinY(), margin);
        // For a picture 80 pixels high the margin is 5, so in a window 960 wide the caption may
        // reach 955.
        EXPECT_LE(seen.box.getMaxX(), stageWidth() - margin);
        EXPECT_LE(seen.box.getMaxY(), stageHeight() - margin);
    }
}

TEST_P(CityHudWindowTest, ALockedFeatureSaysSoReadablyForASecondThenFadesOverTheNext)
{
    MyCityForegroundLayer* hud = enterCityHud();
    ASSERT_NE(hud, nullptr);
    // The world map waits for a higher stronghold.
    ASSERT_NO_FATAL_FAILURE(lockTheMapUntilLevelThree());
    // Lowered after entering, because enterCity sets level 3; the tap has to go by the level as it
    // is now.
    setBuildingLevel(0, 1);
    CCNode* button = hud->getMapButton();
    const CCPoint centre =
        button->convertToWorldSpace(CCPoint(button->getContentSize().width / 2, button->getContentSize().height / 2));
    tap(centre.x, static_cast<float>(stageHeight()) - centre.y);
    tick();
    // The toast hangs on the running scene, not on the HUD or the city.
    auto* toast = dynamic_cast<ToastSprite*>(director->getRunningScene()->getChildByTag(ToastSprite::kTag));
    ASSERT_NE(toast, nullptr);
    const std::vector<MILabelTTF*> labels = nodesOf<MILabelTTF>(toast);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(std::string(labels.front()->getString()), FeatureUnlockCache::sharedFeatureUnlockCache()->getLockedText(3));

    // Most of a second on the city's clock, its townsfolk walking behind: fully shown, readable.
    for (int i = 0; i < 54; ++i) tick();
    writeScreenSnapshot("locked-toast-" + std::to_string(stageWidth()) + "x" + std::to_string(stageHeight()));
    // About 55 of the first second's 60 frames have passed, so the fade has not begun.
    EXPECT_EQ(labels.front()->getOpacity(), 255);
    // checkScreen lists what it finds wrong with the toast; nothing may be on the list.
    EXPECT_EQ(checkScreen("toast", toast), std::vector<std::string>{});
    // Like any other message, however long its text: gone two seconds after it came.
    for (int i = 0; i < 72; ++i) tick();
    // About 127 frames have passed, beyond the 120 of two seconds, so the fade is over.
    EXPECT_EQ(labels.front()->getOpacity(), 0);
}

// Both windows are 3 to 2, so the layout is the same at two scales, and the smaller one is the
// harder to read.
INSTANTIATE_TEST_SUITE_P(Windows, CityHudWindowTest,
                         testing::Values(WindowSize{960, 640}, WindowSize{720, 480}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             // Names each run by its size, such as 960x640; test names may hold
                             // only letters, digits and underscores.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
