/*
 * Resolves relative paths against the resources folder, adding the joining slash if absent; only a
 * regular file counts, so a directory of that name leaves the path unchanged.
 */
#include "platform/linux/CDUtilities.h"

#include <sys/stat.h>

#include "platform/linux/LinuxFolders.h"

std::string CDUtilities::fullPathFromRelativePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/') return path;
    if (path.empty()) return path;
    std::string root = LinuxFolders::resources();
    if (!root.empty() && root.back() != '/') root += '/';
    const std::string candidate = root + path;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return candidate;
    return path;
}
