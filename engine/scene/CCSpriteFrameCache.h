#pragma once

#include <set>
#include <string>

#include "core/CCObject.h"

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

// The process-wide store of sprite frames by name. Loads sprite-sheet property lists (formats 0 to
// 3) with their textures, resolves alias names, and remembers which sheets are loaded.
class CCSpriteFrameCache : public CCObject
{
public:
    CCSpriteFrameCache() = default;
    ~CCSpriteFrameCache() override;

    static CCSpriteFrameCache* sharedSpriteFrameCache();
    // The next sharedSpriteFrameCache builds a fresh, empty cache.
    static void purgeSharedSpriteFrameCache();

    bool init();

    // Loads a sheet once; its texture is the metadata's "textureFileName" next to the plist, else
    // the plist's name with ".png". A sheet whose plist or texture cannot be loaded adds nothing.
    void addSpriteFramesWithFile(const char* plist);
    // The first sheet to define a name keeps it.
    void addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture);
    // Drops the frames the sheet names (aliases stay and then resolve to nothing).
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromDictionary(CCDictionary* dictionary);

    // The frame of that name or alias; null when there is none.
    CCSpriteFrame* spriteFrameByName(const char* name);

private:
    CCDictionary* m_pSpriteFrames = nullptr;
    // Alias name to a CCString holding the frame name.
    CCDictionary* m_pSpriteFramesAliases = nullptr;
    std::set<std::string>* m_pLoadedFileNames = nullptr;
};
