#include "game/screens/ThemedStandIns.h"

#include <cstdio>
#include <string>

#include "core/textures/CCTextureCache.h"
#include "game/data/DataTestSupport.h"
#include "support/SourceTree.h"

void dropThemedStandIns(SampleBundle& bundle)
{
    const std::string theme = SourceTree::placeholderArt();
    if (theme.empty()) return;
    const std::string folder = bundle.home.file("data/brennmar/");
    for (const std::string& name : TemporaryFolder::entries(folder)) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
        if (!TemporaryFolder::exists(theme + name)) continue;
        // The stand-in's texture goes while its file still names it.
        CCTextureCache::sharedTextureCache()->removeTextureForKey(name.c_str());
        std::remove((folder + name).c_str());
    }
    // Lookups cached earlier may still name the files just deleted.
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}
