#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/linux/AppProcess.h"
#include "support/Patience.h"

namespace app_process {

// The client's road as a player walks it: its own display, our local server on free loopback
// ports fed the given data files, and every folder the client may write to below one temporary
// folder, removed at the end.
class AppRoad
{
public:
    static constexpr const char* kStartEntered = "Engine: main layer entered: 200000";
    static constexpr const char* kCityEntered = "Engine: main layer entered: 400000";
    // A popup (or message box) of the tag has been put on the screen, or has left it.
    static std::string popupShown(int tag) { return "Engine: popup shown: " + std::to_string(tag) + "\n"; }
    static std::string popupClosed(int tag) { return "Engine: popup closed: " + std::to_string(tag) + "\n"; }
    // Between two presses of "start" while no login has reached the server.
    static constexpr std::chrono::milliseconds kPressInterval{20};

    AppRoad(std::string executable, std::string server, std::string dataFiles)
        : m_executable(std::move(executable)), m_serverPath(std::move(server)), m_dataFiles(std::move(dataFiles))
    {
    }

    ~AppRoad()
    {
        for (Process* process : {display.get(), server.get()}) {
            if (process == nullptr) continue;
            process->signal(SIGTERM);
            process->wait(std::chrono::seconds(30));
        }
        std::error_code error;
        if (!root.empty()) std::filesystem::remove_all(root, error);
    }

    AppRoad(const AppRoad&) = delete;
    AppRoad& operator=(const AppRoad&) = delete;

    // Empty when the virtual display or the input tool is missing.
    bool toolsPresent()
    {
        xvfb = findProgram("Xvfb");
        xdotool = findProgram("xdotool");
        return !xvfb.empty() && !xdotool.empty();
    }

    // Starts the server and the display; what went wrong, empty when all did.
    std::string setUp()
    {
        namespace fs = std::filesystem;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/brennmar-road-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return "no temporary folder";
        root = pattern + "/";
        const int updatePort = freePort();
        gamePort = freePort();
        if (updatePort <= 0 || gamePort <= 0) return "no free port";
        // The client's bundle and the files the update server offers, both told the same port.
        resources = root + "resources/";
        served = root + "served/";
        home = root + "home/";
        xdg = root + "xdg/";
        workingFolder = root + "work/";
        std::error_code error;
        for (const std::string& folder : {resources, served, home, xdg, workingFolder}) fs::create_directories(folder, error);
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(fs::path(m_executable).parent_path() / "Resources", resources, options, error);
        fs::copy(m_dataFiles, served, options, error);
        if (error) return "cannot copy the resources: " + error.message();
        if (!setUpdatePort(resources, updatePort) || !setUpdatePort(served, updatePort)) return "no update port";

        m_serverArguments = {"--resources", served, "--data", root + "server-data/", "--update-port",
                             std::to_string(updatePort), "--game-port", std::to_string(gamePort)};
        const std::string started = startServer();
        if (!started.empty()) return started;
        // The display's number is written on standard output once it accepts clients.
        display = std::make_unique<Process>(
            xvfb, std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
            environmentWithout({}, {}));
        if (!display->started() || !display->waitForOutput("\n", kPatience))
            return "the virtual display did not start: " + display->err;
        displayName = ":" + display->out.substr(0, display->out.find('\n'));
        return "";
    }

