#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine.h"

// Takes back the plain pictures a base fixture left in a folder the search paths find first, and
// their textures, so that the screens draw the generated theme's pictures as a player would see
// them. Returns the names taken back.
inline std::vector<std::string> putThemeInPlace(const std::string& folder)
{
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    }
    // A texture's key is the path its name finds, so it goes before its file.
    for (const std::string& name : names) CCTextureCache::sharedTextureCache()->removeTextureForKey(name.c_str());
    for (const std::string& name : names) std::filesystem::remove(std::filesystem::path(folder) / name);
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    return names;
}
