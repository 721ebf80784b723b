#pragma once

#include <cstddef>

// Turns encoded image bytes into RGBA8 pixels: 4 bytes per pixel in the order R, G, B, A, rows
// from the top down, no padding between rows.
class CCImageDecoder
{
public:
    // The engine keeps image sizes in 16-bit fields; larger images are refused before any pixel
    // memory is allocated.
    static constexpr unsigned int kMaxImageSide = 65535;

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

    static bool fitsImageFields(unsigned long width, unsigned long height)
    {
        return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
    }
};
