#include "support/ThemedFileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <utility>
#include <vector>

#include "core/textures/CCTextureCache.h"

namespace {

// The folder of the fallback in force, empty when there is none.
std::string& themedFallbackFolder()
{
    static std::string folder;
    return folder;
}

std::string themedExtensionOf(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return "";
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The picture thread searches too.
std::mutex s_lackingMutex;

// The names the bundle lacks while a Lacking lives.
std::set<std::string>& lackingNames()
{
    static std::set<std::string> names;
    return names;
}

// Those of them a search asked for.
std::set<std::string>& lackingAsked()
{
    static std::set<std::string> names;
    return names;
}

// True when the bundle lacks the name; the search is recorded.
bool askLacking(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(s_lackingMutex);
    if (lackingNames().count(name) == 0) return false;
    lackingAsked().insert(name);
    return true;
}

// The pictures of those names that were loaded when the Lacking began.
std::vector<std::string>& lackingWereLoaded()
{
    static std::vector<std::string> names;
    return names;
}

bool isThemedImage(const std::string& extension)
{
    return extension == "png" || extension == "jpg" || extension == "jpeg";
}

// Images, sprite sheets and bitmap fonts; not sounds, data files or help pages.
bool isThemedPicture(const std::string& extension)
{
    return isThemedImage(extension) || extension == "plist" || extension == "fnt";
}

bool isThemedFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

ThemedFileUtils::ThemedFileUtils(std::string folder) : m_folder(std::move(folder))
{
    if (!m_folder.empty() && m_folder.back() != '/') m_folder += '/';
}

std::string ThemedFileUtils::fullPathForFilename(const char* pszFileName)
{
    if (pszFileName != nullptr && askLacking(getNewFilename(pszFileName))) return pszFileName;
    std::string found = CCFileUtilsLinux::fullPathForFilename(pszFileName);
    if (pszFileName == nullptr || found != pszFileName || isAbsolutePath(found)) return found;

    const std::string name = getNewFilename(pszFileName);
    const std::string extension = themedExtensionOf(name);
    // A name stays inside the folder.
    if (!isThemedPicture(extension) || name.find("..") != std::string::npos) return found;
    const std::string themed = m_folder + name;
    // Not cached by name: a picture the test writes later must still win.
    return isThemedFile(themed) ? themed : found;
}

ThemedFileUtils::Fallback::Fallback(const std::string& folder)
{
    themedFallbackFolder() = folder;
    reinstate();
}

ThemedFileUtils::Fallback::~Fallback()
{
    themedFallbackFolder().clear();
    if (dynamic_cast<ThemedFileUtils*>(s_sharedFileUtils) != nullptr) replaceShared(new CCFileUtilsLinux());
}

void ThemedFileUtils::reinstate()
{
    const std::string& folder = themedFallbackFolder();
    if (folder.empty() || dynamic_cast<ThemedFileUtils*>(s_sharedFileUtils) != nullptr) return;
    replaceShared(new ThemedFileUtils(folder));
}

void ThemedFileUtils::replaceShared(CCFileUtils* replacement)
{
    replacement->init();
    CCFileUtils* current = s_sharedFileUtils;
    if (current != nullptr) {
        replacement->setSearchResolutionsOrder(current->getSearchResolutionsOrder());
        replacement->setSearchPaths(current->getSearchPaths());
    }
    s_sharedFileUtils = replacement;
    delete current;
}

ThemedFileUtils::Lacking::Lacking(std::set<std::string> names)
{
    // Cached under the path the name resolved to while it was there.
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    for (const std::string& name : names) {
        if (textures->textureForKey(name.c_str()) == nullptr) continue;
        lackingWereLoaded().push_back(name);
        textures->removeTextureForKey(name.c_str());
    }
    const std::lock_guard<std::mutex> lock(s_lackingMutex);
    lackingNames() = std::move(names);
    lackingAsked().clear();
}

ThemedFileUtils::Lacking::~Lacking()
{
    {
        const std::lock_guard<std::mutex> lock(s_lackingMutex);
        lackingNames().clear();
        lackingAsked().clear();
    }
    for (const std::string& name : lackingWereLoaded()) CCTextureCache::sharedTextureCache()->addImage(name.c_str());
    lackingWereLoaded().clear();
}

std::set<std::string> ThemedFileUtils::Lacking::asked() const
{
    const std::lock_guard<std::mutex> lock(s_lackingMutex);
    return lackingAsked();
}
