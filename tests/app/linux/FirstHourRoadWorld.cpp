#include <chrono>
#include <string>
#include <vector>

#include "app/linux/FirstHourRoad.h"

namespace app_process {

namespace {

using std::chrono::seconds;

constexpr int kMap = 6400000;
constexpr const char* kMapScreen = "WorldMapMainLayer";
// The city HUD's map button, and the map HUD's city button in the same place.
constexpr Place kMapButton{896, 576};

// The first neighbour the server seeds, two rows up and three columns left of the first player.
constexpr const char* kNeighbourColumn = "162";
constexpr const char* kNeighbourRow = "133";

// The map's search: the X and Y fields of the popup and its OK; the map then centres the place.
const std::vector<Step> kSearch = {
    {"the coordinate search", {157, 44}, 5000000, "CoordSearchPopupLayer"},
};
constexpr Place kSearchX{505, 281};
constexpr Place kSearchY{505, 350};
constexpr Place kSearchOk{399, 423};

// The neighbour's city in the middle of the map, and its popup's buttons.
const std::vector<Step> kNeighbourCity = {
    {"the neighbour's city", {480, 320}, 5200000, "MapItemCityPopupLayer"},
    {"its bookmark", {364, 435}, -1, "MapItemSavePopupLayer"},
};
constexpr Place kBookmarkOk{399, 423};
constexpr Place kAddFriend{364, 508};
const std::vector<Step> kScoutPrompt = {
    {"the scout's prompt", {595, 362}, 5200100, "BrennmarMessageLayer"},
};
constexpr Place kScoutOk{393, 416};

// The bookmark list, and its first row, which takes the map there and closes the list.
const std::vector<Step> kBookmarks = {
    {"the bookmarks", {362, 44}, 5100000, "BookmarkPopupLayer"},
    {"the neighbour's bookmark", {400, 141}, kMap, kMapScreen},
};

// Mail to the neighbour, picked from the contacts, and his answer.
const std::vector<Step> kMailToNeighbour = {
    {"mail", {341, 582}, 1400000, "MailListPopupLayer"},
    {"a new letter", {303, 548}, 1200000, "MailWritePopupLayer"},
    {"the contacts to pick from", {740, 157}, 4100000, "ContactPopupLayer"},
    {"the neighbour picked", {480, 178}, 1200000, "MailWritePopupLayer"},
};
constexpr Place kMailSubject{524, 211};
constexpr Place kMailBody{480, 370};
constexpr Place kMailSend{708, 553};
constexpr Place kMailTab{873, 546};
constexpr Place kReportTab{873, 473};
const std::vector<Step> kNewestMail = {
    {"the newest", {480, 170}, 1300000, "MailDetailPopupLayer"},
    {"it closed", {845, 44}, 1400000, "MailListPopupLayer"},
};
const std::vector<Step> kMailClosed = {
    {"mail closed", {797, 44}, kCity, kCityScreen},
};

// The alliance button of the HUD opens the list of alliances to join while the player has none.
const std::vector<Step> kNoAlliance = {
    {"alliance", {439, 582}, 1700000, "NoAlliancePopupLayer"},
};
constexpr Place kFoundTab{480, 142};
constexpr Place kAllianceName{524, 221};
constexpr Place kFound{480, 486};
// The alliance popup's tabs down its left, each asking the server for its page.
struct Tab
{
    const char* what;
    Place tap;
    int code;
};
const std::vector<Tab> kAllianceTabs = {
    {"shop", {167, 305}, 40306},        {"war", {167, 364}, 40317},     {"applications", {167, 423}, 40315},
    {"alliance gifts", {167, 482}, 40314}, {"members", {167, 246}, 40304},
};
const std::vector<Step> kAllianceClosed = {
    {"alliance closed", {893, 62}, kCity, kCityScreen},
};

// The casino in the middle of the city, its produced chips claimed.
const std::vector<Step> kCasino = {
    {"casino", {440, 410}, 7300000, "MyCityCasinoSelectMultiPopupLayer"},
};
constexpr Place kCasinoGift{248, 448};
// The day's first claim also brings the special offer, which the player leaves.
const std::vector<Step> kCasinoClosed = {
    {"the chips taken", {480, 457}, -1, "SpecialRewardPopupLayer"},
    {"the special offer left", {667, 512}, 7300000, "MyCityCasinoSelectMultiPopupLayer"},
    {"casino closed", {757, 128}, kCity, kCityScreen},
};

// Vacant land near the first player's city (row 135, column 165), its popup's "occupy" and the
// march preparation's buttons.
constexpr const char* kLandColumn = "166";
constexpr const char* kLandRow = "137";
const std::vector<Step> kVacantLand = {
    {"the vacant land", {480, 320}, 5900000, "MapItemEmptyLandPopupLayer"},
    {"a camp prepared", {364, 420}, 2800000, "AttackPreparePopupLayer"},
};
constexpr Place kCampMax{602, 565};
constexpr Place kCampLaunch{753, 565};

// Keys pressed on the display as a keyboard would: the client's field in focus takes them.
bool pressKeys(AppRoad& road, const std::vector<std::string>& arguments)
{
    Process tool(road.xdotool, arguments, environmentWithout({"DISPLAY"}, {"DISPLAY=" + road.displayName}));
    return tool.started() && tool.wait(seconds(30)) == 0;
}

// Taps a text field, empties it, types the text into it and ends the edit with the return key.
// The keys wait until the field has taken the keyboard: a loaded client may read the tap and the
// keys in one go, and keys read before a field edits go nowhere. A tap while the keyboard is up
// only closes it, so the edit is ended before the next tap.
bool typeInto(AppRoad& road, Process& client, Place field, const std::string& text)
{
    if (!road.pressUntilLogged(client, {field}, "Engine: text field editing\n", kPatience, seconds(15),
                               client.out.size()) ||
        !pressKeys(road, {"key", "--delay", "20", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
                          "BackSpace", "BackSpace"}) ||
        !pressKeys(road, {"type", "--delay", "20", text}))
        return false;
    const size_t typed = client.out.size();
    return pressKeys(road, {"key", "Return"}) &&
           client.waitForOutputAfter(typed, "Engine: text field done\n", kPatience);
}

}  // namespace

void FirstHourRoad::playWorldAndAlliance(Process& client)
{
    const auto typed = [&](const char* what, Place field, const std::string& text) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(typeInto(road, client, field, text));
    };
    // From the map to the city, where the daily check-in greets the player while its reward waits.
    const auto backToCity = [&] {
        const size_t from = client.out.size();
        ASSERT_TRUE(road.pressUntilLogged(client, {kMapButton}, AppRoad::kCityEntered, kPatience, seconds(15), from))
            << client.out.substr(from);
        const auto deadline = Clock::now() + kPatience;
        const auto seen = [&](const std::string& line) { return client.out.find(line, from) != std::string::npos; };
        while (!seen(checked(kCity, kCityScreen)) && !seen(AppRoad::popupShown(kCheckIn)) && Clock::now() < deadline)
            client.poll(std::chrono::milliseconds(100));
        if (seen(AppRoad::popupShown(kCheckIn))) {
            ASSERT_NO_FATAL_FAILURE(walk(client, {{"the check-in closed", kCloseCheckIn, kCity, kCityScreen}}));
        }
        ASSERT_TRUE(seen(checked(kCity, kCityScreen))) << client.out.substr(from);
    };
    // A press answered by the server, after which the screen of the tag comes to rest.
    const auto pressedBackTo = [&](const char* what, Place place, int code, int tag, const char* screen) {
        const size_t from = client.out.size();
        ASSERT_NO_FATAL_FAILURE(pressOnce(client, what, place, code));
        ASSERT_TRUE(client.waitForOutputAfter(from, checked(tag, screen), kPatience)) << client.out.substr(from);
    };

