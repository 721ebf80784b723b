/*
 * Exercises the popup on which a casino table is picked, with the test itself playing the server.
 * A test opens the popup, taps a table, the gift or the plus, compares the request taken by
 * nextFrame with the expected bytes, then feeds back an answer or a refusal and looks at labels,
 * toasts and open popups. Stakes come from lists in the game data, held and produced chips from
 * the shared Player, so a test changes those first and reads the labels afterwards. The last test
 * needs no popup and asks CasinoStakes for prices directly.
 */
#include <gtest/gtest.h>

#include "data/city/BuildingData.h"
#include "game/screens/casino/CasinoTestSupport.h"
#include "screens/casino/CasinoStakes.h"
#include "screens/city/hud/BuildingSprite.h"
#include "screens/city/hud/MyCityBackgroundLayer.h"
#include "screens/city/hud/MyCityMainLayer.h"
#include "screens/city/orders/OpenBuildingPopup.h"
#include "screens/main/ScreenSeams.h"
#include "screens/shop/PurchasePopupLayer.h"

namespace {

using casino::itemCount;
using casino::kChip;

class MyCityCasinoSelectMultiPopupLayerTest : public CasinoScreenTest
{
protected:
    // Searches the city's background layer and returns the first building sprite found there. A
    // miss is recorded as a failure but does not end the test, and null is what the caller then
    // gets.
    static BuildingSprite* firstBuildingOf(MyCityMainLayer* city)
    {
        BuildingSprite* sprite = findBelow<BuildingSprite>(city->getBackgroundLayer());
        EXPECT_NE(sprite, nullptr);
        return sprite;
    }

    // Takes the first text below each of the two table items as its stake. An item with no text at
    // all gives "?", which keeps it apart from an item whose label is there but empty.
    static std::vector<std::string> stakesShown(MyCityCasinoSelectMultiPopupLayer* choice)
    {
        std::vector<std::string> stakes;
        for (int i = 0; i < 2; ++i) {
            CCNode* item = tableItem(choice, i);
            std::vector<std::string> texts = textsBelow(item);
            stakes.push_back(texts.empty() ? "?" : texts.front());
        }
        return stakes;
    }
};

TEST_F(MyCityCasinoSelectMultiPopupLayerTest, TheCasinoBuildingOpensTwoTablesWithTheirStakesAndTheChipsHeld)
{
    giveItems(kChip, 37);
    MyCityCasinoSelectMultiPopupLayer* choice = openChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getTag(), 7300000);
    EXPECT_STREQ(choice->getHelpFileName(), "casino_select_multi.hlp");
    EXPECT_EQ(stakesShown(choice), (std::vector<std::string>{"1", "2"}));
    EXPECT_STREQ(choice->getHeldLabel()->getString(), "37");
    writeScreenSnapshot("casino_select_multi");

    // Chips bought elsewhere reach the count with the next refresh.
    giveItems(kChip, 40);
    screen->updateByData();
    EXPECT_STREQ(choice->getHeldLabel()->getString(), "40");
}

// Production is read from the shared Player, not pushed to the popup, so after a change the test
// lets 1.1 seconds run before it looks at the label.
TEST_F(MyCityCasinoSelectMultiPopupLayerTest, ProducedChipsLightTheGiftAndTurnTheCountRedAtCapacity)
{
    MyCityCasinoSelectMultiPopupLayer* choice = openChoice();
    ASSERT_NE(choice, nullptr);
    CCSprite* glow = choice->getGiftGlow();
    EXPECT_FALSE(glow->isVisible());
    EXPECT_STREQ(choice->getProducedLabel()->getString(), "0");

    // Sixty chips an hour: the first one after a minute.
    advance(60);
    runFor(1.1);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_STREQ(choice->getProducedLabel()->getString(), "1");
    const ccColor3B white{255, 255, 255};
    const ccColor3B red{255, 0, 0};
    // Green is the channel that tells the colours apart: red is 255 in both white and red, so a
    // check of red alone would pass for either.
    EXPECT_EQ(choice->getProducedLabel()->getColor().g, white.g);

    Player* player = Player::sharedPlayer();
    // Production starts anew from this moment. At one chip a minute the 1.1 seconds that follow
    // add nothing, so the 99 set here is still 99 when read, one below the 100 that turns the
    // label red.
    player->setCasinoChipTime(currentTimeMillis());
    player->setCasinoChips(99);
    runFor(1.1);
    EXPECT_STREQ(choice->getProducedLabel()->getString(), "99");
    EXPECT_EQ(choice->getProducedLabel()->getColor().g, white.g);
    player->setCasinoChips(100);
    runFor(1.1);
    EXPECT_STREQ(choice->getProducedLabel()->getString(), "100");
    EXPECT_EQ(choice->getProducedLabel()->getColor().r, red.r);
    EXPECT_EQ(choice->getProducedLabel()->getColor().g, red.g);
}

