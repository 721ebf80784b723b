/*
 * Takes a file from a reply to the writable folder in two steps: readContent pulls the bytes out
 * of the buffer, and save writes them under a relative path. save refuses a path that isSafePath
 * rejects, writes to a neighbouring ".part" file and renames it over the target. Cached paths and
 * prefetched textures are dropped only after the rename succeeds.
 */
#include "protocol/update/DownloadedFile.h"

#include <cstdio>

#include "core/CCFileUtils.h"
#include "core/textures/CCTextureCache.h"
#include "framework/MI.h"
#include "framework/net/MISocketBuffer.h"
#include "platform/linux/LinuxFolders.h"

bool DownloadedFile::isSafePath(const std::string& path)
{
    if (path.empty() || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string segment =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // An empty segment means a leading, doubled or trailing slash: "a/b/" splits into "a", "b"
        // and "".
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

bool DownloadedFile::readContent(MISocketBuffer* buffer, std::vector<uint8_t>& content)
{
    const int32_t length = buffer->readInt32();
    if (buffer->isOverrun()) return false;
    // Checked before the resize, so a bad length never sizes the vector. With 10 bytes left, a
    // length of 12 drains those 10, and the extra read then overruns.
    if (length < 0 || length > buffer->getRemaining()) {
        std::vector<uint8_t> rest(static_cast<size_t>(buffer->getRemaining()));
        if (!rest.empty()) buffer->readBytes(rest.data(), static_cast<int32_t>(rest.size()));
        buffer->readInt32();  // past the end: marks the buffer overrun
        return false;
    }
    content.resize(static_cast<size_t>(length));
    if (length > 0) buffer->readBytes(content.data(), length);
    return !buffer->isOverrun();
}

bool DownloadedFile::save(const std::string& path, const std::vector<uint8_t>& content)
{
    if (!isSafePath(path)) return false;
    const std::string target = MI::sharedMI()->getWritablePath() + path;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    // Where the file was found before: a picture may have been decoded ahead from there.
    const std::string before = files->fullPathForFilename(path.c_str());
    const size_t slash = target.find_last_of('/');
    if (slash != std::string::npos && !LinuxFolders::makeFolders(target.substr(0, slash))) return false;
    const std::string partial = target + ".part";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written =
        content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // Buffered bytes may fail to reach the disk only at the close, so its result counts as well.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(partial.c_str(), target.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    files->purgeCachedEntries();
    CCTextureCache::dropPrefetched(before);
    // With the path cache purged, the name may now resolve to the new copy, so the old and the new
    // place are both dropped.
    CCTextureCache::dropPrefetched(files->fullPathForFilename(path.c_str()));
    return true;
}
