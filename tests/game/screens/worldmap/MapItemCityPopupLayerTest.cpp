/*
 * Checks the popups that open on another player's city or camp, from the owner lines and the
 * cooldown to attack, scout, mail and the other buttons. Every test gets its popup from
 * openOwned(), which enters the map, taps the sprite and answers the owner query with the given
 * values. Tests with several cases close a city or camp popup that is still open at the end of a
 * round, because the next round enters the map again. Time moves by tick(), and the tests reckon
 * sixty ticks to a second. Scouting takes two steps, the button and then the prompt's OK, which
 * confirmScout() joins.
 */
#include <gtest/gtest.h>

#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "model/Player.h"
#include "screens/other/WonderTitlePopupLayer.h"
#include "screens/social/MailWritePopupLayer.h"
#include "screens/worldmap/MapItemCampPopupLayer.h"
#include "screens/worldmap/MapItemCityPopupLayer.h"

using namespace MapRecords;

namespace {

// Counts the seconds the screen it sits on passes down.
class SecondProbe : public MINode
{
public:
    void updateBySecond() override
    {
        ++seconds;
        MINode::updateBySecond();
    }
    int seconds = 0;
};

// Alice (id 7) owns the city at row 55, column 58 (level 4) and the camp at 59, 59 (value 77).
class MapItemOwnerPopupTest : public MapItemPopupTest
{
protected:
    // Taps Alice's city or camp and answers the owner query with her alliance, power and
    // remaining attack cooldown; the popup that opens.
    template <typename Popup>
    Popup* openOwned(int32_t row, int32_t column, const std::string& alliance = "Wolves", int64_t power = 12345,
                     int64_t cooldown = 0, bool captured = false, bool settleAfter = true)
    {
        enterMap(cells({city(57, 57, owner(42, "Me")), city(55, 58, owner(7, "Alice")),
                        camp(59, 59, owner(7, "Alice"))}));
        if (!settleAfter) {
            // Tapped just after the map's second has passed, so that the popup opens well before
            // the next one.
            auto* probe = new SecondProbe();
            // addChild() retains the probe and release() gives up the reference from new, so the
            // map alone keeps it alive. Removing it below frees it, and the pointer is dead from
            // then on.
            map->addChild(probe);
            probe->release();
            EXPECT_TRUE(eventually([&] {
                tick();
                return probe->seconds > 0;
            }));
            probe->removeFromParentAndCleanup(true);
        }
        // The query's index is the count taken before the tap: with 12 frames so far it is frame
        // 12, the thirteenth, there once 13 have arrived.
        const size_t before = server.frames().size();
        WorldMapItemSprite* sprite = spriteAt(row, column);
        EXPECT_NE(sprite, nullptr);
        if (sprite == nullptr) return nullptr;
        tapOn(sprite);
        waitForFrames(before + 1);
        // The last four values are the ones a test can choose: the captive flag, the alliance, the
        // power and the cooldown in milliseconds. 55 and 58 go out for the camp as well, whose
        // popup is still expected to show X:59 Y:59.
        const Wire summary = Wire()
                                 .i64(7)
                                 .i32(0)
                                 .str("Alice")
                                 .str("red")
                                 .i32(0)
                                 .i32(55)
                                 .i32(58)
                                 .i32(0)
                                 .i32(0)
                                 .i32(captured ? 1 : 0)
                                 .str(alliance)
                                 .i64(power)
                                 .i64(cooldown);
        answer(server.frames()[before], summary);
        if (settleAfter) settle();
        return shownPopup<Popup>();
    }

    // The scout request after confirming the prompt.
    LoopbackServer::Frame confirmScout(CCNode* popup)
    {
        // The prompt must be answered with 1001, its OK, before a request goes out, so the frame
        // awaited here follows the answer and not the button.
        const size_t before = server.frames().size();
        tapButton(popup, "recon_city");
        answerBox(1001, MapItemPlayerPopupLayer::kScoutPrompt);
        return frameAfter(before);
    }