TEST_F(MyCityCasinoSelectMultiPopupLayerTest, TheGiftClaimsTheChipsAndShowsTheRewardsAndTheSpecialOffer)
{
    std::vector<std::string> offers;
    // Stands in for the offer popup: it notes the cost and the number of rewards as one string,
    // such as "50 1", and returns null so that no popup comes up over the choice.
    ScreenSeams::setPopup("SpecialRewardPopupLayer", [&](int32_t cost, CCObject* rewards) -> MIPopupLayer* {
        offers.push_back(std::to_string(cost) + " " +
                         std::to_string(static_cast<CCArray*>(rewards)->count()));
        return nullptr;
    });
    Player* player = Player::sharedPlayer();
    // Set before the popup opens, so the glow is expected at once, without time to refresh.
    player->setCasinoChips(12);
    MyCityCasinoSelectMultiPopupLayer* choice = openChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->getGiftGlow()->isVisible());

    // Nothing produced yet: the server refuses.
    tapOn(choice->getGiftGlow());
    LoopbackServer::Frame claim = nextFrame();
    EXPECT_EQ(claim.payload, expectedRequest(40056));
    // The same code 20013 that answers a start with too few chips leads to a plain toast here, and
    // no count of chips comes with it.
    refuse(claim, 20013);
    EXPECT_EQ(toastText(), text("no_casino_chip_produced"));

    // Two rewards, no notices, one special reward on offer at the building's gold price.
    const Wire gold = Wire().i32(1).i32(800000).i64(5);
    tapOn(choice->getGiftGlow());
    claim = nextFrame();
    // Emptied between the request and the answer, so that the counts below come from this answer
    // alone.
    log.clear();
    answer(claim, Wire().i32(2).add(gold).add(gold).i32(0).i32(1).add(gold));
    EXPECT_EQ(offers, std::vector<std::string>{"50 1"});
    EXPECT_EQ(logged("reward popup 2"), 1u);
    EXPECT_GE(logged("refresh"), 1u);
    runFor(1.1);
    // A claim takes the whole store: the 12 chips set above are gone and the glow goes out with
    // them.
    EXPECT_FALSE(choice->getGiftGlow()->isVisible());
    EXPECT_STREQ(choice->getProducedLabel()->getString(), "0");

    // Without a special offer only the rewards are shown.
    tapOn(choice->getGiftGlow());
    // The glow is hidden by now, yet a tap on its place still sends a claim, so its visibility
    // shows the state and does not block the request.
    answer(nextFrame(), Wire().i32(1).add(gold).i32(0).i32(0));
    EXPECT_EQ(offers.size(), 1u);
    EXPECT_EQ(logged("reward popup 1"), 1u);
}

