#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/AppProcess.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using app_process::Clock;
using app_process::Process;
using std::chrono::milliseconds;
using std::chrono::seconds;

const std::string kExecutable = BRENNMAR_EXECUTABLE;
const std::string kServer = BRENNMAR_SERVER_EXECUTABLE;
const std::string kDataFiles = BRENNMAR_SAMPLE_RESOURCES;
const std::string kStartEntered = "Engine: main layer entered: 200000";
const std::string kCityEntered = "Engine: main layer entered: 400000";

// A loopback port nobody listens on at the moment.
int freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Every file below the folder with its size and change time, to see that nothing was written.
std::map<std::string, std::string> fingerprint(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto time = fs::last_write_time(it->path(), error).time_since_epoch().count();
        const auto size = it->is_regular_file() ? fs::file_size(it->path(), error) : 0;
        files[it->path().string()] = std::to_string(size) + "@" + std::to_string(time);
    }
    return files;
}

void copyFolder(const std::string& from, const std::string& to)
{
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Points the update server address of a resource folder at the port.
void setUpdatePort(const std::string& folder, int port)
{
    const std::string file = folder + "config.xml";
    const std::string text = TemporaryFolder::read(file).value_or("");
    const std::string key = "update_server_port=\"";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t value = at + key.size();
    const std::string moved =
        text.substr(0, value) + std::to_string(port) + text.substr(text.find('"', value));
    ASSERT_NE(moved, text);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(moved.data(), 1, moved.size(), out);
    std::fclose(out);
}

// The client run as a new player would on a display of its own, against our local server on free
// loopback ports, with every folder it may write to in one temporary folder.
class BrennmarRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        xvfb = app_process::findProgram("Xvfb");
        xdotool = app_process::findProgram("xdotool");
        if (xvfb.empty() || xdotool.empty()) {
            GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs both): the road test needs a "
                            "virtual display and synthetic input";
        }
        // The client's bundle and the files the update server offers, both told the same port.
        const int updatePort = freePort();
        gamePort = freePort();
        ASSERT_GT(updatePort, 0);
        ASSERT_GT(gamePort, 0);
        resources = root.makeFolder("resources");
        served = root.makeFolder("served");
        copyFolder(fs::path(kExecutable).parent_path().string() + "/Resources", resources);
        for (const fs::directory_entry& entry : fs::directory_iterator(kDataFiles)) {
            copyFolder(entry.path().string(), served + (entry.is_directory() ? entry.path().filename().string() : ""));
        }
        ASSERT_NO_FATAL_FAILURE(setUpdatePort(resources, updatePort));
        ASSERT_NO_FATAL_FAILURE(setUpdatePort(served, updatePort));
        home = root.makeFolder("home");
        xdg = root.makeFolder("xdg");
        workingFolder = root.makeFolder("work");

        server = std::make_unique<Process>(
            kServer,
            std::vector<std::string>{"--resources", served, "--update-port", std::to_string(updatePort),
                                     "--game-port", std::to_string(gamePort)},
            app_process::environmentWithout({}, {}));
        ASSERT_TRUE(server->started());
        ASSERT_TRUE(server->waitForOutput("game port", seconds(60))) << server->out << server->err;

        // The display's number is written on standard output once it accepts clients.
        display = std::make_unique<Process>(
            xvfb, std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
            app_process::environmentWithout({}, {}));
        ASSERT_TRUE(display->started());
        ASSERT_TRUE(display->waitForOutput("\n", seconds(60))) << display->err;
        displayName = ":" + display->out.substr(0, display->out.find('\n'));
    }

    void TearDown() override
    {
        for (Process* process : {display.get(), server.get()}) {
            if (process == nullptr) continue;
            process->signal(SIGTERM);
            process->wait(seconds(30));
        }
    }

    std::vector<std::string> clientEnvironment() const
    {
        return app_process::environmentWithout(
            {"HOME", "XDG_", "BRENNMAR_", "SDL_VIDEODRIVER", "ALSOFT_DRIVERS", "DISPLAY", "WAYLAND_DISPLAY"},
            {"HOME=" + home, "XDG_DATA_HOME=" + xdg + "data", "XDG_CONFIG_HOME=" + xdg + "config",
             "XDG_CACHE_HOME=" + xdg + "cache", "XDG_STATE_HOME=" + xdg + "state", "BRENNMAR_RESOURCES=" + resources,
             "BRENNMAR_CHANNEL_ACCOUNT=road", "DISPLAY=" + displayName, "ALSOFT_DRIVERS=null"});
    }

    // Runs xdotool on the display; its standard output.
    std::string xdo(const std::vector<std::string>& arguments)
    {
        Process tool(xdotool, arguments, app_process::environmentWithout({"DISPLAY"}, {"DISPLAY=" + displayName}));
        if (!tool.started()) return "";
        tool.wait(seconds(30));
        return tool.out;
    }

    // Presses "start" on the welcome popup as a player would, again until the server has a login:
    // before the popup has slid in, a press lands on nothing.
    void pressStartUntilLogin(Process& client, size_t loginsBefore)
    {
        const std::string window = xdo({"search", "--sync", "--onlyvisible", "--pid", std::to_string(client.pid())});
        ASSERT_FALSE(window.empty()) << "no window of the client";
        const std::string id = window.substr(0, window.find('\n'));
        const auto deadline = Clock::now() + seconds(90);
        while (app_process::occurrences(server->out, "request 40002") == loginsBefore) {
            ASSERT_LT(Clock::now(), deadline) << client.out;
            // The start button's place on the 960 x 640 window once the popup has slid in.
            xdo({"mousemove", "--window", id, "480", "448", "click", "1"});
            server->poll(milliseconds(300));
            client.poll(milliseconds(1));
        }
    }

    // Ends the client as the system would and checks it ended well.
    void stop(Process& client)
    {
        client.signal(SIGTERM);
        const int status = client.wait(seconds(60));
        ASSERT_NE(status, -1) << "still running after SIGTERM";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0) << client.err;
        EXPECT_NE(client.out.find("Engine: brennmar stopped"), std::string::npos) << client.out;
        EXPECT_EQ(client.err.find("runtime error"), std::string::npos) << client.err;
        EXPECT_EQ(client.err.find("Sanitizer"), std::string::npos) << client.err;
    }

    // One run from the start to the city.
    void runToTheCity(Process& client)
    {
        ASSERT_TRUE(client.started());
        ASSERT_TRUE(client.waitForOutput(kStartEntered, seconds(120))) << client.out << client.err;
        server->poll(milliseconds(10));
        ASSERT_NO_FATAL_FAILURE(pressStartUntilLogin(client, app_process::occurrences(server->out, "request 40002")));
        ASSERT_TRUE(client.waitForOutput(kCityEntered, seconds(120))) << client.out << client.err;
    }

    TemporaryFolder root;
    std::string xvfb;
    std::string xdotool;
    std::string resources;
    std::string served;
    std::string home;
    std::string xdg;
    std::string workingFolder;
    std::string displayName;
    int gamePort = -1;
    std::unique_ptr<Process> server;
    std::unique_ptr<Process> display;
};

}  // namespace

