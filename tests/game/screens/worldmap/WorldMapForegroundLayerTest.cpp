#include <gtest/gtest.h>

#include <optional>

#include "framework/MIUtils.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIEditBox.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "screens/city/hud/MyCityMainLayer.h"
#include "screens/other/BuffPopupLayer.h"
#include "screens/worldmap/ArmyListPopupLayer.h"
#include "screens/worldmap/CoordSearchPopupLayer.h"
#include "screens/worldmap/WorldMapForegroundLayer.h"
#include "screens/worldmap/WorldMapFullScreenForegroundLayer.h"

using namespace MapRecords;

namespace {

class WorldMapForegroundLayerTest : public MapItemPopupTest
{
protected:
    WorldMapForegroundLayer* hud() const { return map->getForegroundLayer(); }

    void tapButtonAndSettle(CCNode* button)
    {
        ASSERT_NE(button, nullptr);
        tapOn(button);
        settle();
    }

    // Searches for the typed X and Y through the popup's own boxes and OK button.
    void search(const char* x, const char* y)
    {
        tapButtonAndSettle(hud()->getMapButton(1));
        auto* popup = shownPopup<CoordSearchPopupLayer>();
        ASSERT_NE(popup, nullptr);
        popup->getXBox()->setText(x);
        popup->getYBox()->setText(y);
        const size_t before = server.frames().size();
        tapButton(popup, "ok");
        settle();
        pumpAndAnswerQueries(before);
    }

    // Answers the map queries sent after `before` frames with an empty window, once the pump has
    // run a few times.
    void pumpAndAnswerQueries(size_t before)
    {
        for (int i = 0; i < 3; ++i) pumpOnce();
        answerQueries(before);
    }
};

// The label keeps its font, the language's global scale included, whatever the place it shows.
// The map buttons, the chat strip, the main quest, the coordinate, the row to the city and the side
// buttons, made in that order (a button counts as its menu).
TEST_F(WorldMapForegroundLayerTest, ItsPiecesAreMadeInTheirOrderFromTheMapButtonsToTheArmy)
{
    enterMap(cells({}));
    // A second one, read before its first frame: drawing forgets the order of arrival.
    WorldMapForegroundLayer* layer = WorldMapForegroundLayer::create(map);
    ASSERT_NE(layer, nullptr);
    const std::vector<CCNode*> pieces = {layer->getMapButton(3),       layer->getChatStrip(),
                                         layer->getMainQuest(),        layer->getCoordinateLabel(),
                                         layer->getCityButton(),       layer->getBoostsButton(),
                                         layer->getPendingOrdersButton(), layer->getAllyHelpButton(),
                                         layer->getArmyButton(),       layer->getArmyCounter()};
    std::vector<unsigned int> order;
    for (CCNode* piece : pieces) {
        ASSERT_NE(piece, nullptr);
        while (piece->getParent() != layer) piece = piece->getParent();
        order.push_back(piece->getOrderOfArrival());
    }
    for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1], order[i]) << "piece " << i;
    // The map buttons' menu has no z-order of its own.
    EXPECT_EQ(layer->getMapButton(0)->getParent()->getZOrder(), 0);
    layer->removeFromParentAndCleanup(true);
}

TEST_F(WorldMapForegroundLayerTest, TheCoordinateLabelShowsTheColumnFirst)
{
    // A language other than Chinese scales every label's font; the scale is left as found.
    struct FontScale
    {
        float saved = g_globalFontScale;
        FontScale() { g_globalFontScale = 0.75f; }
        ~FontScale() { g_globalFontScale = saved; }
    } scale;
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    map->moveTo(300, 400);
    settle();
    MILabelTTF* label = hud()->getCoordinateLabel();
    EXPECT_EQ(label->getString(), text("coord") + "(400,300)");
    EXPECT_EQ(map->getShownCenterRow(), 300);
    EXPECT_EQ(map->getShownCenterColumn(), 400);
    const float font = 0.04f * hud()->getContentSize().height * 0.75f;
    EXPECT_FLOAT_EQ(label->getFontSize(), font);
    // A place far out in a long text: still the same font, nothing shrinks it.
    hud()->setCenterCoordinate(1234567, 7654321);
    EXPECT_EQ(label->getString(), text("coord") + "(1234567,7654321)");
    EXPECT_FLOAT_EQ(label->getFontSize(), font);
    hud()->setCenterCoordinate(400, 300);
}

