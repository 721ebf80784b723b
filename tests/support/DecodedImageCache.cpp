/*
 * Answers repeated image loads from memory. keep() stores its own copy of the decoded pixels under
 * the full path, and find() hands out a fresh copy while the path, the format and the file's stamp
 * all match. Both check the folders and stat the file before taking the mutex, which guards only
 * the map; the folder list is not changed after construction.
 */
#include "support/DecodedImageCache.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <sys/stat.h>

#include "support/SourceTree.h"

DecodedImageCache::DecodedImageCache(std::vector<std::string> folders)
{
    for (std::string& folder : folders)
        if (!folder.empty()) m_folders.push_back(std::move(folder));
}

DecodedImageCache& DecodedImageCache::forTests()
{
    static DecodedImageCache cache({SourceTree::sampleResources(), SourceTree::placeholderArt()});
    return cache;
}

bool DecodedImageCache::covers(const std::string& fullPath) const
{
    // A path that climbs out of a folder is not under it.
    if (fullPath.find("/../") != std::string::npos) return false;
    // A plain prefix test, hence the closing slash: "/a/art/" does not match "/a/artwork/x.png",
    // while "/a/art" would.
    for (const std::string& folder : m_folders)
        if (fullPath.compare(0, folder.size(), folder) == 0) return true;
    return false;
}

bool DecodedImageCache::stampOf(const std::string& fullPath, Stamp* out)
{
    struct stat status {};
    if (stat(fullPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    out->size = static_cast<long long>(status.st_size);
    out->modifiedSeconds = static_cast<long long>(status.st_mtim.tv_sec);
    out->modifiedNanoseconds = static_cast<long long>(status.st_mtim.tv_nsec);
    return true;
}

bool DecodedImageCache::find(const std::string& fullPath, int format, Image* out)
{
    if (!covers(fullPath)) return false;
    Stamp stamp;
    if (!stampOf(fullPath, &stamp)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto entry = m_entries.find(fullPath);
    // A stale entry stays in the map until keep() replaces it.
    if (entry == m_entries.end() || entry->second.format != format || !(entry->second.stamp == stamp)) return false;
    const std::vector<unsigned char>& pixels = entry->second.pixels;
    // The caller gets its own malloc'd buffer, so nothing it does there reaches the cached pixels.
    auto* copy = static_cast<unsigned char*>(std::malloc(pixels.size()));
    if (!copy) return false;
    std::memcpy(copy, pixels.data(), pixels.size());
    *out = entry->second.image;
    out->data = copy;
    return true;
}

void DecodedImageCache::keep(const std::string& fullPath, int format, const Image& image)
{
    if (!image.data || !covers(fullPath)) return;
    Entry entry;
    if (!stampOf(fullPath, &entry.stamp)) return;
    entry.format = format;
    entry.image = image;
    // The caller's buffer may be gone by the next find(), which puts its own copy here.
    entry.image.data = nullptr;
    // Four bytes a pixel: 128 x 96 takes 49152.
    entry.pixels.assign(image.data, image.data + static_cast<size_t>(image.width) * image.height * 4);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries[fullPath] = std::move(entry);
}
