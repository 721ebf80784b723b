/*
 * Makes one-colour textures in memory and puts them into the shared caches, so that drawing code
 * that asks for an image or a sprite frame by name can find it without art files. texture() fills
 * a pixel buffer, wraps it in an image and caches the result under the given name. frames() makes
 * one such texture as a sheet and registers a list of frame names that each cover the whole of it.
 */
#include "SolidArt.h"

#include <algorithm>

#include "core/CCDictionary.h"
#include "core/CCString.h"
#include "core/textures/CCImage.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "scene/CCSpriteFrameCache.h"

namespace SolidArt {

CCTexture2D* texture(const char* name, int width, int height, const unsigned char rgba[4])
{
    // Four bytes a pixel, so 60 x 40 takes 9600; the cast comes first so that the product is
    // worked out in size_t.
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t p = 0; p < pixels.size(); p += 4) std::copy(rgba, rgba + 4, pixels.begin() + static_cast<long>(p));
    auto* image = new CCImage();
    image->initWithRawData(pixels.data(), static_cast<long>(pixels.size()), width, height, 8);
    CCTexture2D* made = CCTextureCache::sharedTextureCache()->addUIImage(image, name);
    image->release();
    return made;
}

CCTexture2D* frames(const std::vector<std::string>& names, const char* sheet, int width, int height,
                    const unsigned char rgba[4])
{
    CCTexture2D* made = texture(sheet, width, height, rgba);
    auto* frames = new CCDictionary();
    auto* entries = new CCDictionary();
    for (const std::string& name : names) {
        auto* entry = new CCDictionary();
        for (const char* key : {"x", "y", "offsetX", "offsetY"}) entry->setObject(CCString::create("0"), key);
        for (const char* key : {"width", "originalWidth"}) entry->setObject(CCString::createWithFormat("%d", width), key);
        for (const char* key : {"height", "originalHeight"})
            entry->setObject(CCString::createWithFormat("%d", height), key);
        entries->setObject(entry, name);
        entry->release();
    }
    frames->setObject(entries, "frames");
    entries->release();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithDictionary(frames, made);
    frames->release();
    return made;
}

}  // namespace SolidArt
