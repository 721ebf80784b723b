#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/linux/FirstHourRoad.h"

namespace app_process {

namespace {

using std::chrono::seconds;

// The rewards of the storage house's level 2 and the stronghold's level 3, the silver the forge asks
// for among them.
const std::vector<Step> kLevelThreeQuests = {
    {"quests", {146, 582}, 6300000, "QuestListPopupLayer"},
    {"a level 3 reward", {695, 178}, -1, "RewardPopupLayer"},
    {"the level 3 reward taken", {480, 457}, 6300000, "QuestListPopupLayer"},
    {"the next level 3 reward", {695, 178}, -1, "RewardPopupLayer"},
    {"the next level 3 reward taken", {480, 457}, 6300000, "QuestListPopupLayer"},
    {"quests closed", {797, 44}, kCity, kCityScreen},
};

// A sword forged from the weapon shards a new player holds, and offered to the hero, who is below
// its level yet: the server refuses it, and a toast says so.
const std::vector<Step> kForge = {
    {"forge", {731, 582}, 2900000, "GearForgePopupLayer"},
};
// The weapon shards picked in the list, then forged.
constexpr Place kWeaponShards{427, 165};
constexpr Place kForgeButton{256, 553};
const std::vector<Step> kForged = {
    {"the forged gear seen", {480, 443}, 2900000, "GearForgePopupLayer"},
    {"forge closed", {800, 43}, kCity, kCityScreen},
    {"gear", {634, 582}, 2300000, "GearPopupLayer"},
    {"the sword", {217, 168}, 2400000, "GearDetailPopupLayer"},
};
constexpr Place kEquip{536, 549};
const std::vector<Step> kEquipped = {
    {"the sword closed", {922, 43}, 2300000, "GearPopupLayer"},
    {"gear closed", {797, 44}, kCity, kCityScreen},
};

// The hero's first skill point spent on the first skill of the tree.
const std::vector<Step> kSkills = {
    {"hero", {60, 55}, 2500000, "PlayerPopupLayer"},
    {"his skills", {875, 470}, 2500000, "PlayerPopupLayer"},
    {"the first skill", {298, 193}, -1, "HeroSkillDetailPopupLayer"},
};
constexpr Place kLevelUpSkill{480, 432};
const std::vector<Step> kSkillLearned = {
    {"the skill closed", {749, 171}, 2500000, "PlayerPopupLayer"},
    {"hero closed", {797, 44}, kCity, kCityScreen},
};

// The events: the monthly card's claim refused, for nobody bought it, then the welcome gift's note
// read. The refusal's answer lists the events without the notes, so the note is read from the list
// opened again.
const std::vector<Step> kEvents = {
    {"events", {44, 410}, 6700000, "EventListPopupLayer"},
};
// The card, not claimable, is listed after the note: its row is the second, tapped away from its
// go-to button, which would open the purchase.
constexpr Place kClaimCard{400, 294};
const std::vector<Step> kEventsSeen = {
    {"events closed", {797, 44}, kCity, kCityScreen},
    {"events again", {44, 410}, 6700000, "EventListPopupLayer"},
    {"the welcome gift's note", {678, 203}, -1, "HelpPopupLayer"},
    {"the note closed", {821, 44}, 6700000, "EventListPopupLayer"},
    {"events closed again", {797, 44}, kCity, kCityScreen},
};

// Militia trained into swordsmen: the barracks opens on its militia. The food and silver they ask
// for are bought with gold from the swordsman's page, each crate bought and used at once.
constexpr Place kBarracks{537, 190};
constexpr Place kTroopsTab{877, 456};
constexpr Place kSwordsman{283, 280};
constexpr Place kTrainButton{232, 534};
constexpr Place kBuyAndUseCrate{702, 195};
const Step kFoodCrates{"food for sale", {333, 200}, 500000, "PurchasePopupLayer"};
const Step kSilverCrates{"silver for sale", {640, 200}, 500000, "PurchasePopupLayer"};
const Step kShopClosed{"the shop closed", {800, 43}, 7500000, "TroopTrainPopupLayer"};
const std::vector<Step> kBarracksClosed = {
    {"the swordsman closed", {845, 103}, 4300000, "MyCityBarrackPopupLayer"},
    {"barracks closed", {825, 103}, kCity, kCityScreen},
};
// The prompt that training more than the farms feed brings up, and its "OK".
constexpr int kUpkeepPrompt = 4300102;
constexpr Place kUpkeepOk{393, 416};

// The campaign's first level, fought twice from its chapter.
const std::vector<Step> kCampaign = {
    {"campaign", {244, 589}, 2600000, "CampaignMainLayer"},
    {"its first chapter", {288, 384}, 2700000, "CampaignDetailPopupLayer"},
};
const Step kPrepare{"an attack prepared", {759, 552}, 2800000, "AttackPreparePopupLayer"};
constexpr Place kLaunch{753, 565};
constexpr Place kMarchMax{602, 565};
// After the defeat, the campaign map opens the chapter again by itself.
const Step kDefeatLeft{"the defeat left", {922, 37}, 2700000, "CampaignDetailPopupLayer"};
const Step kVictoryLeft{"the victory left", {480, 463}, 2700000, "CampaignDetailPopupLayer"};
const Step kChapterClosed{"the chapter closed", {865, 62}, 2600000, "CampaignMainLayer"};
// The hero's level-up over the victory, closed by a tap away from the victory's buttons.
constexpr int kHeroLevelUp = 6200000;
constexpr Place kHeroLevelUpClose{480, 80};

// The fight's floor: six columns of five cells. The fourth row is tapped low in its cells, below
// the buttons of the message box that a stair brings up, whose "OK" is pressed on purpose.
constexpr int kColumns[] = {83, 205, 327, 449, 571, 693};
constexpr int kRows[] = {75, 197, 319, 452, 563};
constexpr Place kPromptOk{393, 416};
constexpr int kCombat = 8000000;

// The daily check-in, which greets the player back in the city until it is claimed.
constexpr Place kTodaysReward{204, 204};
const std::vector<Step> kCheckInClaimed = {
    {"the check-in's reward taken", {480, 457}, 2100000, "DailyRewardPopupLayer"},
    {"the check-in closed", {845, 43}, kCity, kCityScreen},
};

// Taps the floor's cells, row by row and then back, until the fight is over: each tap opens a
// tile, strikes an enemy or takes a stair. The prompt a stair brings up is answered "OK".
bool playFloors(AppRoad& road, Process& client, size_t from, const std::function<bool()>& over,
                std::chrono::seconds timeout)
{
    const std::string shownLine = "Engine: popup shown: ";
    const std::string prompt = shownLine + "100000";
    const std::string window = road.windowOf(client);
    if (window.empty()) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    size_t answered = from;
    for (bool forth = true; std::chrono::steady_clock::now() < deadline; forth = !forth) {
        for (int i = 0; i < 30; ++i) {
            const int cell = forth ? i : 29 - i;
            road.clickAt(window, kColumns[cell % 6], kRows[cell / 6]);
            client.poll(std::chrono::milliseconds(100));
            if (over()) return true;
            const size_t shown = client.out.find(prompt, answered);
            if (shown == std::string::npos) continue;
            const size_t end = client.out.find('\n', shown);
            if (end == std::string::npos) continue;
            const int tag = std::stoi(client.out.substr(shown + shownLine.size(), end - shown - shownLine.size()));
            answered = end;
            if (!road.pressUntilLogged(client, {kPromptOk}, AppRoad::popupClosed(tag), kPatience,
                                       std::chrono::seconds(5), shown))
                return false;
        }
    }
    return over();
}

// The barracks and its swordsman's training page, reached from the troops' tab.
void openSwordsman(AppRoad& road, Process& client)
{
    const size_t from = client.out.size();
    ASSERT_TRUE(road.pressUntilLogged(client, {kBarracks}, FirstHourRoad::checked(4300000, "MyCityBarrackPopupLayer"),
                                      kPatience, seconds(15), from))
        << client.out.substr(from);
    ASSERT_TRUE(road.pressUntilLogged(client, {kTroopsTab, kSwordsman},
                                      FirstHourRoad::checked(7500000, "TroopTrainPopupLayer"), kPatience,
                                      seconds(5), from))
        << client.out.substr(from);
}

// Presses "train" until the server is asked to, answering "OK" to the upkeep prompt if it comes.
bool train(AppRoad& road, Process& client)
{
    const size_t from = client.out.size();
    const size_t before = road.serverRequests(40512);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (client.out.find(AppRoad::popupShown(kUpkeepPrompt), from) != std::string::npos)
            return road.pressUntilRequested(client, kUpkeepOk, 40512, kPatience);
        if (!road.click(client, kTrainButton.first, kTrainButton.second)) return false;
        for (int i = 0; i < 50 && road.serverRequests(40512) == before; ++i) {
            client.poll(std::chrono::milliseconds(100));
            if (client.out.find(AppRoad::popupShown(kUpkeepPrompt), from) != std::string::npos) break;
        }
        if (road.serverRequests(40512) > before) return true;
    }
    return false;
}

}  // namespace

