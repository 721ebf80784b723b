#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "support/SourceTree.h"
#include "app/linux/AppRoad.h"
#include "support/TemporaryFolder.h"

namespace {

using app_process::AppRoad;
using app_process::Process;
using std::chrono::seconds;

// The client run as a new player would on a display of its own, against our local server.
class BrennmarRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!road.toolsPresent()) {
            GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs both): the road test needs a "
                            "virtual display and synthetic input";
        }
        const std::string failure = road.setUp();
        ASSERT_EQ(failure, "");
    }

    // One run from the start screen to the city, then SIGTERM: it ends well.
    void runToTheCity()
    {
        std::unique_ptr<Process> client = road.startClient();
        ASSERT_TRUE(client->started());
        ASSERT_TRUE(client->waitForOutput(AppRoad::kStartEntered, kPatience)) << client->out << client->err;
        ASSERT_TRUE(road.pressStartUntilLogin(*client, road.serverRequests(40002), kPatience))
            << client->out << road.server->out;
        ASSERT_TRUE(client->waitForOutput(AppRoad::kCityEntered, kPatience)) << client->out << client->err;
        // The longest frame of the road is logged once, after the frame that built the city.
        constexpr const char* kLongestFrame = "startup longest frame: ";
        ASSERT_TRUE(client->waitForOutput(kLongestFrame, kPatience)) << client->out;
        const size_t longest = client->out.find(kLongestFrame);
        ASSERT_TRUE(client->waitForOutputAfter(longest, "\n", kPatience)) << client->out;
        EXPECT_LT(client->out.find("startup phase: city built"), longest) << client->out;
        EXPECT_GT(std::strtod(client->out.c_str() + longest + std::strlen(kLongestFrame), nullptr), 0.0) << client->out;

        client->signal(SIGTERM);
        // As long as the other road tests give a loaded machine (a sanitized client's exit).
        const int status = client->wait(seconds(180));
        ASSERT_NE(status, -1) << "still running after SIGTERM";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0) << client->err;
        EXPECT_NE(client->out.find("Engine: brennmar stopped"), std::string::npos) << client->out;
        EXPECT_EQ(client->out.find(kLongestFrame, longest + 1), std::string::npos) << client->out;
        EXPECT_EQ(client->err.find("runtime error"), std::string::npos) << client->err;
        EXPECT_EQ(client->err.find("Sanitizer"), std::string::npos) << client->err;
    }

    // Nothing was written outside the XDG folders.
    void expectNothingWrittenOutside(const std::map<std::string, std::string>& bundle)
    {
        EXPECT_EQ(TemporaryFolder::entries(road.home), std::vector<std::string>{});
        EXPECT_EQ(TemporaryFolder::entries(road.workingFolder), std::vector<std::string>{});
        EXPECT_EQ(AppRoad::fingerprint(road.resources), bundle);
    }

    static std::string withoutPassword(const std::string& accounts)
    {
        return std::regex_replace(accounts, std::regex(" password=\"[^\"]*\""), "");
    }

    AppRoad road{BRENNMAR_EXECUTABLE, BRENNMAR_SERVER_EXECUTABLE, SourceTree::sampleResources()};
};

TEST_F(BrennmarRoadTest, ANewPlayerPressesStartAndReachesTheCityThenComesBackWithTheSavedAccount)
{
    const auto bundle = AppRoad::fingerprint(road.resources);
    const auto served = AppRoad::fingerprint(road.served);

    // First run: the served server list is new, the channel account registers.
    ASSERT_NO_FATAL_FAILURE(runToTheCity());
    EXPECT_GE(road.serverRequests(30002), 1u) << road.server->out;
    EXPECT_EQ(road.serverRequests(40001), 1u) << road.server->out;
    const std::string data = road.xdg + "data/brennmar/";
    const std::string accounts = TemporaryFolder::read(data + "accounts.xml").value_or("");
    EXPECT_NE(accounts.find("<account "), std::string::npos) << accounts;
    EXPECT_NE(TemporaryFolder::read(data + "server_list.xml").value_or("").find(std::to_string(road.gamePort)),
              std::string::npos);
    expectNothingWrittenOutside(bundle);
    EXPECT_EQ(AppRoad::fingerprint(road.served), served);

    // Second run: the saved account logs in, nothing is downloaded and nobody registers.
    const size_t downloads = road.serverRequests(30002);
    ASSERT_NO_FATAL_FAILURE(runToTheCity());
    EXPECT_EQ(road.serverRequests(30002), downloads) << road.server->out;
    EXPECT_EQ(road.serverRequests(40001), 1u) << road.server->out;
    // The same account; a player who never chose a password is given a new one at each channel
    // login, since the server keeps only its hash.
    const std::string again = TemporaryFolder::read(data + "accounts.xml").value_or("");
    EXPECT_EQ(withoutPassword(again), withoutPassword(accounts));
    EXPECT_EQ(again.find("password=\"\""), std::string::npos) << again;
    expectNothingWrittenOutside(bundle);
}

}  // namespace