TEST_F(WorldMapForegroundLayerTest, FullScreenLeavesOnlyTheRestoreButtonAndRestoreBringsTheHudBack)
{
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    WorldMapFullScreenForegroundLayer* full = map->getFullScreenForegroundLayer();
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(hud()->isVisible());
    EXPECT_FALSE(full->isVisible());
    tapButtonAndSettle(hud()->getMapButton(0));
    EXPECT_FALSE(hud()->isVisible());
    EXPECT_TRUE(full->isVisible());
    tapButtonAndSettle(full->getRestoreButton());
    EXPECT_TRUE(hud()->isVisible());
    EXPECT_FALSE(full->isVisible());
    // Another button than OK is no switch.
    map->handleMessageResult(1002, WorldMapMainLayer::kFullScreenTag, nullptr);
    EXPECT_TRUE(hud()->isVisible());
}

TEST_F(WorldMapForegroundLayerTest, EachBoxIsReadForTheDecimalNumberItStartsWith)
{
    struct Case
    {
        const char* text;
        std::optional<int32_t> value;
    };
    // Whatever follows the number is ignored; only a text without a leading number, or one past
    // int32, reads nothing.
    const Case cases[] = {
        {"120", 120},         {" 7 ", 7},          {"-3", -3},           {"0x10", 0},
        {"12abc", 12},        {"12#", 12},         {"1 2", 1},           {"1.5", 1},
        {"+5", 5},            {"-2147483648", INT32_MIN},                {"", std::nullopt},
        {"   ", std::nullopt}, {"#12", std::nullopt}, {"-", std::nullopt}, {"- 5", std::nullopt},
        {"2147483648", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CoordSearchPopupLayer::parseCoordinate(c.text), c.value);
    }
    EXPECT_EQ(CoordSearchPopupLayer::parseCoordinate(nullptr), std::nullopt);
}

TEST_F(WorldMapForegroundLayerTest, SearchJumpsToTheTypedPlaceClampedToTheWorldAndIgnoresBoxesWithoutANumber)
{
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    // The boxes start at the player's city.
    tapButtonAndSettle(hud()->getMapButton(1));
    auto* popup = shownPopup<CoordSearchPopupLayer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_STREQ(popup->getXBox()->getText(), "57");
    EXPECT_STREQ(popup->getYBox()->getText(), "57");
    tapButton(popup, "back");
    settle();

    search("400", "300");
    EXPECT_EQ(shownPopup<CoordSearchPopupLayer>(), nullptr);
    EXPECT_EQ(map->getShownCenterColumn(), 400);
    EXPECT_EQ(map->getShownCenterRow(), 300);

    // Each box's leading number counts; what follows it is ignored.
    search("123#", "234 north");
    EXPECT_EQ(shownPopup<CoordSearchPopupLayer>(), nullptr);
    EXPECT_EQ(map->getShownCenterColumn(), 123);
    EXPECT_EQ(map->getShownCenterRow(), 234);
    search("400", "300");

    // Nothing happens and the popup stays for a box that starts with no number.
    for (const auto& [x, y] : {std::pair<const char*, const char*>{"", "300"}, {"abc12", "5"}, {"9", "99999999999"}}) {
        SCOPED_TRACE(std::string(x) + "," + y);
        search(x, y);
        EXPECT_NE(shownPopup<CoordSearchPopupLayer>(), nullptr);
        EXPECT_EQ(map->getShownCenterColumn(), 400);
        shownPopup<CoordSearchPopupLayer>()->onCloseButton();
        settle();
    }

    // Beyond the world: the nearest cells inside it, with the window there.
    search("-50", "5000");
    EXPECT_EQ(shownPopup<CoordSearchPopupLayer>(), nullptr);
    EXPECT_EQ(mapWindow()->getViewRow(), mapWindow()->getAlignedOriginRow(994));
    EXPECT_EQ(mapWindow()->getViewColumn(), 0);
    EXPECT_GE(map->getShownCenterRow(), 0);
    EXPECT_LT(map->getShownCenterRow(), 995);
    EXPECT_GE(map->getShownCenterColumn(), 0);
    EXPECT_LT(map->getShownCenterColumn(), 995);
}

