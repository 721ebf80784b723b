/*
 * Turns sprite sheet property lists into named frames and finds them again by name or alias.
 * Loading a file leads from the plist to its texture and then to the dictionary loader, which
 * reads each entry by the sheet's format and stores a frame for it. Frames, aliases and the names
 * of loaded plists live in three containers that init creates, so init has to run before any
 * loading, removal or lookup; the shared getter takes care of that. Removal reads the plist again
 * to learn which names to drop.
 */
#include "scene/CCSpriteFrameCache.h"

#include <cstdlib>

#include "core/CCArray.h"
#include "core/CCDictionary.h"
#include "core/CCFileUtils.h"
#include "core/CCString.h"
#include "core/textures/CCTextureCache.h"
#include "scene/CCSpriteFrame.h"

namespace {

// Owns the creation reference of the shared cache; null before the first use and after a purge.
CCSpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

// Gives null both for a missing key and for a value that is no dictionary, so callers need one
// check only. The dictionary passed in must not be null.
CCDictionary* dictionaryFor(CCDictionary* dictionary, const char* key)
{
    return dynamic_cast<CCDictionary*>(dictionary->objectForKey(key));
}

// The frame layout of one sheet format, or false for a format with no known layout.
bool readFrame(CCDictionary* entry, int format, CCRect& rect, bool& rotated, CCPoint& offset,
               CCSize& originalSize)
{
    // Formats 0 and 1 read no rotation entry, so their frames keep this value.
    rotated = false;
    switch (format) {
        case 0: {
            const float x = entry->valueForKey("x")->floatValue();
            const float y = entry->valueForKey("y")->floatValue();
            const float width = entry->valueForKey("width")->floatValue();
            const float height = entry->valueForKey("height")->floatValue();
            const float offsetX = entry->valueForKey("offsetX")->floatValue();
            const float offsetY = entry->valueForKey("offsetY")->floatValue();
            // The sign of both sizes is dropped below, so -64 becomes 64. Widening to long long
            // first matters for the smallest int, whose positive counterpart does not fit an int.
            const int originalWidth = entry->valueForKey("originalWidth")->intValue();
            const int originalHeight = entry->valueForKey("originalHeight")->intValue();
            rect = CCRect(x, y, width, height);
            offset = CCPoint(offsetX, offsetY);
            // Some packers write negative original sizes.
            originalSize = CCSize(static_cast<float>(std::abs(static_cast<long long>(originalWidth))),
                                  static_cast<float>(std::abs(static_cast<long long>(originalHeight))));
            return true;
        }
        case 1:
        case 2: {
            rect = CCRectFromString(entry->valueForKey("frame")->getCString());
            if (format == 2) rotated = entry->valueForKey("rotated")->boolValue();
            offset = CCPointFromString(entry->valueForKey("offset")->getCString());
            originalSize = CCSizeFromString(entry->valueForKey("sourceSize")->getCString());
            return true;
        }
        case 3: {
            const CCSize spriteSize = CCSizeFromString(entry->valueForKey("spriteSize")->getCString());
            offset = CCPointFromString(entry->valueForKey("spriteOffset")->getCString());
            originalSize = CCSizeFromString(entry->valueForKey("spriteSourceSize")->getCString());
            const CCRect textureRect = CCRectFromString(entry->valueForKey("textureRect")->getCString());
            rotated = entry->valueForKey("textureRotated")->boolValue();
            // The size part of "textureRect" is not what the packers mean: the sprite size is.
            rect = CCRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
            return true;
        }
        default:
            // The loader skips the entry on false, so a sheet of an unknown format adds no frames
            // and no aliases.
            return false;
    }
}

// The plist name with its extension replaced by ".png"; a name without extension gets ".png"
// appended (a dot inside a folder name is no extension).
std::string defaultTexturePath(const std::string& plist)
{
    // Only a dot after the last slash starts an extension: "ui/menu.plist" becomes "ui/menu.png",
    // while "ui.v2/menu" becomes "ui.v2/menu.png".
    const size_t dot = plist.find_last_of('.');
    const size_t slash = plist.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

}  // namespace

CCSpriteFrameCache::~CCSpriteFrameCache()
{
    // The pointers are still null in a cache that is destroyed without init having run.
    if (m_pSpriteFrames) m_pSpriteFrames->release();
    if (m_pSpriteFramesAliases) m_pSpriteFramesAliases->release();
    delete m_pLoadedFileNames;
}

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache()
{
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new CCSpriteFrameCache();
        s_sharedSpriteFrameCache->init();
    }
    return s_sharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache()
{
    if (!s_sharedSpriteFrameCache) return;
    // Gives up only the static pointer's reference. Code that retained the old cache keeps that
    // object, which is then no longer the shared one.
    s_sharedSpriteFrameCache->release();
    s_sharedSpriteFrameCache = nullptr;
}

bool CCSpriteFrameCache::init()
{
    m_pSpriteFrames = new CCDictionary();
    m_pSpriteFramesAliases = new CCDictionary();
    m_pLoadedFileNames = new std::set<std::string>();
    return true;
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture)
{
    if (!dictionary) return;
    CCDictionary* metadata = dictionaryFor(dictionary, "metadata");
    CCDictionary* frames = dictionaryFor(dictionary, "frames");
    // A sheet without metadata is read as format 0.
    const int format = metadata ? metadata->valueForKey("format")->intValue() : 0;
    if (!frames || frames->count() == 0) return;

    CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element)
    {
        const char* name = element->getStrKey();
        // This test comes before the aliases are read, so an entry whose name is already taken
        // adds no aliases either.
        if (m_pSpriteFrames->objectForKey(name)) continue;
        auto* entry = dynamic_cast<CCDictionary*>(element->getObject());
        if (!entry) continue;

        CCRect rect;
        bool rotated = false;
        CCPoint offset;
        CCSize originalSize;
        if (!readFrame(entry, format, rect, rotated, offset, originalSize)) continue;

        if (format == 3) {
            if (auto* aliases = dynamic_cast<CCArray*>(entry->objectForKey("aliases"))) {
                // One string object serves all aliases of the frame. Unlike frame names, aliases
                // are set without checking for an earlier one.
                auto* frameName = new CCString(name);
                for (unsigned int i = 0; i < aliases->count(); ++i) {
                    if (auto* alias = dynamic_cast<CCString*>(aliases->objectAtIndex(i))) {
                        m_pSpriteFramesAliases->setObject(frameName, alias->getCString());
                    }
                }
                frameName->release();
            }
        }

        auto* frame = new CCSpriteFrame();
        frame->initWithTexture(texture, rect, rotated, offset, originalSize);
        m_pSpriteFrames->setObject(frame, name);
        // The dictionary holds its own reference by now, so the creation reference is given back.
        frame->release();
    }
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist)
{
    // The set holds names as the caller wrote them, not resolved paths. Two spellings of one file
    // therefore count as two sheets, and the second load finds its frame names already taken.
    if (!plist || m_pLoadedFileNames->count(plist)) return;

    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(plist);
    // The dictionary arrives with a reference owned by this method, which is why it is released at
    // the end instead of being left to the autorelease pool.
    CCDictionary* dictionary = CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    // The default picture may have been decoded ahead: one this sheet does not take is dropped.
    const std::string defaultPath = defaultTexturePath(plist);
    if (!dictionary) {
        CCTextureCache::dropPrefetched(files->fullPathForFilename(defaultPath.c_str()));
        return;
    }

    std::string texturePath;
    if (CCDictionary* metadata = dictionaryFor(dictionary, "metadata")) {
        texturePath = metadata->valueForKey("textureFileName")->getCString();
    }
    if (!texturePath.empty()) {
        texturePath = files->fullPathFromRelativeFile(texturePath.c_str(), plist);
    } else {
        texturePath = defaultPath;
    }
    const std::string defaultFullPath = files->fullPathForFilename(defaultPath.c_str());
    // Full paths are compared because two different names can lead to the same file. If they
    // match, the picture decoded ahead is the one about to be loaded and has to stay.
    if (files->fullPathForFilename(texturePath.c_str()) != defaultFullPath) CCTextureCache::dropPrefetched(defaultFullPath);

    if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str())) {
        addSpriteFramesWithDictionary(dictionary, texture);
        // The sheet is marked only after its texture has loaded, so a failed load is tried again
        // on the next call.
        m_pLoadedFileNames->insert(plist);
    }
    dictionary->release();
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist)
{
    if (!plist) return;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    // The cache does not record which sheet a frame came from, so the names have to be read from
    // the plist again. If that fails, the frames and the loaded mark both stay.
    CCDictionary* dictionary = CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    if (!dictionary) return;
    removeSpriteFramesFromDictionary(dictionary);
    // The mark is found by its text, so the name has to be spelt as it was for loading. Once the
    // mark is gone, the sheet can be loaded again.
    m_pLoadedFileNames->erase(plist);
    dictionary->release();
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(CCDictionary* dictionary)
{
    if (!dictionary) return;
    CCDictionary* frames = dictionaryFor(dictionary, "frames");
    CCArray* keys = CCArray::create();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element)
    {
        // Frames are matched by name alone, so a name listed here is dropped even if another sheet
        // defined it. Called directly, this method leaves the loaded marks untouched.
        if (m_pSpriteFrames->objectForKey(element->getStrKey())) {
            keys->addObject(CCString::create(element->getStrKey()));
        }
    }
    m_pSpriteFrames->removeObjectsForKeys(keys);
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name)
{
    if (!name) return nullptr;
    CCObject* frame = m_pSpriteFrames->objectForKey(name);
    if (!frame) {
        // A frame name wins over an alias of the same text. The alias leads to a name rather than
        // a frame, so it works again as soon as a frame of that name is loaded anew.
        if (auto* frameName = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name))) {
            frame = m_pSpriteFrames->objectForKey(frameName->getCString());
        }
    }
    // The static cast relies on addSpriteFramesWithDictionary being the one place that fills this
    // dictionary, with sprite frames only. The caller gets no reference of its own.
    return static_cast<CCSpriteFrame*>(frame);
}
