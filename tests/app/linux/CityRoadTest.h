#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "app/linux/AppRoad.h"
#include "support/SourceTree.h"

namespace app_process {

// The client on a display of its own against our local server, walked into the city by a player
// whose stronghold the test may raise in the server's database first.
class CityRoadTest : public ::testing::Test
{
protected:
    // The client run is the shipped one unless a test names another built beside it.
    explicit CityRoadTest(const std::string& client = BRENNMAR_EXECUTABLE)
        : road(client, BRENNMAR_SERVER_EXECUTABLE, SourceTree::sampleResources())
    {
    }

    // On the 960 x 640 window: "cancel" of the prompt to rate the game that a stronghold at level 5
    // brings up.
    static constexpr std::pair<int, int> kCancelRating{588, 417};
    static constexpr int kRatingPrompt = 400101;
    // The close button of the daily check-in that a player's second login brings up.
    static constexpr std::pair<int, int> kCloseCheckIn{845, 43};
    static constexpr int kCheckIn = 2100000;

    void SetUp() override
    {
        if (!road.toolsPresent()) {
            GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs both): the road test needs a "
                            "virtual display and synthetic input";
        }
        ASSERT_EQ(road.setUp(), "");
    }

    // For the tests that raise the stronghold: skips them without the database tool.
    void needDatabaseTool()
    {
        sqlite = findProgram("sqlite3");
        if (sqlite.empty()) GTEST_SKIP() << "sqlite3 is missing: the test raises the player's stronghold with it";
    }

    std::unique_ptr<Process> enterTheCity()
    {
        using std::chrono::seconds;
        std::unique_ptr<Process> client = road.startClient();
        EXPECT_TRUE(client->started());
        EXPECT_TRUE(client->waitForOutput(AppRoad::kStartEntered, kPatience)) << client->out << client->err;
        EXPECT_TRUE(road.pressStartUntilLogin(*client, road.serverRequests(40002), kPatience))
            << client->out << road.server->out;
        EXPECT_TRUE(client->waitForOutput(AppRoad::kCityEntered, kPatience)) << client->out << client->err;
        return client;
    }

    // Once the popup greeting the player on entry is up, presses its button until it has gone: a
    // press while it still comes in may miss, and one more after it has gone would land on the city.
    void dismissGreeting(Process& client, int tag, std::pair<int, int> button)
    {
        using std::chrono::seconds;
        ASSERT_TRUE(client.waitForOutput(AppRoad::popupShown(tag), kPatience)) << client.out;
        ASSERT_TRUE(road.pressUntilLogged(client, {button}, AppRoad::popupClosed(tag), kPatience, seconds(10)))
            << client.out;
    }

    // A new player registers and leaves; the server, stopped, gets the stronghold at the level.
    void registerWithStrongholdAt(int level)
    {
        using std::chrono::seconds;
        std::unique_ptr<Process> first = enterTheCity();
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(endWell(*first));
        const std::string raised = road.restartServer([&] {
            Process edit(sqlite,
                         {road.serverDatabase(),
                          "UPDATE buildings SET level = " + std::to_string(level) + " WHERE building = 0;"},
                         environmentWithout({}, {}));
            const int status = edit.wait(kPatience);
            return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::string()
                                                                                 : "sqlite3: " + edit.err;
        });
        ASSERT_EQ(raised, "");
    }

    // SIGTERM: the client ends at once, cleanly and with nothing for the sanitizers to say.
    static void endWell(Process& client)
    {
        using std::chrono::seconds;
        client.signal(SIGTERM);
        // On a loaded machine a sanitized client's last frame and its exit, where the leak check
        // scans the whole heap, have taken over a minute.
        const int status = client.wait(seconds(180));
        ASSERT_NE(status, -1) << "still running after SIGTERM";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0) << client.err;
        EXPECT_EQ(client.err.find("runtime error"), std::string::npos) << client.err;
        EXPECT_EQ(client.err.find("Sanitizer"), std::string::npos) << client.err;
    }

    AppRoad road;
    std::string sqlite;
};

}  // namespace app_process
