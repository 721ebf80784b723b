/*
 * Adds each named image to the shared texture cache unless it is already there.
 */
#include "screens/main/HudImages.h"

#include "core/textures/CCTextureCache.h"

void loadHudImages(std::initializer_list<const char*> names)
{
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    for (const char* name : names) {
        if (cache->textureForKey(name) == nullptr) cache->addImage(name);
    }
}
