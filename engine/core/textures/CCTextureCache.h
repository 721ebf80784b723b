#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CCObject.h"

class CCDictionary;
class CCImagePrefetcher;
class CCImage;
class CCTexture2D;

// Decodes and uploads every image file once: maps the file's full path to the texture made from
// it. Loads on the calling (main) thread; images asked for ahead are decoded on a worker.
class CCTextureCache : public CCObject
{
public:
    CCTextureCache();
    ~CCTextureCache() override;

    // Created on first use.
    static CCTextureCache* sharedTextureCache();
    // Releases the cache and with it the cache's reference to every texture.
    static void purgeSharedTextureCache();

    // The texture of the file, loaded and cached on first use; the loader is chosen from the
    // lower-cased full path. Null when the file cannot be read, decoded or uploaded (an image
    // larger than the maximum texture size included); nothing is cached then.
    CCTexture2D* addImage(const char* path);
    // Decodes the image files on a worker thread, so that addImage of one of them later only
    // uploads it. Files already cached, missing ones and compressed textures are left to addImage.
    void prefetchImages(const std::vector<std::string>& paths);
    // Whatever the shared cache, if there is one, decoded ahead from the file at fullPath is not
    // handed out: the file changed.
    static void dropPrefetched(const std::string& fullPath);
    // Returns once every image asked for ahead so far is decoded (or failed to).
    void waitUntilPrefetched();
    // Images asked for ahead and not yet taken by addImage or dropped.
    size_t prefetchedImages() const;
    // Cached under path as given. Null when the file does not load.
    CCTexture2D* addPVRImage(const char* path);
    CCTexture2D* addETCImage(const char* path);
    // With a key the texture is cached under the key's full path and autoreleased; without one
    // the caller owns the new texture. Null when the image cannot become a texture.
    CCTexture2D* addUIImage(CCImage* image, const char* key);

    // Loads nothing.
    CCTexture2D* textureForKey(const char* key);
    void removeTextureForKey(const char* key);
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();

private:
    CCTexture2D* addCompressedImage(const char* path, bool (CCTexture2D::*init)(const char*));

    CCDictionary* m_pTextures;
    std::unique_ptr<CCImagePrefetcher> m_prefetcher;
};