    // A session bus that is not there: without any, the first window's screen-saver inhibition
    // has the bus library fork a launcher from the client, and under AddressSanitizer that child
    // can hang for good on an allocator lock another thread held at the fork, and the client with it.
    // The pictures of the screens that the checked client writes go where the test's own go.
    std::vector<std::string> clientEnvironment() const
    {
        const char* snapshots = std::getenv("BRENNMAR_SNAPSHOTS");
        std::vector<std::string> environment = environmentWithout(
            {"HOME", "XDG_", "BRENNMAR_", "SDL_VIDEODRIVER", "ALSOFT_DRIVERS", "DISPLAY", "WAYLAND_DISPLAY", "DBUS_"},
            {"HOME=" + home, "XDG_DATA_HOME=" + xdg + "data", "XDG_CONFIG_HOME=" + xdg + "config",
             "XDG_CACHE_HOME=" + xdg + "cache", "XDG_STATE_HOME=" + xdg + "state", "BRENNMAR_RESOURCES=" + resources,
             "BRENNMAR_CHANNEL_ACCOUNT=road", "DISPLAY=" + displayName, "ALSOFT_DRIVERS=null",
             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + root + "no-session-bus"});
        if (snapshots != nullptr && *snapshots != '\0') environment.push_back(std::string("BRENNMAR_SNAPSHOTS=") + snapshots);
        return environment;
    }

    std::unique_ptr<Process> startClient() const
    {
        return std::make_unique<Process>(m_executable, std::vector<std::string>{}, clientEnvironment(), workingFolder);
    }

    size_t serverRequests(int code)
    {
        server->poll(std::chrono::milliseconds(1));
        return occurrences(server->out, "request " + std::to_string(code) + ":");
    }

    // Presses "start" on the welcome popup as a player would, again until the server has one more
    // login: before the popup has slid in, a press lands on nothing. False on time-out.
    bool pressStartUntilLogin(Process& client, size_t loginsBefore, std::chrono::seconds timeout)
    {
        const std::string window = xdo({"search", "--sync", "--onlyvisible", "--pid", std::to_string(client.pid())});
        if (window.empty()) return false;
        const std::string id = window.substr(0, window.find('\n'));
        const auto deadline = Clock::now() + timeout;
        while (occurrences(server->out, "request 40002:") == loginsBefore) {
            if (Clock::now() >= deadline) return false;
            // The start button's place on the 960 x 640 window once the popup has slid in.
            // No delay after the click: the tool waits 100 ms after it by default, which would time the press.
            xdo({"mousemove", "--window", id, "480", "448", "click", "--delay", "0", "1"});
            // Short: a press that lands is otherwise timed by this wait, not by the client.
            server->poll(kPressInterval);
            client.poll(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Stops the local server, lets its database be changed and starts it again on the same ports;
    // what went wrong, or empty.
    std::string restartServer(const std::function<std::string()>& whileStopped)
    {
        server->signal(SIGTERM);
        if (server->wait(kPatience) == -1) return "the local server did not stop";
        const std::string changed = whileStopped();
        return changed.empty() ? startServer() : changed;
    }

    // The local server's player database.
    std::string serverDatabase() const { return root + "server-data/players.sqlite"; }

    // Presses places of the 960 x 640 window in turn, again until the client logs the line: a
    // press that lands while a screen still slides in finds nothing. Each press is given the time
    // to show its line: a press that toggles something, or whose button is gone once it has been
    // answered, must not be repeated because a loaded machine answered it late. False on time-out.
    // Only a line logged at or after the offset from counts.
    bool pressUntilLogged(Process& client, const std::vector<std::pair<int, int>>& places, const std::string& line,
                          std::chrono::seconds timeout,
                          std::chrono::milliseconds perPress = std::chrono::milliseconds(500), size_t from = 0)
    {
        const std::string id = windowOf(client);
        if (id.empty()) return false;
        const auto deadline = Clock::now() + timeout;
        while (client.out.find(line, from) == std::string::npos) {
            if (Clock::now() >= deadline) return false;
            for (const auto& [x, y] : places) {
                clickAt(id, x, y);
                if (client.waitForOutputAfter(from, line, perPress)) break;
            }
        }
        return true;
    }

    // Presses a place of the window again until the server has one more request of the code: a
    // press that lands while a screen still slides in finds nothing. Once the request is there the
    // press is not repeated: a loaded machine answers and changes the screen late, and each further
    // press would ask again, and each answer start the screen change over. False on time-out.
    bool pressUntilRequested(Process& client, std::pair<int, int> place, int code, std::chrono::seconds timeout,
                             std::chrono::milliseconds perPress = std::chrono::milliseconds(500))
    {
        const std::string id = windowOf(client);
        if (id.empty()) return false;
        const size_t before = serverRequests(code);
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            clickAt(id, place.first, place.second);
            const auto pressEnd = std::min(deadline, Clock::now() + perPress);
            do {
                if (serverRequests(code) > before) return true;
                server->poll(kPressInterval);
                client.poll(std::chrono::milliseconds(1));
            } while (Clock::now() < pressEnd);
        }
        return serverRequests(code) > before;
    }

    // A click at a point of the client's 960 x 640 window, in pixels from its top left.
    bool click(Process& client, int x, int y)
    {
        const std::string id = windowOf(client);
        if (id.empty()) return false;
        clickAt(id, x, y);
        return true;
    }

    // A finger drawn across the client's window from one point to another, in a few moves.
    bool drag(Process& client, std::pair<int, int> from, std::pair<int, int> to)
    {
        const std::string id = windowOf(client);
        if (id.empty()) return false;
        std::vector<std::string> arguments{"mousemove", "--window", id, std::to_string(from.first),
                                           std::to_string(from.second), "mousedown", "1"};
        constexpr int kMoves = 4;
        for (int i = 1; i <= kMoves; ++i) {
            const int x = from.first + (to.first - from.first) * i / kMoves;
            const int y = from.second + (to.second - from.second) * i / kMoves;
            for (const std::string& argument : {std::string("mousemove"), std::string("--window"), id,
                                                std::to_string(x), std::to_string(y)})
                arguments.push_back(argument);
        }
        arguments.push_back("mouseup");
        arguments.push_back("1");
        xdo(arguments);
        return true;
    }

    // The client's window id for xdotool, empty when it has none.
    std::string windowOf(Process& client)
    {
        const std::string window = xdo({"search", "--sync", "--onlyvisible", "--pid", std::to_string(client.pid())});
        return window.substr(0, window.find('\n'));
    }

    void clickAt(const std::string& window, int x, int y)
    {
        xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "--delay", "0", "1"});
    }

