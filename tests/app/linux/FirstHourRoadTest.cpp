#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/linux/AppRoad.h"
#include "app/linux/FirstHourRoad.h"
#include "support/KnownScreenFindings.h"

namespace {

using app_process::AppRoad;
using app_process::Process;
using std::chrono::seconds;
using app_process::kCity;
using app_process::kCityScreen;
using app_process::Place;
using app_process::Step;

// The city's HUD: the function bar along the bottom, the column on the left, the merchant on the right.
const std::vector<Step> kHud = {
    {"settings", {49, 582}, 1500000, "SettingsPopupLayer"},
    {"settings closed", {820, 44}, kCity, kCityScreen},
    {"inventory", {536, 582}, 2200000, "InventoryPopupLayer"},
    {"inventory closed", {820, 44}, kCity, kCityScreen},
    {"forge", {731, 582}, 2900000, "GearForgePopupLayer"},
    {"forge closed", {820, 44}, kCity, kCityScreen},
    {"events", {44, 410}, 6700000, "EventListPopupLayer"},
    {"events closed", {820, 44}, kCity, kCityScreen},
    {"boosts", {44, 216}, 3400000, "BuffPopupLayer"},
    {"boosts closed", {820, 44}, kCity, kCityScreen},
    {"gem merchant", {915, 312}, 4800000, "GemMerchantPopupLayer"},
    {"gem merchant closed", {868, 75}, kCity, kCityScreen},
};

// The first quest, done by the start, has its reward claimed.
const std::vector<Step> kFirstQuest = {
    {"quests", {146, 582}, 6300000, "QuestListPopupLayer"},
    {"the first quest's reward", {695, 178}, -1, "RewardPopupLayer"},
    {"the reward taken", {480, 457}, 6300000, "QuestListPopupLayer"},
    {"quests closed", {797, 44}, kCity, kCityScreen},
};

// The welcome mail's gift is claimed.
const std::vector<Step> kMail = {
    {"mail", {341, 582}, 1400000, "MailListPopupLayer"},
    {"the first mail", {480, 170}, 1300000, "MailDetailPopupLayer"},
    {"its gift claimed", {728, 160}, -1, "RewardPopupLayer"},
    {"the gift taken", {480, 457}, 1300000, "MailDetailPopupLayer"},
    {"the mail closed", {845, 44}, 1400000, "MailListPopupLayer"},
    {"mail closed", {797, 44}, kCity, kCityScreen},
};

// The buildings in sight when the city opens, each tapped on its house.
const std::vector<Step> kBuildings = {
    {"stronghold", {480, 190}, 4200000, "MyCityStrongholdPopupLayer"},
    {"stronghold closed", {845, 103}, kCity, kCityScreen},
    {"prison", {170, 190}, 4600000, "MyCityPrisonPopupLayer"},
    {"prison closed", {845, 103}, kCity, kCityScreen},
    {"academy", {750, 190}, 3700000, "MyCityAcademyPopupLayer"},
    {"academy closed", {845, 103}, kCity, kCityScreen},
    {"market", {190, 410}, 3200000, "MyCityResourcePopupLayer"},
    {"market closed", {845, 103}, kCity, kCityScreen},
    {"hospital", {690, 410}, 4500000, "MyCityHospitalPopupLayer"},
    {"hospital closed", {893, 72}, kCity, kCityScreen},
};

// The buildings at the city's right end, once it has been dragged there.
const std::vector<Step> kRightEnd = {
    {"barracks", {537, 190}, 4300000, "MyCityBarrackPopupLayer"},
    {"barracks closed", {825, 103}, kCity, kCityScreen},
    {"defence centre", {500, 410}, 4400000, "MyCityDefenceCenterPopupLayer"},
    {"defence centre closed", {845, 103}, kCity, kCityScreen},
};

// The stronghold raised by a level: the upgrade begun, five minutes bought and used from the
// speed-up popup, the rest finished free, and what the new level opens shown.
constexpr const char* kStronghold = "MyCityStrongholdPopupLayer";
const std::vector<Step> kStrongholdUpgrade = {
    {"stronghold", {480, 190}, 4200000, kStronghold},
    {"its next level", {225, 164}, 6900000, "BuildingLevelUpPopupLayer"},
    {"the upgrade begun", {753, 551}, 4200000, kStronghold},
    {"the speed-up", {225, 164}, 3300000, "SpeedUpPopupLayer"},
};
// On the speed-up popup: "Buy and use" of its first row, five minutes.
constexpr Place kBuyAndUse{784, 195};
const std::vector<Step> kStrongholdFinished = {
    {"the speed-up closed", {893, 43}, 4200000, kStronghold},
    {"the free finish", {225, 164}, -1, "FeatureUnlockPopupLayer"},
    {"the unlocks seen", {480, 600}, 4200000, kStronghold},
    {"stronghold closed", {845, 103}, kCity, kCityScreen},
};

// The reward of the stronghold's level 2, the one quest it finishes.
const std::vector<Step> kLevelTwoQuests = {
    {"quests", {146, 582}, 6300000, "QuestListPopupLayer"},
    {"the building quest's reward", {695, 178}, -1, "RewardPopupLayer"},
    {"the building reward taken", {480, 457}, 6300000, "QuestListPopupLayer"},
    {"quests closed", {797, 44}, kCity, kCityScreen},
};

// At the city's left end: the storage house raised to level 2, which the stronghold's level 3
// needs; its upgrade is short enough to be finished free at once.
const std::vector<Step> kStorageHouse = {
    {"storage house", {160, 185}, 3600000, "MyCityStorageHousePopupLayer"},
    {"its next level", {225, 187}, 6900000, "BuildingLevelUpPopupLayer"},
    {"its upgrade begun", {753, 551}, 3600000, "MyCityStorageHousePopupLayer"},
};
constexpr Place kStorageHouseFree{225, 187};
const std::vector<Step> kStorageHouseClosed = {
    {"storage house closed", {845, 103}, kCity, kCityScreen},
};

// The world map, open from the start, and from it the city again, by the button at the bottom right.
constexpr Place kMapButton{896, 576};

// What level 2 opens: the campaign as far as a march's preparation, the gear, the hero and his skills.
const std::vector<Step> kLevelTwoScreens = {
    {"campaign", {244, 589}, 2600000, "CampaignMainLayer"},
    {"its first chapter", {288, 384}, 2700000, "CampaignDetailPopupLayer"},
    {"an attack prepared", {759, 552}, 2800000, "AttackPreparePopupLayer"},
    {"the preparation closed", {845, 43}, 2700000, "CampaignDetailPopupLayer"},
    {"the chapter closed", {865, 62}, 2600000, "CampaignMainLayer"},
    // Back in the city the daily check-in, open from the first level, greets the player.
    {"campaign left", {922, 37}, 2100000, "DailyRewardPopupLayer"},
    {"the check-in closed", {845, 43}, kCity, kCityScreen},
    {"gear", {634, 582}, 2300000, "GearPopupLayer"},
    {"gear closed", {797, 44}, kCity, kCityScreen},
    {"hero", {60, 55}, 2500000, "PlayerPopupLayer"},
    {"his skills", {875, 470}, 2500000, "PlayerPopupLayer"},
    {"hero closed", {797, 44}, kCity, kCityScreen},
};

class FirstHourRoadTest : public app_process::FirstHourRoad
{
protected:
    // The stronghold raised by a level, five minutes of it bought and used, the rest free.
    void raiseStronghold(Process& client)
    {
        ASSERT_NO_FATAL_FAILURE(walk(client, kStrongholdUpgrade));
        ASSERT_NO_FATAL_FAILURE(pressOnce(client, "buy and use", kBuyAndUse, 40504));
        ASSERT_NO_FATAL_FAILURE(walk(client, kStrongholdFinished));
    }
};

TEST_F(FirstHourRoadTest, ANewPlayerOpensEveryScreenOfTheCityAndEachPassesTheScreenCheck)
{
    std::unique_ptr<Process> client = enterTheCity();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(client->waitForOutput(checked(kCity, kCityScreen), kPatience))
        << client->out << client->err;
    // A brand-new account, registered by the start.
    EXPECT_EQ(road.serverRequests(40001), 1u) << road.server->out;

    for (const auto* steps : {&kHud, &kFirstQuest, &kMail, &kBuildings})
        ASSERT_NO_FATAL_FAILURE(walk(*client, *steps));
    ASSERT_NO_FATAL_FAILURE(raiseStronghold(*client));
    ASSERT_NO_FATAL_FAILURE(walk(*client, kLevelTwoQuests));
    // The city dragged to its left end.
    ASSERT_TRUE(road.drag(*client, {200, 330}, {800, 330}));
    ASSERT_TRUE(road.drag(*client, {200, 330}, {800, 330}));
    ASSERT_NO_FATAL_FAILURE(walk(*client, kStorageHouse));
    ASSERT_NO_FATAL_FAILURE(pressOnce(*client, "the storage house finished free", kStorageHouseFree, 40504));
    ASSERT_NO_FATAL_FAILURE(walk(*client, kStorageHouseClosed));
    // Back from the campaign, the city shows the stronghold in the middle again.
    ASSERT_NO_FATAL_FAILURE(walk(*client, kLevelTwoScreens));
    ASSERT_NO_FATAL_FAILURE(raiseStronghold(*client));
    ASSERT_NO_FATAL_FAILURE(switchTo(*client, 6400000, {"world map", kMapButton, 6400000, "WorldMapMainLayer"}));
    // The daily check-in, still unclaimed, greets the player back in the city again.
    ASSERT_NO_FATAL_FAILURE(
        switchTo(*client, kCity, {"back to the city", kMapButton, kCheckIn, "DailyRewardPopupLayer"}));
    ASSERT_NO_FATAL_FAILURE(walk(*client, {{"the check-in closed", kCloseCheckIn, kCity, kCityScreen}}));
    EXPECT_EQ(road.serverRequests(40501), 3u) << "two stronghold levels and the storage house's";
    EXPECT_EQ(road.serverRequests(40504), 5u) << "two items bought and used, three free finishes";
    EXPECT_EQ(road.serverRequests(40802), 2u) << "the quests' rewards";
    // The city dragged to its right end.
    ASSERT_TRUE(road.drag(*client, {800, 330}, {200, 330}));
    ASSERT_TRUE(road.drag(*client, {800, 330}, {200, 330}));
    ASSERT_NO_FATAL_FAILURE(walk(*client, kRightEnd));
    ASSERT_NO_FATAL_FAILURE(playCampaignAndHero(*client));
    ASSERT_NO_FATAL_FAILURE(playWorldAndAlliance(*client));
    EXPECT_EQ(road.serverRequests(40208), 1u) << "the mail's gift";
    // Last, as it starts the server anew and with it the count of its requests.
    ASSERT_NO_FATAL_FAILURE(keepAMarchAcrossARestart(*client));

    ASSERT_NO_FATAL_FAILURE(endWell(*client));
    EXPECT_EQ(linesWith(client->out, "is not loaded"), std::vector<std::string>{});
    EXPECT_EQ(linesWith(client->out, "not built yet"), std::vector<std::string>{});
    std::vector<std::string> findings;
    for (const std::string& line : linesWith(client->out, "screen check: ")) {
        if (!isKnownScreenFinding(line)) findings.push_back(line);
    }
    EXPECT_EQ(findings, std::vector<std::string>{});
}

}  // namespace