    // The map, searched for the neighbour's place.
    ASSERT_NO_FATAL_FAILURE(switchTo(client, kMap, {"world map", kMapButton, kMap, kMapScreen}));
    ASSERT_NO_FATAL_FAILURE(walk(client, kSearch));
    ASSERT_NO_FATAL_FAILURE(typed("the column", kSearchX, kNeighbourColumn));
    ASSERT_NO_FATAL_FAILURE(typed("the row", kSearchY, kNeighbourRow));
    ASSERT_NO_FATAL_FAILURE(pressedBackTo("the search", kSearchOk, 40601, kMap, kMapScreen));
    // His city bookmarked, him made a friend and scouted: the scout goes and comes home.
    ASSERT_NO_FATAL_FAILURE(walk(client, kNeighbourCity));
    ASSERT_NO_FATAL_FAILURE(
        pressedBackTo("the bookmark saved", kBookmarkOk, 40602, 5200000, "MapItemCityPopupLayer"));
    ASSERT_NO_FATAL_FAILURE(pressOnce(client, "made a friend", kAddFriend, 40151));
    ASSERT_NO_FATAL_FAILURE(walk(client, kScoutPrompt));
    const size_t pushesBefore = occurrences(road.server->out, "push 51002:");
    ASSERT_NO_FATAL_FAILURE(pressedBackTo("the scout sent", kScoutOk, 40608, kMap, kMapScreen));
    ASSERT_NO_FATAL_FAILURE(walk(client, kBookmarks));
    // The scout's order ends once he is home again.
    const auto home = Clock::now() + kPatience;
    while (occurrences(road.server->out, "push 51002:") == pushesBefore && Clock::now() < home)
        road.server->poll(std::chrono::milliseconds(200));
    EXPECT_GT(occurrences(road.server->out, "push 51002:"), pushesBefore) << road.server->out;
    ASSERT_NO_FATAL_FAILURE(backToCity());

