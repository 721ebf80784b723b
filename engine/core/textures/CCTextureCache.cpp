/*
 * Loads images into textures and shares them through a dictionary, which holds a reference to each
 * cached texture. addImage resolves the path, looks in the dictionary, and then either hands
 * compressed files to their own loaders or builds a texture from a prefetched or freshly decoded
 * image. Prefetching uses the same full paths and format choice, so that addImage can pick up the
 * result. A texture whose only reference is the cache's counts as unused and goes in
 * removeUnusedTextures, so callers that keep one must retain it.
 */
#include "core/textures/CCTextureCache.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/CCDictionary.h"
#include "core/CCFileUtils.h"
#include "core/textures/CCImage.h"
#include "core/textures/CCImagePrefetcher.h"
#include "core/textures/CCTexture2D.h"

namespace {

CCTextureCache* s_sharedTextureCache = nullptr;

bool contains(const std::string& text, const char* part)
{
    // Matches anywhere in the text, so a name with a further suffix such as "a.pvr.ccz" still
    // counts as ".pvr".
    return text.find(part) != std::string::npos;
}

std::string lowerCase(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can give.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Has to name the same types that addImage sends to the compressed loaders, because those never
// ask the prefetcher.
bool isCompressedTexture(const std::string& lower)
{
    return contains(lower, ".pvr") || contains(lower, ".pkm");
}

// Expects a lower-case path, and the first match wins: "a.png.webp" is taken as PNG.
CCImage::EImageFormat imageFormatOf(const std::string& lower)
{
    if (contains(lower, ".png")) return CCImage::kFmtPng;
    if (contains(lower, ".jpg") || contains(lower, ".jpeg")) return CCImage::kFmtJpg;
    if (contains(lower, ".tif") || contains(lower, ".tiff")) return CCImage::kFmtTiff;
    if (contains(lower, ".webp")) return CCImage::kFmtWebp;
    return CCImage::kFmtUnKnown;
}

}  // namespace

CCTextureCache::CCTextureCache() : m_pTextures(new CCDictionary()), m_prefetcher(std::make_unique<CCImagePrefetcher>())
{
}

CCTextureCache::~CCTextureCache()
{
    m_prefetcher.reset();
    m_pTextures->release();
}

CCTextureCache* CCTextureCache::sharedTextureCache()
{
    if (!s_sharedTextureCache) s_sharedTextureCache = new CCTextureCache();
    return s_sharedTextureCache;
}

// Textures retained elsewhere outlive the cache; the next sharedTextureCache call starts an empty
// one.
void CCTextureCache::purgeSharedTextureCache()
{
    if (s_sharedTextureCache) s_sharedTextureCache->release();
    s_sharedTextureCache = nullptr;
}

// Returns a texture the caller does not own, or null when the path cannot be resolved or loading
// fails.
CCTexture2D* CCTextureCache::addImage(const char* path)
{
    if (!path) return nullptr;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;
    if (auto* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(fullPath))) return cached;

    const std::string lower = lowerCase(fullPath);
    if (contains(lower, ".pvr")) return addPVRImage(fullPath.c_str());
    if (contains(lower, ".pkm")) return addETCImage(fullPath.c_str());

    // Taken or newly made, the image carries one reference that belongs to this function and is
    // released at the end.
    CCImage* image = m_prefetcher->take(fullPath);
    if (image == nullptr) {
        image = new CCImage();
        if (!image->initWithImageFile(fullPath.c_str(), imageFormatOf(lower))) {
            image->release();
            return nullptr;
        }
    }
    auto* texture = new CCTexture2D();
    if (texture->initWithImage(image)) {
        m_pTextures->setObject(texture, fullPath);
        // Gives up the reference from new, leaving the dictionary as the sole owner, so the
        // texture counts as unused until someone retains it.
        texture->release();
    } else {
        // Too large for GL: nothing to cache and nothing to hand out.
        texture->release();
        texture = nullptr;
    }
    image->release();
    return texture;
}

void CCTextureCache::prefetchImages(const std::vector<std::string>& paths)
{
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    for (const std::string& path : paths) {
        const std::string fullPath = files->fullPathForFilename(path.c_str());
        // Skips files that cannot be found and those already cached, for which addImage would
        // never take the decoded image.
        if (fullPath.empty() || m_pTextures->objectForKey(fullPath) != nullptr) continue;
        const std::string lower = lowerCase(fullPath);
        if (isCompressedTexture(lower)) continue;
        m_prefetcher->prefetch(fullPath, imageFormatOf(lower));
    }
}

// Expects a path already resolved to its full form, and does not create the cache just to drop
// something from it.
void CCTextureCache::dropPrefetched(const std::string& fullPath)
{
    if (s_sharedTextureCache && !fullPath.empty()) s_sharedTextureCache->m_prefetcher->drop(fullPath);
}

void CCTextureCache::waitUntilPrefetched()
{
    m_prefetcher->waitUntilDecoded();
}

size_t CCTextureCache::prefetchedImages() const
{
    return m_prefetcher->count();
}

// Shared by both compressed loaders, which differ only in the init method passed. The key is the
// path as given; addImage passes the full path, so its own lookup finds the texture next time.
CCTexture2D* CCTextureCache::addCompressedImage(const char* path, bool (CCTexture2D::*init)(const char*))
{
    if (!path) return nullptr;
    if (auto* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(path))) return cached;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    auto* texture = new CCTexture2D();
    if (!(texture->*init)(fullPath.c_str())) {
        texture->release();
        return nullptr;
    }
    m_pTextures->setObject(texture, path);
    // The reference from new lasts until the autorelease pool drains, so removeUnusedTextures
    // spares the texture until then.
    texture->autorelease();
    return texture;
}

CCTexture2D* CCTextureCache::addPVRImage(const char* path)
{
    return addCompressedImage(path, &CCTexture2D::initWithPVRFile);
}

CCTexture2D* CCTextureCache::addETCImage(const char* path)
{
    return addCompressedImage(path, &CCTexture2D::initWithETCFile);
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key)
{
    std::string fullPath;
    if (key) {
        fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(key);
        if (auto* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(fullPath))) return cached;
    }
    auto* texture = new CCTexture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    // Without a key nothing is cached, and the caller receives the reference from new and must
    // release it.
    if (!key) return texture;
    m_pTextures->setObject(texture, fullPath);
    texture->autorelease();
    return texture;
}

// Only looks up: a texture that is not cached gives null and is not loaded.
CCTexture2D* CCTextureCache::textureForKey(const char* key)
{
    if (!key) return nullptr;
    return static_cast<CCTexture2D*>(
        m_pTextures->objectForKey(CCFileUtils::sharedFileUtils()->fullPathForFilename(key)));
}

// Drops just the cache's reference. A texture still retained elsewhere lives on, and a later
// addImage for that path makes a second one.
void CCTextureCache::removeTextureForKey(const char* key)
{
    if (!key) return;
    m_pTextures->removeObjectForKey(CCFileUtils::sharedFileUtils()->fullPathForFilename(key));
}

void CCTextureCache::removeUnusedTextures()
{
    if (m_pTextures->count() == 0) return;
    // Collected first, so that the walk does not depend on the removals.
    std::vector<std::string> unused;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pTextures, element)
    {
        // A count of 1 is the dictionary's own reference. The key is copied into a string because
        // removing the entry ends the element's life.
        if (element->getObject()->retainCount() == 1) unused.emplace_back(element->getStrKey());
    }
    for (const std::string& key : unused) m_pTextures->removeObjectForKey(key);
}
