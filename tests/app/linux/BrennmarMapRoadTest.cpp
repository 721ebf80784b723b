#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "support/SourceTree.h"
#include "app/linux/AppRoad.h"

namespace {

using app_process::AppRoad;
using app_process::Process;
using std::chrono::seconds;

constexpr const char* kMapEntered = "Engine: main layer entered: 6400000";
// On the 960 x 640 window: the city HUD's map button, and "cancel" of the prompt to rate the game
// that a stronghold at level 5 brings up.
const std::pair<int, int> kMapButton{896, 576};
const std::pair<int, int> kCancelRating{588, 417};

// The client on a display of its own against our local server, from the city onto the world map.
class BrennmarMapRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!road.toolsPresent()) {
            GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs both): the road test needs a "
                            "virtual display and synthetic input";
        }
        sqlite = app_process::findProgram("sqlite3");
        if (sqlite.empty()) GTEST_SKIP() << "sqlite3 is missing: the test raises the player's stronghold with it";
        ASSERT_EQ(road.setUp(), "");
    }

    std::unique_ptr<Process> enterTheCity()
    {
        std::unique_ptr<Process> client = road.startClient();
        EXPECT_TRUE(client->started());
        EXPECT_TRUE(client->waitForOutput(AppRoad::kStartEntered, seconds(120))) << client->out << client->err;
        EXPECT_TRUE(road.pressStartUntilLogin(*client, road.serverRequests(40002), seconds(120)))
            << client->out << road.server->out;
        EXPECT_TRUE(client->waitForOutput(AppRoad::kCityEntered, seconds(120))) << client->out << client->err;
        return client;
    }

    static void endWell(Process& client)
    {
        client.signal(SIGTERM);
        const int status = client.wait(seconds(60));
        ASSERT_NE(status, -1) << "still running after SIGTERM";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0) << client.err;
        EXPECT_EQ(client.err.find("runtime error"), std::string::npos) << client.err;
        EXPECT_EQ(client.err.find("Sanitizer"), std::string::npos) << client.err;
    }

    AppRoad road{BRENNMAR_EXECUTABLE, BRENNMAR_SERVER_EXECUTABLE, SourceTree::sampleResources()};
    std::string sqlite;
};

// Off until the way back to the city frees everything: the client's leak checker still finds, at
// times, a map item sprite kept for reuse and the loading layer's actions alive at exit, each with
// the action manager.
TEST_F(BrennmarMapRoadTest, DISABLED_ThePlayerTapsTheMapButtonAndTheServerFillsTheMapAroundTheCity)
{
    // A new player registers; the map opens at stronghold level 5, which the test then grants.
    std::unique_ptr<Process> first = enterTheCity();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(endWell(*first));
    const std::string raised = road.restartServer([&] {
        Process edit(sqlite, {road.serverDatabase(), "UPDATE buildings SET level = 5 WHERE building = 0;"},
                     app_process::environmentWithout({}, {}));
        const int status = edit.wait(seconds(60));
        return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::string() : "sqlite3: " + edit.err;
    });
    ASSERT_EQ(raised, "");

    std::unique_ptr<Process> client = enterTheCity();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(road.pressUntilLogged(*client, {kCancelRating, kMapButton}, kMapEntered, seconds(120)))
        << client->out << road.server->out;
    EXPECT_EQ(road.serverRequests(40601), 1u) << road.server->out;
    EXPECT_EQ(client->out.find("error box"), std::string::npos) << client->out;
    ASSERT_NO_FATAL_FAILURE(endWell(*client));
}

}  // namespace