    // A letter to the neighbour, whom the contacts now hold, and his answer.
    ASSERT_NO_FATAL_FAILURE(walk(client, kMailToNeighbour));
    ASSERT_NO_FATAL_FAILURE(typed("the subject", kMailSubject, "Greetings"));
    ASSERT_NO_FATAL_FAILURE(typed("the letter", kMailBody, "Well met, neighbour"));
    ASSERT_NO_FATAL_FAILURE(pressedBackTo("the letter sent", kMailSend, 40203, 1400000, "MailListPopupLayer"));
    // The list is read again, from the reports' box back to the letters'.
    ASSERT_NO_FATAL_FAILURE(pressOnce(client, "the reports", kReportTab, 40201));
    ASSERT_NO_FATAL_FAILURE(pressOnce(client, "the letters again", kMailTab, 40201));
    ASSERT_NO_FATAL_FAILURE(walk(client, kNewestMail));
    ASSERT_NO_FATAL_FAILURE(walk(client, kMailClosed));

    // An alliance founded, and each of its pages.
    ASSERT_NO_FATAL_FAILURE(walk(client, kNoAlliance));
    ASSERT_TRUE(road.click(client, kFoundTab.first, kFoundTab.second));
    ASSERT_NO_FATAL_FAILURE(typed("the alliance's name", kAllianceName, "Dawn Watch"));
    ASSERT_NO_FATAL_FAILURE(pressedBackTo("founded", kFound, 40301, 1600000, "AlliancePopupLayer"));
    for (const Tab& tab : kAllianceTabs) ASSERT_NO_FATAL_FAILURE(pressOnce(client, tab.what, tab.tap, tab.code));
    ASSERT_NO_FATAL_FAILURE(walk(client, kAllianceClosed));