void FirstHourRoad::playCampaignAndHero(Process& client)
{
    // A press answered with a toast: the next press waits until the toast has gone and the screen
    // under it has been looked over again, or it would be swallowed.
    const auto pressAndRest = [&](const char* what, Place place, int code, int tag, const char* screen) {
        const size_t start = client.out.size();
        pressOnce(client, what, place, code);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(client.waitForOutputAfter(start, checked(tag, screen), kPatience)) << client.out.substr(start);
    };

    ASSERT_NO_FATAL_FAILURE(walk(client, kLevelThreeQuests));

    ASSERT_NO_FATAL_FAILURE(walk(client, kForge));
    ASSERT_TRUE(road.click(client, kWeaponShards.first, kWeaponShards.second));
    size_t from = client.out.size();
    ASSERT_NO_FATAL_FAILURE(pressOnce(client, "forged", kForgeButton, 40351));
    ASSERT_TRUE(client.waitForOutputAfter(from, checked(3000000, "GearForgeResultPopupLayer"), kPatience))
        << client.out.substr(from);
    ASSERT_NO_FATAL_FAILURE(walk(client, kForged));
    ASSERT_NO_FATAL_FAILURE(pressAndRest("refused", kEquip, 40355, 2400000, "GearDetailPopupLayer"));
    ASSERT_NO_FATAL_FAILURE(walk(client, kEquipped));

    ASSERT_NO_FATAL_FAILURE(walk(client, kSkills));
    ASSERT_NO_FATAL_FAILURE(pressAndRest("learned", kLevelUpSkill, 40012, -1, "HeroSkillDetailPopupLayer"));
    ASSERT_NO_FATAL_FAILURE(walk(client, kSkillLearned));

    ASSERT_NO_FATAL_FAILURE(walk(client, kEvents));
    ASSERT_NO_FATAL_FAILURE(pressOnce(client, "the card's claim", kClaimCard, 40804));
    ASSERT_NO_FATAL_FAILURE(walk(client, kEventsSeen));

    ASSERT_NO_FATAL_FAILURE(openSwordsman(road, client));
    ASSERT_NO_FATAL_FAILURE(walk(client, {kFoodCrates}));
    // "Buy and use": the crate's resources arrive with the purchase, no crate is kept.
    ASSERT_NO_FATAL_FAILURE(
        pressAndRest("a food crate bought and used", kBuyAndUseCrate, 40003, 500000, "PurchasePopupLayer"));
    ASSERT_NO_FATAL_FAILURE(walk(client, {kShopClosed, kSilverCrates}));
    ASSERT_NO_FATAL_FAILURE(
        pressAndRest("a silver crate bought and used", kBuyAndUseCrate, 40003, 500000, "PurchasePopupLayer"));
    ASSERT_NO_FATAL_FAILURE(walk(client, {kShopClosed}));
    ASSERT_NO_FATAL_FAILURE(walk(client, kBarracksClosed));

    // The slider drawn to its end: all the militia the food and silver allow.
    ASSERT_NO_FATAL_FAILURE(openSwordsman(road, client));
    ASSERT_TRUE(road.drag(client, {285, 385}, {600, 385}));
    from = client.out.size();
    ASSERT_TRUE(train(road, client)) << client.out.substr(from) << road.server->out;
    ASSERT_TRUE(client.waitForOutputAfter(from, checked(4300000, "MyCityBarrackPopupLayer"), kPatience))
        << client.out.substr(from);
    ASSERT_NO_FATAL_FAILURE(walk(client, {kBarracksClosed.back()}));

    ASSERT_NO_FATAL_FAILURE(walk(client, kCampaign));
    // A few of the first row's troops lose on the first floor: the first row is the twenty archers
    // every new city starts with, so the slider is drawn a little way, not a few pixels.
    ASSERT_NO_FATAL_FAILURE(walk(client, {kPrepare}));
    ASSERT_TRUE(road.drag(client, {317, 260}, {367, 260}));
    from = client.out.size();
    ASSERT_NO_FATAL_FAILURE(pressOnce(client, "a few sent", kLaunch, 40455));
    ASSERT_TRUE(client.waitForOutputAfter(from, checked(kCombat, "LevelCombatMainLayer"), kPatience))
        << client.out.substr(from);
    ASSERT_TRUE(playFloors(road, client, from,
                           [&] { return client.out.find(AppRoad::popupShown(8100000), from) != std::string::npos; },
                           seconds(300)))
        << client.out.substr(from);
    ASSERT_TRUE(client.waitForOutputAfter(from, checked(8100000, "LevelCombatResultFailedPopupLayer"), kPatience))
        << client.out.substr(from);
    ASSERT_NO_FATAL_FAILURE(walk(client, {kDefeatLeft}));
    EXPECT_EQ(road.serverRequests(40456), 0u) << "a lost fight reports nothing";
    // The lost fight is one of the level's fights of the day all the same.
    const auto foughtToday = [&] { return storedNumber("SUM(clears)", "campaign_levels", "player"); };
    EXPECT_EQ(foughtToday(), 1);

    // All of them clear the level's three floors.
    const int64_t heroBefore = storedHeroProgress();
    ASSERT_GE(heroBefore, 0) << "the hero cannot be read from the server's database";
    ASSERT_NO_FATAL_FAILURE(walk(client, {kPrepare}));
    ASSERT_TRUE(road.click(client, kMarchMax.first, kMarchMax.second));
    from = client.out.size();
    ASSERT_NO_FATAL_FAILURE(pressOnce(client, "all sent", kLaunch, 40455));
    ASSERT_TRUE(client.waitForOutputAfter(from, checked(kCombat, "LevelCombatMainLayer"), kPatience))
        << client.out.substr(from);
    const auto reportedOrLost = [&] {
        return road.serverRequests(40456) == 1 ||
               client.out.find(AppRoad::popupShown(8100000), from) != std::string::npos;
    };
    ASSERT_TRUE(playFloors(road, client, from, reportedOrLost, seconds(300))) << client.out.substr(from);
    ASSERT_EQ(road.serverRequests(40456), 1u) << "the fight was lost";
    // The victory's experience raises the hero: his level-up shows over the victory, and a tap
    // anywhere closes it.
    ASSERT_TRUE(client.waitForOutputAfter(from, AppRoad::popupShown(kHeroLevelUp), kPatience))
        << client.out.substr(from);
    ASSERT_TRUE(road.pressUntilLogged(client, {kHeroLevelUpClose}, AppRoad::popupClosed(kHeroLevelUp), kPatience,
                                      seconds(10), from))
        << client.out.substr(from);
    ASSERT_TRUE(client.waitForOutputAfter(from, checked(-1, "LevelCombatResultWinPopupLayer"), kPatience))
        << client.out.substr(from);
    ASSERT_NO_FATAL_FAILURE(walk(client, {kVictoryLeft, kChapterClosed}));
    // The victory's experience is the hero's.
    EXPECT_GT(storedChange([&] { return storedHeroProgress(); }, heroBefore), heroBefore);
    EXPECT_EQ(foughtToday(), 2);

    // Back in the city the daily check-in greets the player, and its reward is claimed.
    ASSERT_NO_FATAL_FAILURE(
        switchTo(client, kCity, {"campaign left", {922, 37}, kCheckIn, "DailyRewardPopupLayer"}));
    from = client.out.size();
    const int64_t goldBefore = storedGold();
    ASSERT_GE(goldBefore, 0) << "the gold cannot be read from the server's database";
    ASSERT_NO_FATAL_FAILURE(pressOnce(client, "checked in", kTodaysReward, 40004));
    ASSERT_TRUE(client.waitForOutputAfter(from, checked(-1, "RewardPopupLayer"), kPatience))
        << client.out.substr(from);
    ASSERT_NO_FATAL_FAILURE(walk(client, kCheckInClaimed));
    // The first day of the sample check-in pays 50 gold.
    EXPECT_EQ(storedChange([&] { return storedGold(); }, goldBefore), goldBefore + 50);
}

}  // namespace app_process
