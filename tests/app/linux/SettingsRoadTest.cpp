#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/linux/CityRoadTest.h"
#include "support/SourceTree.h"
#include "support/TemporaryFolder.h"

namespace {

using app_process::AppRoad;
using app_process::Process;
using std::chrono::seconds;

constexpr float kWindowWidth = 960;
constexpr float kWindowHeight = 640;
// The settings button, the first of the HUD's function bar along the bottom left (0.16 high).
constexpr int kSettingsX = 20;
constexpr int kSettingsY = 589;
constexpr int kSettingsPopup = 1500000;

// An image's width over its height, from its PNG header; 0 when it cannot be read.
float aspectOf(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
    const auto word = [&](int at) {
        return static_cast<float>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
    };
    return word(20) > 0 ? word(16) / word(20) : 0;
}

// The client run against the local server, opening the settings from the city.
// The checked client, which tells when a screen has come to rest.
class SettingsRoadTest : public app_process::CityRoadTest
{
protected:
    SettingsRoadTest() : CityRoadTest(BRENNMAR_CHECKED_EXECUTABLE) {}

    // The music switch of the settings popup, where the popup lays it out on the window.
    std::pair<int, int> musicSwitch() const
    {
        const float p = 0.75f;
        const float b = aspectOf(road.resources + "bg_button_3.png") * 0.0945f * kWindowHeight / kWindowWidth;
        const float t = aspectOf(road.resources + "button_off.png") * 0.072f * kWindowHeight / kWindowWidth;
        const float left = 0.5f - p / 2 + (p - 2 * b - 0.2f * p) / 2 + b / 2;
        const float x = left + 0.04f * p / 2 + t / 2;
        return {static_cast<int>(x * kWindowWidth), static_cast<int>((1 - 0.312913f) * kWindowHeight)};
    }

    // The user defaults the client keeps, for the failure messages.
    std::string defaults() const
    {
        std::string all;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(road.xdg + "config/brennmar/", error))
            all += entry.path().string() + ":\n" + TemporaryFolder::read(entry.path().string()).value_or("") + "\n";
        return all;
    }

};

TEST_F(SettingsRoadTest, MusicSwitchedOffInTheSettingsStaysOffOnTheNextRun)
{
    std::unique_ptr<Process> client = enterTheCity();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(client->out.find("background music paused"), std::string::npos) << client->out;

    // The settings button leads the HUD's function bar at the bottom left; the popup pops up,
    // then its music switch takes the tap once it has come to rest: a tap while it still grows
    // lands on whatever of it passes under the pointer.
    const auto [switchX, switchY] = musicSwitch();
    ASSERT_GT(switchX, 0);
    const size_t from = client->out.size();
    ASSERT_TRUE(road.pressUntilLogged(*client, {{kSettingsX, kSettingsY}}, AppRoad::popupShown(kSettingsPopup),
                                      kPatience))
        << client->out;
    ASSERT_TRUE(client->waitForOutputAfter(
        from, "Engine: screen checked: " + std::to_string(kSettingsPopup) + " SettingsPopupLayer\n", kPatience))
        << client->out.substr(from);
    // A switch: pressed again only when a press has had ample time to be answered.
    ASSERT_TRUE(road.pressUntilLogged(*client, {{switchX, switchY}}, "background music paused", kPatience,
                                      seconds(10)))
        << client->out << road.server->out;
    ASSERT_NO_FATAL_FAILURE(endWell(*client));

    // The second run starts muted, before anything is touched.
    client = road.startClient();
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(client->waitForOutput(AppRoad::kStartEntered, kPatience)) << client->out << client->err;
    EXPECT_NE(client->out.find("background music paused"), std::string::npos) << client->out << defaults();
    EXPECT_EQ(client->out.find("background music on"), std::string::npos) << client->out;
    ASSERT_NO_FATAL_FAILURE(endWell(*client));
}

}  // namespace
