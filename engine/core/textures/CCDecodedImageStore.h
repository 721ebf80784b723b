#pragma once

#include <string>

// Where decoded image files may be kept and found again, so that a process reading the same
// unchanged file twice copies its pixels instead of decoding them again. The application installs
// none. Called from the main thread and the image prefetcher's worker alike.
class CCDecodedImageStore
{
public:
    struct Image
    {
        // From malloc; the receiver of a found image owns and frees it.
        unsigned char* data = nullptr;
        unsigned int width = 0;
        unsigned int height = 0;
        bool premultiplied = false;
    };

    virtual ~CCDecodedImageStore() = default;

    // The pixels kept for the file at fullPath, read with the given format code, when the file is
    // still as it was then; false otherwise.
    virtual bool find(const std::string& fullPath, int format, Image* out) = 0;
    // Offers the pixels just decoded from the file; the store copies what it keeps.
    virtual void keep(const std::string& fullPath, int format, const Image& image) = 0;

    // Null uninstalls. The store must outlive every image load that may still use it.
    static void install(CCDecodedImageStore* store);
    static CCDecodedImageStore* installed();
};
