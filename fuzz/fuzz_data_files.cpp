#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/CCArray.h"
#include "core/CCFileUtils.h"
#include "data/DataLoaders.h"
#include "data/help/Help.h"
#include "framework/AppDelegate.h"
#include "framework/MICanLoad.h"

// The game's XML data files, which the resource update downloads. The first byte picks the file,
// the rest is its content: one of the registered caches' files, loaded through its cache, or a
// help topic, read as the help screen reads it.
namespace {

// The registry's files, in its order.
const char* const kFiles[] = {
    "platform_params.xml", "stringsRes.xml",     "server_list.xml",      "accounts.xml",
    "items.xml",           "gamedata.xml",       "shop.xml",             "vips.xml",
    "chat_channels.xml",   "ban_words.xml",      "daily_rewards.xml",    "campaign_skill.xml",
    "gears.xml",           "gear_crafts.xml",    "random_name.xml",      "hero_skill.xml",
    "hero_skill_graph.xml", "buildings.xml",     "researches.xml",       "troops.xml",
    "campaign_enemies.xml", "campaigns.xml",     "scrolls.xml",          "boosts.xml",
    "research_graph.xml",  "map_lair.xml",       "wonder_params.xml",    "prisoner_param.xml",
    "feature_unlock.xml",  "quest.xml",          "help_groups.xml",      "events.xml",
};
constexpr size_t kFileCount = sizeof(kFiles) / sizeof(kFiles[0]);

std::string s_writable;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Saved accounts live in the writable folder: keep it in the scratch folder.
    setenv("XDG_DATA_HOME", fuzz::scratchFolder().c_str(), 1);
    s_writable = CCFileUtils::sharedFileUtils()->getWritablePath();
    CCFileUtils::sharedFileUtils()->setSearchPaths(std::vector<std::string>{s_writable});
    registerDataLoaders();
    if (getDataLoaders()->count() != kFileCount) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t pick = data[0] % (kFileCount + 1);
    const char* name = pick < kFileCount ? kFiles[pick] : "topic.hlp";
    const std::string path = fuzz::writeScratch(data + 1, size - 1, name);
    std::rename(path.c_str(), (s_writable + name).c_str());
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    if (pick < kFileCount) {
        dynamic_cast<MICanLoad*>(getDataLoaders()->objectAtIndex(static_cast<unsigned int>(pick)))->load();
    } else {
        auto* help = new Help();
        help->initWithFile(name);
        help->release();
    }
    fuzz::endFrame();
    return 0;
}
