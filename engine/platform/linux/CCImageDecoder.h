#pragma once

#include <cstddef>

// Turns encoded image bytes into RGBA8 pixels: 4 bytes per pixel in the order R, G, B, A, rows
// from the top down, no padding between rows.
class CCImageDecoder
{
public:
    // Bytes from a download can claim any size: nothing larger than GL takes as a texture, and
    // no more pixels than this in all, is decoded. The check comes right after the header, before
    // any pixel memory is allocated by us or by the image library.
    static constexpr unsigned int kMaxImageSide = 16384;
    static constexpr unsigned long kMaxImagePixels = 64ul * 1024 * 1024;

    struct Pixels
    {
        // From malloc; the receiver owns and frees it. Null after a failure.
        unsigned char* data = nullptr;
        unsigned int width = 0;
        unsigned int height = 0;
        // The source had an alpha channel (or a transparent colour).
        bool hasAlpha = false;
    };

    // PNG, JPEG or TIFF, recognised from the bytes. Images with alpha come out premultiplied;
    // opaque ones with alpha 255 everywhere.
    static bool decode(const unsigned char* bytes, size_t length, Pixels* out);
    // WebP, with straight (not premultiplied) alpha.
    static bool decodeWebp(const unsigned char* bytes, size_t length, Pixels* out);

    // False, with a log line, for an empty image or one past the bounds above (the side bound is
    // the configuration's maximum texture size when GL has told it).
    static bool acceptsImageSize(unsigned long width, unsigned long height);
};
