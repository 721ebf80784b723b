#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/CCFileUtils.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/PlatformParamCache.h"

// The game's XML data files, which the resource update downloads: the same bytes as the string
// table, the game constants and the platform parameters, each loaded through its cache.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CCFileUtils::sharedFileUtils()->setSearchPaths(std::vector<std::string>{fuzz::scratchFolder()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* name : {"stringsRes.xml", "gamedata.xml", "platform_params.xml"}) fuzz::writeScratch(data, size, name);
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    StringResCache::sharedStringResCache()->load();
    GameData::sharedGameData()->load();
    PlatformParamCache::sharedCache()->load();
    fuzz::endFrame();
    return 0;
}
