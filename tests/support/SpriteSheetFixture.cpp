/*
 * Builds a sheet dictionary in memory, a "frames" entry holding one dictionary per name, and
 * registers it with the shared frame cache. The same dictionary is kept to unregister the frames
 * later.
 */
#include "support/SpriteSheetFixture.h"

#include "core/CCDictionary.h"
#include "core/CCString.h"
#include "scene/CCSpriteFrameCache.h"

SpriteSheetFixture::SpriteSheetFixture(const std::vector<std::string>& names, int side, CCTexture2D* texture)
    : m_sheet(new CCDictionary())
{
    auto* frames = new CCDictionary();
    for (size_t i = 0; i < names.size(); ++i) {
        auto* entry = new CCDictionary();
        // With a side of 32, the third name (i = 2) gets x = 64.
        entry->setObject(CCString::createWithFormat("%d", static_cast<int>(i) * side), "x");
        for (const char* key : {"y", "offsetX", "offsetY"}) entry->setObject(CCString::create("0"), key);
        for (const char* key : {"width", "height", "originalWidth", "originalHeight"})
            entry->setObject(CCString::createWithFormat("%d", side), key);
        frames->setObject(entry, names[i]);
        // The parent dictionary retains the entry, so this gives up only the reference from new.
        entry->release();
    }
    m_sheet->setObject(frames, "frames");
    frames->release();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithDictionary(m_sheet, texture);
}

SpriteSheetFixture::~SpriteSheetFixture()
{
    // The removal reads the frame names from the sheet, so it comes before the release.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromDictionary(m_sheet);
    m_sheet->release();
}