    static std::string amountText(int64_t value) { return formatAmount(value)->getCString(); }
};

using MapItemCityPopupLayerTest = MapItemOwnerPopupTest;

TEST_F(MapItemCityPopupLayerTest, NamesTheOwnerWithAllianceAndPowerAndMarksACaptiveHero)
{
    // An empty alliance reads as the "none" text, and a captive hero adds its mark in brackets
    // behind the name.
    struct Case
    {
        std::string alliance;
        bool captured;
        std::string name;
        std::string allianceLine;
    };
    const Case cases[] = {
        {"Wolves", false, "Alice", text("alliance") + ":Wolves"},
        {"", true, "Alice(" + text("captured") + ")", text("alliance") + ":" + text("none")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = openOwned<MapItemCityPopupLayer>(55, 58, c.alliance, 12345, 0, c.captured);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getTag(), MapItemCityPopupLayer::kTag);
        EXPECT_TRUE(showsText(popup, c.name)) << testing::PrintToString(textsBelow(popup));
        // The city is at row 55, column 58: X is the column and Y the row.
        EXPECT_TRUE(showsText(popup, "X:58 Y:55"));
        EXPECT_TRUE(showsText(popup, c.allianceLine));
        EXPECT_TRUE(showsText(popup, text("power") + ":" + amountText(12345)));
        popup->onCloseButton();
        settle();
    }
}

TEST_F(MapItemCityPopupLayerTest, TheCooldownTextIsEmptyUntilTheNextSecondFillsIt)
{
    for (const bool camp : {false, true}) {
        SCOPED_TRACE(camp ? "camp" : "city");
        // Camp and city go through the same checks by way of their common base,
        // MapItemPlayerPopupLayer, which gives access to the cooldown label.
        MapItemPlayerPopupLayer* popup =
            camp ? static_cast<MapItemPlayerPopupLayer*>(
                       openOwned<MapItemCampPopupLayer>(59, 59, "Wolves", 1, 30000, false, false))
                 : openOwned<MapItemCityPopupLayer>(55, 58, "Wolves", 1, 30000, false, false);
        ASSERT_NE(popup, nullptr);
        MILabelTTF* cooldown = popup->getCooldownLabel();
        ASSERT_NE(cooldown, nullptr);
        // Nothing fills the text when the popup opens; the first update by second does.
        EXPECT_EQ(std::string(cooldown->getString()), "");
        // Ten ticks more than a second, so at least one second's update falls within them. Of
        // 30000 ms at most 30 seconds are left to show, which keeps the hours and minutes at 00:00
        // whatever the seconds are.
        for (int i = 0; i < 70; ++i) tick();
        const std::string filled = cooldown->getString();
        // rfind() from position 0 can only match at the very start, so this is a prefix test.
        EXPECT_EQ(filled.rfind(text("attack_player_cooldown") + " 00:00:", 0), 0u) << filled;
        EXPECT_TRUE(cooldown->isVisible());
        popup->onCloseButton();
        settle();
    }
}

TEST_F(MapItemCityPopupLayerTest, TheCooldownCountsDownEverySecondAndVanishesAtItsEnd)
{
    auto* popup = openOwned<MapItemCityPopupLayer>(55, 58, "Wolves", 1, 3000);
    ASSERT_NE(popup, nullptr);
    MILabelTTF* cooldown = popup->getCooldownLabel();
    ASSERT_NE(cooldown, nullptr);
    // The countdown starts from 3000 ms; one second on, the remainder is a single digit, hence the
    // 0 at the end of the prefix below, with the last digit left open.
    for (int i = 0; i < 60; ++i) tick();
    ASSERT_TRUE(cooldown->isVisible());
    // A copy, because the label is about to get a new text and getString() only points at the
    // current one.
    const std::string first = cooldown->getString();
    EXPECT_EQ(first.rfind(text("attack_player_cooldown") + " 00:00:0", 0), 0u) << first;
    for (int i = 0; i < 60; ++i) tick();
    EXPECT_TRUE(cooldown->isVisible());
    EXPECT_NE(cooldown->getString(), first);
    // Four seconds more make six in all, twice the 3 seconds given, so the end has surely passed.
    for (int i = 0; i < 4 * 60; ++i) tick();
    EXPECT_FALSE(cooldown->isVisible());

    // No cooldown at all: never shown.
    popup->onCloseButton();
    settle();
    popup = openOwned<MapItemCityPopupLayer>(55, 58);
    ASSERT_NE(popup, nullptr);
    for (int i = 0; i < 2 * 60; ++i) tick();
    EXPECT_FALSE(popup->getCooldownLabel()->isVisible());
}

TEST_F(MapItemCityPopupLayerTest, AttackRalliesWithAnAllianceAndAHallOfWarElseMarchesDirectly)
{
    // Alliance 5 with a hall at level 1 opens the rally choice. Taking away one of the two, by
    // alliance -1 or level 0, leaves the direct attack.
    struct Case
    {
        int64_t allianceId;
        int32_t hallLevel;
        std::string opens;
    };
    const Case cases[] = {
        {5, 1, "RallyOptionPopupLayer 2 55,58"},
        {-1, 1, "AttackPreparePopupLayer 2 55,58"},
        {5, 0, "AttackPreparePopupLayer 2 55,58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opens + " alliance " + std::to_string(c.allianceId));
        Player::sharedPlayer()->setAllianceId(c.allianceId);
        setBuildingLevel(MapItemCityPopupLayer::kHallOfWar, c.hallLevel);
        auto* popup = openOwned<MapItemCityPopupLayer>(55, 58);
        ASSERT_NE(popup, nullptr);
        tapButton(popup, "attack_city");
        settle();
        // The attack takes the popup's place.
        EXPECT_EQ(shownPopup<MapItemCityPopupLayer>(), nullptr);
        // The expected text gives the popup's name, a number and the row and column, so it also
        // proves that the attack aims at the tapped city.
        EXPECT_EQ(shownOnTop(), c.opens);
    }
}

TEST_F(MapItemCityPopupLayerTest, ALockedHostileFeatureNamesItsConditionForAttackAndScout)
{
    // Hostile actions open with the stronghold at 6 here.
    data->bundle.download(
        "feature_unlock.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<feature_unlock share_stronghold_level=\"99\" "
        "rate_stronghold_level=\"99\" bind_account_stronghold_level=\"99\">\n"
        "  <feature_unlock_level building_id=\"0\" level=\"12\">\n"
        "    <feature_unlock image=\"h.png\" name=\"War\" feature=\"hostile_player\"/>\n"
        "  </feature_unlock_level>\n"
        "</feature_unlock>\n");
    // The cache must have read the download, which puts hostile_player at level 12 of building 0,
    // before the buttons are tried.
    ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 1);
    auto* popup = openOwned<MapItemCityPopupLayer>(55, 58);
    ASSERT_NE(popup, nullptr);
    for (const char* button : {"attack_city", "recon_city"}) {
        SCOPED_TRACE(button);
        tapButton(popup, button);
        EXPECT_NE(toastText().find("Requires"), std::string::npos) << toastText();
        // No scout prompt may come either: the lock stops the tap before the question, not after
        // it.
        EXPECT_TRUE(boxTexts(MapItemPlayerPopupLayer::kScoutPrompt).empty());
    }
    EXPECT_EQ(shownOnTop(), "");
    EXPECT_EQ(shownPopup<MapItemCityPopupLayer>(), popup);
}

TEST_F(MapItemCityPopupLayerTest, ScoutAsksWithCostOreAndChanceThenSendsTheCellAndOwner)
{
    struct Case
    {
        const char* what;
        int32_t row;
        int32_t column;
        int32_t level;  // the city's level, or the camp's value
    };
    const Case cases[] = {{"city", 55, 58, 4}, {"camp", 59, 59, 77}};
    TroopCache* troops = TroopCache::sharedTroopCache();
    Player* me = Player::sharedPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCNode* popup = c.row == 55 ? static_cast<CCNode*>(openOwned<MapItemCityPopupLayer>(c.row, c.column))
                                    : static_cast<CCNode*>(openOwned<MapItemCampPopupLayer>(c.row, c.column));
        ASSERT_NE(popup, nullptr);
        tapButton(popup, "recon_city");
        // The expected prompt is worked out from the same cache, with 4 for the city and 77 for
        // the camp. getScoutChance() counts in tenths, so 855 would go in as 85.5.
        const std::string prompt = safeFormat(text("city_scout_prompt").c_str(),
                                              amountText(troops->getScoutCost(c.level, *me)).c_str(),
                                              amountText(me->getOre()).c_str(),
                                              troops->getScoutChance(c.level, *me) / 10.0);
        EXPECT_TRUE(boxShows(MapItemPlayerPopupLayer::kScoutPrompt, prompt))
            << prompt << " " << testing::PrintToString(boxTexts(MapItemPlayerPopupLayer::kScoutPrompt));
        size_t before = server.frames().size();
        // Only OK is the popup's answer; a cancel goes on as any other result.
        EXPECT_FALSE(dynamic_cast<MILayer*>(popup)->handleMessageResult(1002, MapItemPlayerPopupLayer::kScoutPrompt, nullptr));
        answerBox(1002, MapItemPlayerPopupLayer::kScoutPrompt);
        for (int i = 0; i < 3; ++i) pumpOnce();
        EXPECT_TRUE(codesAfter(before).empty());
        const LoopbackServer::Frame request = confirmScout(popup);
        EXPECT_EQ(request.payload, Wire().i32(40608).i32(c.row).i32(c.column).i64(7).bytes());
        // The error keeps the popup open, where a success would close it, so it can be closed by
        // hand here.
        fail(request, 20004);
        static_cast<BrennmarPopupLayer*>(popup)->onCloseButton();
        settle();
    }
}

