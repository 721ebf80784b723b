// brennmar_server: a game and update server of our own on loopback ports, for running the client
// without the real servers. Players are kept in a database in its data folder.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <exception>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "loop/DataFolderLock.h"
#include "loop/ServerLoop.h"
#include "service/GameService.h"
#include "service/ResourceList.h"

namespace {

ServerLoop* s_loop = nullptr;

void onSignal(int)
{
    if (s_loop != nullptr) s_loop->stop();
}

int usage()
{
    std::fprintf(stderr,
                 "usage: brennmar_server [--resources FOLDER] [--data FOLDER] [--update-port PORT] [--game-port PORT]\n");
    return 2;
}

WireBytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return WireBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool parsePort(const char* text, int* port)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 65535) return false;
    *port = static_cast<int>(value);
    return true;
}

// Which port could not be had and how to choose another.
void reportPortProblem(int port, bool updatePort, int error)
{
    const char* option = updatePort ? "--update-port" : "--game-port";
    const char* variable = updatePort ? "BRENNMAR_UPDATE_PORT" : "BRENNMAR_GAME_PORT";
    if (error == EADDRINUSE) {
        std::fprintf(stderr,
                     "brennmar_server: port %d on 127.0.0.1 is taken by another program: choose a free one "
                     "with %s PORT (scripts/run: %s=PORT scripts/run)\n",
                     port, option, variable);
    } else {
        std::fprintf(stderr, "brennmar_server: cannot listen on 127.0.0.1:%d (%s): %s\n", port, option,
                     std::strerror(error));
    }
}

// $XDG_DATA_HOME/brennmar-server/, or ~/.local/share/brennmar-server/ without it.
std::string defaultDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/brennmar-server/";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share/brennmar-server/";
}

// Creates the folder and those above it; false when it is not there after.
bool makeFolders(const std::string& folder)
{
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
    struct stat info
    {
    };
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int serve(int argc, char** argv)
{
    std::string resources = BRENNMAR_SERVER_RESOURCES;
    std::string data = defaultDataFolder();
    int updatePort = 9000;
    int gamePort = 9001;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return usage();
        const char* value = argv[++i];
        if (option == "--resources") {
            resources = value;
        } else if (option == "--data") {
            data = value;
        } else if (option == "--update-port") {
            if (!parsePort(value, &updatePort)) return usage();
        } else if (option == "--game-port") {
            if (!parsePort(value, &gamePort)) return usage();
        } else {
            return usage();
        }
    }
    if (resources.empty() || resources.back() != '/') resources += '/';
    if (data.empty() || data.back() != '/') data += '/';
    if (!makeFolders(data)) {
        std::fprintf(stderr, "brennmar_server: cannot make the data folder %s\n", data.c_str());
        return 1;
    }

    // Held until the process ends.
    const DataFolderLock lock(data);
    if (!lock.held()) {
        std::fprintf(stderr, "brennmar_server: %s\n", lock.error().c_str());
        return 1;
    }

    const WireBytes bundleList = readFile(resources + "server_list.xml");
    const ResourceList files = GameService::servedFiles(resources, updatePort, gamePort);
    const WireBytes buildings = readFile(resources + "buildings.xml");
    std::random_device device;
    GameService service(files, GameService::cityOf(buildings), [&device] { return device(); }, nullptr,
                        data + "players.sqlite");
    if (!service.storeOk()) {
        std::fprintf(stderr, "brennmar_server: %s\n", service.storeError().c_str());
        return 1;
    }
    // A new player's first look at the map, his alliances and his mail finds someone there.
    service.seedNeighbours();
    // The start-up's writes leave no log behind: on a small disk that space is play's.
    service.store().truncateLog();

    // The bundle's own list keeps working before the update replaces it: its local ports are
    // served too, when free.
    std::vector<int> ports = {updatePort};
    if (gamePort != updatePort) ports.push_back(gamePort);
    const size_t required = ports.size();
    for (int port : GameService::localPorts(bundleList)) {
        if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
    }
    std::vector<int> listening;
    for (size_t i = 0; i < ports.size(); ++i) {
        const int fd = ServerLoop::listen(ports[i], nullptr);
        const int error = errno;
        if (fd >= 0) {
            listening.push_back(fd);
            continue;
        }
        if (i >= required) {
            std::fprintf(stderr, "brennmar_server: 127.0.0.1:%d of the bundle's own server list is not free: skipped\n",
                         ports[i]);
            continue;
        }
        reportPortProblem(ports[i], ports[i] == updatePort, error);
        for (int open : listening) ::close(open);
        return 1;
    }
    ServerLoop loop(service, listening);
    s_loop = &loop;
    struct sigaction action
    {
    };
    action.sa_handler = onSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::printf("brennmar_server: %zu files from %s, %zu players in %s, update port %d, game port %d\n",
                files.files().size(), resources.c_str(), service.playerCount(), data.c_str(), updatePort, gamePort);
    std::fflush(stdout);
    loop.run();
    s_loop = nullptr;
    for (int fd : listening) ::close(fd);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Whatever cannot be read or had at start-up ends the server with a message, never an abort.
    try {
        return serve(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brennmar_server: stopped: %s\n", error.what());
    }
    return 1;
}