    // Every file below the folder with its size and change time, to see that nothing was written.
    static std::map<std::string, std::string> fingerprint(const std::string& folder)
    {
        namespace fs = std::filesystem;
        std::map<std::string, std::string> files;
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            const auto time = fs::last_write_time(it->path(), error).time_since_epoch().count();
            const auto size = it->is_regular_file() ? fs::file_size(it->path(), error) : 0;
            files[it->path().string()] = std::to_string(size) + "@" + std::to_string(time);
        }
        return files;
    }

    std::string root;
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

private:
    std::string startServer()
    {
        server = std::make_unique<Process>(m_serverPath, m_serverArguments, environmentWithout({}, {}));
        if (!server->started() || !server->waitForOutput("game port", kPatience))
            return "the local server did not start: " + server->err;
        return "";
    }

    // A loopback port nobody listens on at the moment.
    static int freePort()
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

    // Points the update server address of a resource folder at the port.
    static bool setUpdatePort(const std::string& folder, int port)
    {
        const std::string file = folder + "config.xml";
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::string key = "update_server_port=\"";
        const size_t at = text.find(key);
        if (at == std::string::npos) return false;
        const size_t value = at + key.size();
        const size_t end = text.find('"', value);
        if (end == std::string::npos) return false;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text.substr(0, value) << port << text.substr(end);
        return static_cast<bool>(out);
    }

    // Runs xdotool on the display; its standard output.
    std::string xdo(const std::vector<std::string>& arguments) const
    {
        Process tool(xdotool, arguments, environmentWithout({"DISPLAY"}, {"DISPLAY=" + displayName}));
        if (!tool.started()) return "";
        tool.wait(std::chrono::seconds(30));
        return tool.out;
    }

    std::string m_executable;
    std::string m_serverPath;
    std::string m_dataFiles;
    std::vector<std::string> m_serverArguments;
};

}  // namespace app_process