TEST_F(MapItemCityPopupLayerTest, ScoutRepliesCloseOrExplain)
{
    // Success closes the popup and each of the three errors leaves it open. A camp's success has a
    // toast and a city's has none, which is why both are listed.
    struct Case
    {
        bool camp;
        int32_t error;       // 0 for success
        std::string toast;   // a text key; empty for none
        bool closes;
    };
    const Case cases[] = {
        {false, 0, "", true},
        {true, 0, "scout_is_sent", true},
        {false, 20009, "map_player_not_exist_title", false},
        {true, 20011, "troop_march_size_reach_max", false},
        {false, 20004, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.camp ? "camp " : "city ") + std::to_string(c.error));
        BrennmarPopupLayer* popup = c.camp ? static_cast<BrennmarPopupLayer*>(openOwned<MapItemCampPopupLayer>(59, 59))
                                           : static_cast<BrennmarPopupLayer*>(openOwned<MapItemCityPopupLayer>(55, 58));
        ASSERT_NE(popup, nullptr);
        const LoopbackServer::Frame request = confirmScout(popup);
        if (c.error == 0) {
            // A success carries the new march, so the reply has to hold one aimed at the scouted
            // cell.
            March scout;
            scout.kind = 3;
            scout.targetRow = c.camp ? 59 : 55;
            scout.targetColumn = c.camp ? 59 : 58;
            answer(request, Wire().i32(800003).i64(100).i32(800003).i64(100).add(march(scout)));
        } else {
            fail(request, c.error);
        }
        EXPECT_EQ(toastText(), c.toast.empty() ? std::string() : text(c.toast.c_str()));
        settle();
        // Asked of the screen and not of the pointer, which may no longer be valid once the popup
        // has closed; it is used again only when the popup is open.
        const bool open = c.camp ? shownPopup<MapItemCampPopupLayer>() != nullptr
                                 : shownPopup<MapItemCityPopupLayer>() != nullptr;
        EXPECT_EQ(open, !c.closes);
        if (open) {
            popup->onCloseButton();
            settle();
        }
    }
}