TEST_F(MyCityCasinoSelectMultiPopupLayerTest, StartRefusalsKeepTheChoiceAndASuccessGivesWayToTheTable)
{
    MyCityCasinoSelectMultiPopupLayer* choice = openChoice();
    ASSERT_NE(choice, nullptr);

    tapOn(tableItem(choice, 1));
    LoopbackServer::Frame start = nextFrame();
    EXPECT_EQ(start.payload, expectedRequest(40051, Wire().i32(1)));
    refuse(start, 20025);
    EXPECT_EQ(toastText(), text("vip_casino_not_available"));
    EXPECT_EQ(popup<MyCityCasinoSelectMultiPopupLayer>(), choice);

    // Too few chips: the count the server sends, then the way to the chip shop.
    tapOn(tableItem(choice, 1));
    start = nextFrame();
    log.clear();
    // The refusal carries a count of 1, which replaces the one the client holds; the next line
    // reads it back from the Player.
    refuse(start, 20013, itemCount(kChip, 1));
    EXPECT_EQ(Player::sharedPlayer()->getItemCount(kChip), 1);
    EXPECT_GE(logged("refresh"), 1u);
    EXPECT_FALSE(boxTexts(BrennmarMainLayer::kOpenShopTag).empty());
    removeMessageBoxes(screen);

    // The server resumes an unfinished round: said so, and the table follows all the same.
    tapOn(tableItem(choice, 0));
    start = nextFrame();
    answer(start,
           itemCount(kChip, 20).add(casino::game(4, 0, casino::card(0, 3), {casino::card(1, 4), casino::card(2, 5)})).i32(0));
    EXPECT_EQ(toastText(), text("resume_unfinished_round"));
    // The choice closes and the table opens over some frames, so both are looked up after a pause.
    runFor(0.7);
    EXPECT_EQ(popup<MyCityCasinoSelectMultiPopupLayer>(), nullptr);
    EXPECT_NE(popup<MyCityCasinoPopupLayer>(), nullptr);
    // The 4 is the first value handed to casino::game above: the table plays the round the server
    // sent.
    EXPECT_EQ(Blackjack::sharedBlackjack()->getBet(), 4);
}

TEST_F(MyCityCasinoSelectMultiPopupLayerTest, StakesShowAsTheDataGivesThemAndEveryTableAsksTheServer)
{
    // Multipliers, the table tapped, what the stakes show: only a table past the list's end shows
    // none, and the server alone decides whether a round starts.
    const struct
    {
        const char* multipliers;
        int table;
        std::vector<std::string> stakes;
    } cases[] = {
        {"5", 1, {"5", ""}},   {"", 0, {"0", ""}},     {"0,2", 1, {"0", "2"}},
        {"0,2", 0, {"0", "2"}}, {"3,0", 1, {"3", "0"}},
    };
    // Take "5" with table 1: the list has one entry, so the second stake is blank, but the tap
    // still sends a request with table 1. The refusal keeps the popup open, and it is then closed
    // so that the next case opens its own with new lists.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.multipliers) + " table " + std::to_string(c.table));
        useCasinoLists(c.multipliers, "1,2,4");
        MyCityCasinoSelectMultiPopupLayer* choice = openChoice();
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(stakesShown(choice), c.stakes);
        tapOn(tableItem(choice, c.table));
        LoopbackServer::Frame start = nextFrame();
        EXPECT_EQ(start.payload, expectedRequest(40051, Wire().i32(c.table)));
        refuse(start, 20025);
        EXPECT_EQ(popup<MyCityCasinoSelectMultiPopupLayer>(), choice);
        choice->onCloseButton();
        untilLookedOver();
    }
}

TEST_F(MyCityCasinoSelectMultiPopupLayerTest, ThePlusOpensTheChipShopUnlessTheServedShopLacksIt)
{
    MyCityCasinoSelectMultiPopupLayer* choice = openChoice();
    ASSERT_NE(choice, nullptr);
    tapOn(plusOf(choice));
    untilLookedOver();
    PurchasePopupLayer* shop = popup<PurchasePopupLayer>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCurrentGroup(), Shop::sharedShop()->getShopGroup(4));
    // The shop lies over the choice, so it has to be gone before the plus can be tapped again.
    shop->onCloseButton();
    untilLookedOver();

    // The update server's shop.xml may come without the chip group: the "+" opens nothing.
    serveEmptyShop();
    tapOn(plusOf(choice));
    runFor(0.5);
    EXPECT_EQ(popup<PurchasePopupLayer>(), nullptr);
    EXPECT_EQ(popup<MyCityCasinoSelectMultiPopupLayer>(), choice);
}