    // The casino, in the city that shows its middle since it came back from the map.
    ASSERT_NO_FATAL_FAILURE(walk(client, kCasino));
    ASSERT_NO_FATAL_FAILURE(pressedBackTo("the chips claimed", kCasinoGift, 40056, -1, "RewardPopupLayer"));
    ASSERT_NO_FATAL_FAILURE(walk(client, kCasinoClosed));
}

void FirstHourRoad::keepAMarchAcrossARestart(Process& client)
{
    ASSERT_NO_FATAL_FAILURE(switchTo(client, kMap, {"world map", kMapButton, kMap, kMapScreen}));
    ASSERT_NO_FATAL_FAILURE(walk(client, kSearch));
    ASSERT_TRUE(typeInto(road, client, kSearchX, kLandColumn));
    ASSERT_TRUE(typeInto(road, client, kSearchY, kLandRow));
    size_t from = client.out.size();
    ASSERT_NO_FATAL_FAILURE(pressOnce(client, "the land searched", kSearchOk, 40601));
    ASSERT_TRUE(client.waitForOutputAfter(from, checked(kMap, kMapScreen), kPatience)) << client.out.substr(from);
    ASSERT_NO_FATAL_FAILURE(walk(client, kVacantLand));
    ASSERT_TRUE(road.click(client, kCampMax.first, kCampMax.second));
    from = client.out.size();
    ASSERT_NO_FATAL_FAILURE(pressOnce(client, "the camp sent", kCampLaunch, 40609));
    ASSERT_TRUE(client.waitForOutputAfter(from, checked(kMap, kMapScreen), kPatience)) << client.out.substr(from);

    // The server stopped and started again: the camp is kept, and the client logs in again by itself.
    // While it is down, five miners are put to work in the file as if an hour ago, with 1000 ore
    // counted then: the next login counts the hour's 300 ore.
    const int64_t anHourAgo = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count() -
                              3600000;
    const std::string restarted = road.restartServer([&] {
        if (storedNumber("COUNT(*)", "marches", "player") != 1) return std::string("no march stored");
        const bool set = storedUpdate("UPDATE players SET miners = 5, ore = 1000, ore_stamp = " +
                                      std::to_string(anHourAgo) +
                                      " WHERE id NOT IN (SELECT player FROM seeded_players);");
        return set ? std::string() : std::string("the miners could not be set");
    });
    ASSERT_EQ(restarted, "");
    const auto deadline = Clock::now() + kPatience;
    while (occurrences(road.server->out, "request 40002:") == 0 && Clock::now() < deadline) {
        road.server->poll(std::chrono::milliseconds(200));
        client.poll(std::chrono::milliseconds(1));
    }
    ASSERT_GT(occurrences(road.server->out, "request 40002:"), 0u) << road.server->out;
    EXPECT_EQ(storedNumber("COUNT(*)", "marches", "player"), 1);
    // The hour's ore and the few seconds' since, stored by the login that sent them.
    const int64_t ore = storedChange([&] { return storedNumber("ore", "players", "id"); }, 1000);
    EXPECT_GE(ore, 1300);
    EXPECT_LE(ore, 1320);

    // Back in the city, where the check-in may greet the player again.
    from = client.out.size();
    ASSERT_TRUE(road.pressUntilLogged(client, {kMapButton}, AppRoad::kCityEntered, kPatience, seconds(15), from))
        << client.out.substr(from);
    const auto seen = [&](const std::string& line) { return client.out.find(line, from) != std::string::npos; };
    const auto rest = Clock::now() + kPatience;
    while (!seen(checked(kCity, kCityScreen)) && !seen(AppRoad::popupShown(kCheckIn)) && Clock::now() < rest)
        client.poll(std::chrono::milliseconds(100));
    if (seen(AppRoad::popupShown(kCheckIn))) {
        ASSERT_NO_FATAL_FAILURE(walk(client, {{"the check-in closed", kCloseCheckIn, kCity, kCityScreen}}));
    }
    ASSERT_TRUE(seen(checked(kCity, kCityScreen))) << client.out.substr(from);
}

}  // namespace app_process
