/*
 * Writes the input to a scratch file, parses it as a property list, and adds its frames to the
 * sprite frame cache over one 4 by 4 texture kept between inputs.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/CCDictionary.h"
#include "core/CCFileUtils.h"
#include "core/textures/CCTexture2D.h"
#include "scene/CCSpriteFrameCache.h"

// Sprite-sheet property lists (formats 0 to 3) over a small texture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureGL();
    static CCTexture2D* texture = [] {
        // 4 by 4 pixels at 4 bytes each, 64 bytes in total.
        static const uint8_t pixels[4 * 4 * 4] = {};
        auto* made = new CCTexture2D();
        made->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSize(4, 4));
        return made;
    }();

    const std::string path = fuzz::writeScratch(data, size, "sheet.plist");
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    CCDictionary* sheet = files->createCCDictionaryWithContentsOfFile(path);
    if (sheet) {
        CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
        cache->addSpriteFramesWithDictionary(sheet, texture);
        cache->spriteFrameByName("a.png");
        sheet->release();
        // The cache is a shared object, so it is purged to keep this input's frames out of the
        // next run.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    }
    files->purgeCachedEntries();
    fuzz::endFrame();
    return 0;
}