TEST_F(BrennmarRoadTest, ANewPlayerPressesStartAndReachesTheCityThenComesBackWithTheSavedAccount)
{
    const auto bundle = fingerprint(resources);
    const auto servedBefore = fingerprint(served);

    // First run: the served server list is new, the channel account registers.
    {
        Process client(kExecutable, {}, clientEnvironment(), workingFolder);
        ASSERT_NO_FATAL_FAILURE(runToTheCity(client));
        ASSERT_NO_FATAL_FAILURE(stop(client));
    }
    server->poll(milliseconds(100));
    EXPECT_GE(app_process::occurrences(server->out, "request 30002"), 1u) << server->out;
    EXPECT_EQ(app_process::occurrences(server->out, "request 40001"), 1u) << server->out;
    const std::string data = xdg + "data/brennmar/";
    const std::string accounts = TemporaryFolder::read(data + "accounts.xml").value_or("");
    EXPECT_NE(accounts.find("<account "), std::string::npos) << accounts;
    EXPECT_NE(TemporaryFolder::read(data + "server_list.xml").value_or("").find(std::to_string(gamePort)),
              std::string::npos);

    // Nothing was written outside the XDG folders.
    EXPECT_EQ(TemporaryFolder::entries(home), std::vector<std::string>{});
    EXPECT_EQ(TemporaryFolder::entries(workingFolder), std::vector<std::string>{});
    EXPECT_EQ(fingerprint(resources), bundle);
    EXPECT_EQ(fingerprint(served), servedBefore);

    // Second run: the saved account logs in, nothing is downloaded and nobody registers.
    const size_t downloads = app_process::occurrences(server->out, "request 30002");
    {
        Process client(kExecutable, {}, clientEnvironment(), workingFolder);
        ASSERT_NO_FATAL_FAILURE(runToTheCity(client));
        ASSERT_NO_FATAL_FAILURE(stop(client));
    }
    server->poll(milliseconds(100));
    EXPECT_EQ(app_process::occurrences(server->out, "request 30002"), downloads) << server->out;
    EXPECT_EQ(app_process::occurrences(server->out, "request 40001"), 1u) << server->out;
    EXPECT_EQ(TemporaryFolder::read(data + "accounts.xml").value_or(""), accounts);
    EXPECT_EQ(TemporaryFolder::entries(home), std::vector<std::string>{});
    EXPECT_EQ(TemporaryFolder::entries(workingFolder), std::vector<std::string>{});
    EXPECT_EQ(fingerprint(resources), bundle);
}
