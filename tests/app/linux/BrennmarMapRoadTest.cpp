/*
 * Plays two client sessions against a local server: the first registers a player, whose stronghold
 * is then raised in the stopped server's database, and the second closes the rating prompt and
 * opens the map.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "app/linux/CityRoadTest.h"

namespace {

using app_process::Process;
using std::chrono::seconds;

constexpr const char* kMapEntered = "Engine: main layer entered: 6400000";
// On the 960 x 640 window: the city HUD's map button.
const std::pair<int, int> kMapButton{896, 576};

class BrennmarMapRoadTest : public app_process::CityRoadTest
{
protected:
    void SetUp() override
    {
        CityRoadTest::SetUp();
        // A skip or fatal failure in the base returns only from the base, so both are checked
        // here.
        if (!IsSkipped() && !HasFatalFailure()) needDatabaseTool();
    }
};

TEST_F(BrennmarMapRoadTest, ThePlayerTapsTheMapButtonAndTheServerFillsTheMapAroundTheCity)
{
    // The map opens at stronghold level 5.
    ASSERT_NO_FATAL_FAILURE(registerWithStrongholdAt(5));

    std::unique_ptr<Process> client = enterTheCity();
    // enterTheCity returns a value and so only uses EXPECT; its failures stop the test here.
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(dismissGreeting(*client, kRatingPrompt, kCancelRating));
    ASSERT_TRUE(road.pressUntilRequested(*client, kMapButton, 40601, kPatience))
        << client->out << road.server->out;
    ASSERT_TRUE(client->waitForOutput(kMapEntered, kPatience)) << client->out << road.server->out;
    // The press may be repeated, yet the request must arrive exactly once.
    EXPECT_EQ(road.serverRequests(40601), 1u) << road.server->out;
    EXPECT_EQ(client->out.find("error box"), std::string::npos) << client->out;
    ASSERT_NO_FATAL_FAILURE(endWell(*client));
}

}  // namespace