TEST_F(MapItemCityPopupLayerTest, NotEnoughOreForTheScoutOffersTheShop)
{
    auto* popup = openOwned<MapItemCityPopupLayer>(55, 58);
    ASSERT_NE(popup, nullptr);
    // Unlike the other scout errors here, this one carries a value of its own, 5.
    fail(confirmScout(popup), 20013, Wire().i64(5));
    EXPECT_TRUE(!toastText().empty() || countMessageBoxes(map) > 0);
    EXPECT_EQ(shownPopup<MapItemCityPopupLayer>(), popup);
}

TEST_F(MapItemCityPopupLayerTest, SocialButtonsSendOrOpenWhatTheyName)
{
    auto* popup = openOwned<MapItemCityPopupLayer>(55, 58);
    ASSERT_NE(popup, nullptr);
    // A friend request for the owner, and its success.
    size_t before = server.frames().size();
    tapButton(popup, "add_contact");
    LoopbackServer::Frame request = frameAfter(before);
    EXPECT_EQ(request.payload, Wire().i32(40151).i64(7).i32(1).bytes());
    answer(request);
    EXPECT_EQ(toastText(), text("add_success"));
    EXPECT_EQ(shownPopup<MapItemCityPopupLayer>(), popup);

    // The owner's titles: the list opens while the city popup waits hidden, and comes back.
    before = server.frames().size();
    tapButton(popup, "player_title");
    request = frameAfter(before);
    EXPECT_EQ(request.code, 40517);
    // A count of 0 gives an empty title list; the array must still exist, as a null one would stop
    // the test further down.
    answer(request, Wire().i32(0));
    settle();
    auto* titles = shownPopup<WonderTitlePopupLayer>();
    ASSERT_NE(titles, nullptr);
    ASSERT_NE(titles->getTitles(), nullptr);
    EXPECT_EQ(titles->getTitles()->count(), 0u);
    ASSERT_NE(titles->getTargetPlayer(), nullptr);
    EXPECT_EQ(titles->getTargetPlayer()->getPlayerId(), 7);
    EXPECT_FALSE(popup->isVisible());
    titles->onCloseButton();
    settle();
    EXPECT_EQ(shownPopup<WonderTitlePopupLayer>(), nullptr);
    EXPECT_EQ(shownPopup<MapItemCityPopupLayer>(), popup);
    EXPECT_TRUE(popup->isVisible());

    // Mail replaces the popup with the composer addressed to the owner.
    tapButton(popup, "mail");
    settle();
    auto* composer = shownPopup<MailWritePopupLayer>();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->getMode(), 0);
    ASSERT_NE(composer->getRecipient(), nullptr);
    EXPECT_EQ(composer->getRecipient()->getPlayerId(), 7);
    EXPECT_TRUE(showsText(composer, "Alice")) << testing::PrintToString(textsBelow(composer));
    EXPECT_EQ(shownPopup<MapItemCityPopupLayer>(), nullptr);
}

TEST_F(MapItemCityPopupLayerTest, CampOpensBookmarkAndAttackOnTopAndClosesOnTheAttack)
{
    auto* popup = openOwned<MapItemCampPopupLayer>(59, 59);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(showsText(popup, "Alice"));
    EXPECT_TRUE(showsText(popup, "X:59 Y:59"));
    EXPECT_EQ(opensOnTop(popup, "save"), "MapItemSavePopupLayer 0 59,59");
    EXPECT_EQ(opensOnTop(popup, "attack_camp"), "AttackPreparePopupLayer 4 59,59");
    // Both opened above the camp popup, which is still the one shown, whereas the city's attack
    // takes the popup's place.
    EXPECT_EQ(shownPopup<MapItemCampPopupLayer>(), popup);
}

}  // namespace
