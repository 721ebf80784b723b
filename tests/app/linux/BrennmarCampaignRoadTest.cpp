#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "app/linux/CityRoadTest.h"

namespace {

using app_process::Process;
using std::chrono::seconds;

constexpr const char* kCampaignEntered = "Engine: main layer entered: 2600000";
// On the 960 x 640 window: the third button of the city HUD's function strip, "campaign".
const std::pair<int, int> kCampaignButton{244, 589};

class BrennmarCampaignRoadTest : public app_process::CityRoadTest
{
protected:
    void SetUp() override
    {
        CityRoadTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) needDatabaseTool();
    }
};

TEST_F(BrennmarCampaignRoadTest, ThePlayerTapsTheCampaignButtonAndTheServerOpensTheCampaignMap)
{
    // The campaign opens at stronghold level 3; the daily check-in greets the second login.
    ASSERT_NO_FATAL_FAILURE(registerWithStrongholdAt(3));

    std::unique_ptr<Process> client = enterTheCity();
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(dismissGreeting(*client, kCheckIn, kCloseCheckIn));
    ASSERT_TRUE(road.pressUntilRequested(*client, kCampaignButton, 40451, kPatience))
        << client->out << road.server->out;
    ASSERT_TRUE(client->waitForOutput(kCampaignEntered, kPatience)) << client->out << road.server->out;
    EXPECT_EQ(road.serverRequests(40451), 1u) << road.server->out;
    EXPECT_EQ(client->out.find("error box"), std::string::npos) << client->out;
    ASSERT_NO_FATAL_FAILURE(endWell(*client));
}

}  // namespace
