/*
 * Gives a test its own folder on disk and its own environment values, both undone by destructors.
 * The folder gets a unique name when constructed, files and subfolders are made under it on
 * demand, and the whole tree is deleted at the end. The static readers take full paths, such as
 * those write() and makeFolder() return.
 */
#include "support/TemporaryFolder.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// A result other than 0 stops the nftw walk, so the first entry that cannot be removed ends the
// clean-up.
int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

void makeFolders(const std::string& path)
{
    // The search starts at 1 to skip the root slash: "/tmp/a/b" makes "/tmp", "/tmp/a" and, after
    // the loop, "/tmp/a/b". A folder that already exists only makes mkdir fail, which is ignored.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0700);
    }
    mkdir(path.c_str(), 0700);
}

}  // namespace

TemporaryFolder::TemporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brennmar-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot create a temporary folder");
    m_path = std::string(buffer.data()) + "/";
}

TemporaryFolder::~TemporaryFolder()
{
    // FTW_DEPTH visits contents before their folder, which must be empty to be removed; FTW_PHYS
    // keeps the walk from following symbolic links out of the tree.
    nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string TemporaryFolder::write(const std::string& relative, const std::string& bytes) const
{
    const std::string full = file(relative);
    const size_t slash = full.find_last_of('/');
    makeFolders(full.substr(0, slash));
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + full);
    return full;
}

std::string TemporaryFolder::makeFolder(const std::string& relative) const
{
    std::string full = file(relative);
    if (full.back() != '/') full += '/';
    makeFolders(full.substr(0, full.size() - 1));
    return full;
}

std::optional<std::string> TemporaryFolder::read(const std::string& fullPath)
{
    std::ifstream in(fullPath, std::ios::binary);
    // A file that cannot be opened gives nullopt, while an empty file gives an empty string.
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool TemporaryFolder::exists(const std::string& fullPath)
{
    struct stat info;
    return stat(fullPath.c_str(), &info) == 0;
}

std::vector<std::string> TemporaryFolder::entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened looks the same as an empty one; otherwise names come in
    // readdir's order, which is not sorted.
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

ScopedEnvironment::ScopedEnvironment(const char* name, std::optional<std::string> value) : m_name(name)
{
    // The old value is copied before the change, since setenv or unsetenv can invalidate getenv's
    // pointer.
    if (const char* previous = std::getenv(name)) m_previous = previous;
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnvironment::~ScopedEnvironment()
{
    // A variable that was set but empty is set to empty again; one that was missing is removed.
    if (m_previous) {
        setenv(m_name.c_str(), m_previous->c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}