TEST_F(WorldMapForegroundLayerTest, ButtonsGoHomeToTheCityAndOpenWhatTheyName)
{
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    size_t before = server.frames().size();
    map->moveTo(300, 400);
    settle();
    pumpAndAnswerQueries(before);
    before = server.frames().size();
    tapButtonAndSettle(hud()->getMapButton(2));
    pumpAndAnswerQueries(before);
    EXPECT_EQ(map->getShownCenterRow(), 57);
    EXPECT_EQ(map->getShownCenterColumn(), 57);
    tapButtonAndSettle(hud()->getBoostsButton());
    auto* boosts = shownPopup<BuffPopupLayer>();
    ASSERT_NE(boosts, nullptr);
    boosts->onCloseButton();
    settle();

    // The alliance-help query refused for want of an alliance says the player is in none any
    // more, whether or not the client thought he had one; either way he now has none.
    for (int64_t allianceId : {int64_t{4}, int64_t{-1}}) {
        SCOPED_TRACE(allianceId);
        Player::sharedPlayer()->setAllianceId(allianceId);
        before = server.frames().size();
        tapButtonAndSettle(hud()->getAllyHelpButton());
        const LoopbackServer::Frame request = frameAfter(before);
        EXPECT_EQ(request.code, 40510);
        fail(request, 20025);
        EXPECT_EQ(toastText(), text("no_longer_in_alliance"));
        EXPECT_EQ(Player::sharedPlayer()->getAllianceId(), -1);
    }

    // The city button leaves the map for the city.
    tapButtonAndSettle(hud()->getCityButton());
    EXPECT_NE(dynamic_cast<MyCityMainLayer*>(MIMainLayer::getCurrentMainLayer()), nullptr);
    // The map has left the stage with its screen.
    map = nullptr;
}

TEST_F(WorldMapForegroundLayerTest, BadgesCountOrdersHelpAndArmiesAndTheLairHintCirclesAHiddenArmyButton)
{
    Player* player = Player::sharedPlayer();
    addOrder(0, 1, 10000, 20000, 1, 2);
    addOrder(1, 2, 10000, 20000, 1, 2);
    player->setAllianceHelpCount(3);
    player->setArmyBadgeCount(0);
    player->setLairBadgeCount(1);
    enterMap(cells({city(57, 57, owner(42, "Me"))}));
    EXPECT_EQ(textsBelow(hud()->getPendingOrdersCounter()), std::vector<std::string>{"2"});
    EXPECT_EQ(textsBelow(hud()->getAllyHelpCounter()), std::vector<std::string>{"3"});
    EXPECT_FALSE(hud()->getArmyButton()->isVisible());
    EXPECT_NE(hud()->getArmyGlow(), nullptr);

    player->setArmyBadgeCount(2);
    player->setLairBadgeCount(0);
    hud()->updateByData();
    EXPECT_TRUE(hud()->getArmyButton()->isVisible());
    EXPECT_EQ(textsBelow(hud()->getArmyCounter()), std::vector<std::string>{"2"});
    EXPECT_EQ(hud()->getArmyGlow(), nullptr);
    // The map's army button opens the list of the map (city flag 0), which asks for the armies.
    const size_t before = server.frames().size();
    tapOn(hud()->getArmyButton());
    const LoopbackServer::Frame query = frameAfter(before);
    EXPECT_EQ(query.payload, Wire().i32(40651).i32(0).bytes());
    answer(query, Wire().i32(0).i32(0).i32(0));
    settle();
    auto* armies = shownPopup<ArmyListPopupLayer>();
    ASSERT_NE(armies, nullptr);
    EXPECT_EQ(armies->getCityFlag(), 0);
}

}  // namespace
