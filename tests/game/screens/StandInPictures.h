#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "game/data/DataTestSupport.h"
#include "core/CCFileUtils.h"
#include "core/textures/CCTextureCache.h"

// Takes every picture a fixture put in the bundle's download folder out of it and out of the
// texture cache, so that the generated theme draws them as a player would see them.
inline void dropStandInPictures(SampleBundle& bundle)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(bundle.home.file("data/brennmar/"), error)) {
        if (entry.path().extension() != ".png") continue;
        CCTextureCache::sharedTextureCache()->removeTextureForKey(entry.path().filename().string().c_str());
        std::filesystem::remove(entry.path(), error);
    }
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}
