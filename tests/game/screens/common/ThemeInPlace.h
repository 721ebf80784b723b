#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine.h"

// Takes back the plain pictures a base fixture left in a folder the search paths find first, so
// that the screens draw the generated theme's pictures as a player would see them; a picture that
// was loaded is loaded again from the theme. Returns the names taken back.
inline std::vector<std::string> putThemeInPlace(const std::string& folder)
{
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    }
    // A texture's key is the path its name finds, so it goes before its file.
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    std::vector<std::string> loaded;
    for (const std::string& name : names) {
        if (textures->textureForKey(name.c_str()) == nullptr) continue;
        loaded.push_back(name);
        textures->removeTextureForKey(name.c_str());
    }
    for (const std::string& name : names) std::filesystem::remove(std::filesystem::path(folder) / name);
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    for (const std::string& name : loaded) textures->addImage(name.c_str());
    return names;
}