TEST_F(MyCityCasinoSelectMultiPopupLayerTest, TheCityOpensTheCasinoByNameAndShowsAgainWhenItCloses)
{
    // Two buildings are read from bytes as the server would send them, id first and then level.
    // Number 6 is the one whose popup is opened below.
    for (const auto& [id, level] : {std::pair<int32_t, int32_t>{0, 5}, {6, 1}}) {
        auto* building = new BuildingData();
        MISocketBuffer* buffer = Wire().i32(id).i32(level).buffer();
        building->readFromBuffer(buffer);
        buffer->release();
        Player::sharedPlayer()->getBuildings()->addObject(building);
        // The array keeps its own reference, so the one from new is given up here.
        building->release();
    }
    MI::sharedMI()->replaceMainLayer(MyCityMainLayer::create(), nullptr);
    untilScreenEntered();
    untilLookedOver();
    auto* city = dynamic_cast<MyCityMainLayer*>(MIMainLayer::getCurrentMainLayer());
    ASSERT_NE(city, nullptr);
    openBuildingPopup(6, nullptr);
    untilLookedOver();
    MyCityCasinoSelectMultiPopupLayer* choice = popup<MyCityCasinoSelectMultiPopupLayer>();
    ASSERT_NE(choice, nullptr);
    // The city's buildings are hidden while the popup is up; the first sprite found stands for
    // them here and after the close.
    EXPECT_FALSE(firstBuildingOf(city)->isVisible());

    tapOn(closeButtonOf(choice));
    untilLookedOver();
    EXPECT_EQ(popup<MyCityCasinoSelectMultiPopupLayer>(), nullptr);
    EXPECT_TRUE(firstBuildingOf(city)->isVisible());
}

// The price is the cost at the number of wins, times the table's multiplier over the first
// table's. With "100,500" and "1,2,4", 2 wins at table 1 give 4 * 500 / 100 = 20, and at table 0
// just 4. The answer is -1 for wins or a table outside its list, and for a first multiplier of 0,
// which could not be divided by.
TEST(CasinoStakesTest, TheCheatPriceScalesByTheTableAndNeverReadsPastTheLists)
{
    SampleGameData data;
    ASSERT_FALSE(data.failed);
    std::string xml = SampleBundle::sampleFile("gamedata.xml");
    // Both edits start from the untouched sample, the second applied to the result of the first,
    // so no case inherits the lists of the one before it.
    auto useLists = [&](const char* multipliers, const char* costs) {
        std::string edited = XmlEdit::setAttribute(xml, "<gamedata", "blackjack_multipliers", multipliers);
        edited = XmlEdit::setAttribute(edited, "<gamedata", "blackjack_cheating_poker_cost", costs);
        data.bundle.download("gamedata.xml", edited);
        ASSERT_EQ(GameData::sharedGameData()->load(), 1);
    };
    const struct
    {
        const char* multipliers;
        const char* costs;
        int wins;
        int table;
        int price;
    } cases[] = {
        {"100,500", "1,2,4", 2, 1, 20},  {"100,500", "1,2,4", 2, 0, 4},   {"100,500", "1,2,4", 0, 1, 5},
        {"100,500", "1,2,4", 3, 0, -1},  {"100,500", "1,2,4", -1, 0, -1}, {"100,500", "1,2,4", 1, 2, -1},
        {"100,500", "1,2,4", 1, -1, -1}, {"0,500", "1,2,4", 1, 1, -1},    {"", "1,2,4", 0, 0, -1},
        {"100,500", "7", 1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.multipliers) + " / " + c.costs + " wins " + std::to_string(c.wins) +
                     " table " + std::to_string(c.table));
        useLists(c.multipliers, c.costs);
        EXPECT_EQ(CasinoStakes::cheatPrice(c.wins, c.table), c.price);
    }
}

}  // namespace
