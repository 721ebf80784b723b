/*
 * Works out which folders the application uses, from environment variables first and from the
 * user's home or the executable's place otherwise. The data, cache and config folders share one
 * route: an absolute XDG value or a default under home, with the application's folder added.
 * Nothing is cached, so a changed environment shows at the next call. Only the data folder is
 * created when asked for; the others are merely named, so a caller that writes there makes them
 * first with makeFolders.
 */
#include "platform/linux/LinuxFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kApplicationFolder = "brennmar/";

std::string withSlash(std::string path)
{
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; the user database is asked next.
    if (home && *home) return home;
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return "";
}

// The base folder named by an XDG variable; relative values are invalid and ignored.
std::string xdgFolder(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return withSlash(value) + kApplicationFolder;
    return withSlash(homeFolder()) + fallbackUnderHome + kApplicationFolder;
}

}  // namespace

std::string LinuxFolders::documents()
{
    std::string folder = xdgFolder("XDG_DATA_HOME", ".local/share/");
    makeFolders(folder);
    return folder;
}

std::string LinuxFolders::caches()
{
    return xdgFolder("XDG_CACHE_HOME", ".cache/");
}

std::string LinuxFolders::preferences()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config/");
}

std::string LinuxFolders::resources()
{
    const char* configured = std::getenv("BRENNMAR_RESOURCES");
    if (configured && *configured) return withSlash(configured);

    std::vector<char> buffer(4096);
    // readlink adds no terminator, so its returned length bounds the string; a failure leaves it
    // empty and the folder becomes "./".
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    std::string executable = length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : "";
    const size_t slash = executable.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "./" : executable.substr(0, slash + 1);
    return folder + "Resources/";
}

bool LinuxFolders::makeFolders(const std::string& path)
{
    if (path.empty()) return false;
    // Usually there already: one look instead of a make per part of the path.
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    // Starting at 1 skips the root slash: "/a/b/" makes "/a", then "/a/b". EEXIST also covers a
    // plain file of that name, which is why the end of the method checks for a directory.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
