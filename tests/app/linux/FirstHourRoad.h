#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/linux/AppRoad.h"
#include "app/linux/CityRoadTest.h"

namespace app_process {

using Place = std::pair<int, int>;

constexpr int kCity = 400000;
constexpr const char* kCityScreen = "MyCityMainLayer";

// A tap on the 960 x 640 window and the screen it leads to: the popup (or main layer) of the tag,
// of the class. A tag of -1 is a box that names no screen of its own.
struct Step
{
    const char* what;
    Place tap;
    int tag;
    const char* screen;
};

// A brand-new player's first hour, played on the client with taps only against our local server,
// every screen looked over by the screen check as it comes to rest.
class FirstHourRoad : public CityRoadTest
{
public:
    FirstHourRoad() : CityRoadTest(BRENNMAR_CHECKED_EXECUTABLE) {}

    // Logged once the check has looked at the screen, at rest.
    static std::string checked(int tag, const char* screen)
    {
        return "Engine: screen checked: " + std::to_string(tag) + " " + screen + "\n";
    }

    // Taps each step's place until its screen has been looked over: a tap that lands while a
    // screen still comes in finds nothing, and one is repeated only after ample time.
    // Presses the place until the server has the request once more: a button whose press is not
    // to be repeated once answered.
    void pressOnce(Process& client, const char* what, Place place, int code)
    {
        SCOPED_TRACE(what);
        const size_t from = client.out.size();
        ASSERT_TRUE(road.pressUntilRequested(client, place, code, kPatience, std::chrono::seconds(15)))
            << client.out.substr(from) << road.server->out;
    }

    // Presses a button that switches the main layer until the layer of the tag is entered, then
    // waits until the check has looked at what comes to rest on it: the map comes to rest slowly,
    // and a press repeated meanwhile would land on its own button back to the city.
    void switchTo(Process& client, int layer, const Step& atRest)
    {
        SCOPED_TRACE(atRest.what);
        const size_t from = client.out.size();
        ASSERT_TRUE(road.pressUntilLogged(client, {atRest.tap},
                                          "Engine: main layer entered: " + std::to_string(layer) + "\n",
                                          kPatience, std::chrono::seconds(15), from))
            << client.out.substr(from);
        ASSERT_TRUE(client.waitForOutputAfter(from, checked(atRest.tag, atRest.screen), kPatience))
            << client.out.substr(from);
    }

    void walk(Process& client, const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const size_t from = client.out.size();
            ASSERT_TRUE(road.pressUntilLogged(client, {step.tap}, checked(step.tag, step.screen),
                                              kPatience, std::chrono::seconds(15), from))
                << client.out.substr(from);
        }
    }

    // Each line of the client's log that holds the text.
    static std::vector<std::string> linesWith(const std::string& log, const std::string& text)
    {
        std::vector<std::string> lines;
        for (size_t at = log.find(text); at != std::string::npos;) {
            const size_t start = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
            const size_t end = log.find('\n', at);
            lines.push_back(log.substr(start, end - start));
            at = end == std::string::npos ? end : log.find(text, end);
        }
        return lines;
    }

    // A number the local server keeps for the player of the road (the one it did not seed), read
    // from its database as it runs: `what` of `table`, whose player column is `owner`. -1 when it
    // cannot be read.
    int64_t storedNumber(const std::string& what, const std::string& table, const std::string& owner)
    {
        const std::string tool = findProgram("sqlite3");
        if (tool.empty()) return -1;
        Process query(tool,
                      {"-cmd", ".timeout 10000", road.serverDatabase(),
                       "SELECT " + what + " FROM " + table + " WHERE " + owner +
                           " NOT IN (SELECT player FROM seeded_players);"},
                      environmentWithout({}, {}));
        if (query.wait(kPatience) != 0 || query.out.empty()) return -1;
        return std::strtoll(query.out.c_str(), nullptr, 10);
    }
    // Runs an SQL statement on the local server's database while it is stopped; false when it
    // failed.
    bool storedUpdate(const std::string& sql)
    {
        const std::string tool = findProgram("sqlite3");
        if (tool.empty()) return false;
        Process update(tool, {"-cmd", ".timeout 10000", road.serverDatabase(), sql}, environmentWithout({}, {}));
        return update.wait(kPatience) == 0;
    }
    int64_t storedGold() { return storedNumber("gold", "players", "id"); }
    // The hero's level and experience as one number that grows with either.
    int64_t storedHeroProgress() { return storedNumber("level * 1000000000 + exp", "heroes", "player"); }
    // Waits until the stored number differs from `before`; the last one read.
    int64_t storedChange(const std::function<int64_t()>& read, int64_t before)
    {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        int64_t now = read();
        while (now == before && std::chrono::steady_clock::now() < deadline) {
            road.server->poll(std::chrono::milliseconds(200));
            now = read();
        }
        return now;
    }

    // The road's later stretches, each in a file of its own; each starts and ends on the city.
    // The campaign's fights, the hero's and the gear's pages played, the daily reward.
    void playCampaignAndHero(Process& client);
    // The world map, the alliance, the casino, mail and contacts.
    void playWorldAndAlliance(Process& client);
    // A camp sent on the map is still out after the server restarts, and the client, logged in
    // again by itself, goes on.
    void keepAMarchAcrossARestart(Process& client);
};


}  // namespace app_process
