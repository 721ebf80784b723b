#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/textures/CCDecodedImageStore.h"

// Keeps the pixels of every image file decoded from under the given folders, for the rest of the
// process: the art no test changes, which every screen test loads again. A file is found again
// only while its size and modification time are those it was decoded with; files elsewhere (the
// ones tests write) are always decoded.
class DecodedImageCache : public CCDecodedImageStore
{
public:
    // Folders end in a slash; empty ones are ignored.
    explicit DecodedImageCache(std::vector<std::string> folders);

    bool find(const std::string& fullPath, int format, Image* out) override;
    void keep(const std::string& fullPath, int format, const Image& image) override;

    // The store the test main installs, for the sample data bundle and the placeholder art.
    static DecodedImageCache& forTests();

private:
    struct Stamp
    {
        long long size = -1;
        long long modifiedSeconds = 0;
        long long modifiedNanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry
    {
        Stamp stamp;
        int format = 0;
        Image image;
        std::vector<unsigned char> pixels;
    };

    bool covers(const std::string& fullPath) const;
    // False when the file cannot be looked at.
    static bool stampOf(const std::string& fullPath, Stamp* out);

    std::vector<std::string> m_folders;
    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};
