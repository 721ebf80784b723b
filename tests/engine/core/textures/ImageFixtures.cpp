/*
 * Encodes small RGBA pixel lists into complete image files, returned as byte strings that tests
 * write to disk or hand to a decoder. Pixels run row by row from the top, and callers must supply
 * width * height of them, since the encoders do not check the count. PNG, JPEG and WebP are
 * encoded in memory; TIFF goes through a temporary file that is read back. Where PNG or TIFF
 * writing reports failure, the result is an empty string.
 */
#include "engine/core/textures/ImageFixtures.h"

// jpeglib.h uses FILE without declaring it.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/TemporaryFolder.h"

namespace fixtures {

// Four bytes for each pixel, red first and without padding, so two pixels give 8 bytes.
std::vector<uint8_t> toBytes(const std::vector<Rgba>& pixels)
{
    std::vector<uint8_t> bytes;
    for (const Rgba& p : pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    return bytes;
}

std::vector<Rgba> solid(int width, int height, Rgba colour)
{
    // The cast comes before the multiplication, so the product is not computed in int.
    return std::vector<Rgba>(static_cast<size_t>(width) * height, colour);
}

std::string pngBytes(int width, int height, const std::vector<Rgba>& pixels, bool withAlpha)
{
    png_image image;
    // The simplified libpng interface needs its control structure zeroed before use, its internal
    // pointer above all.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<uint8_t> rows;
    for (const Rgba& p : pixels) {
        rows.insert(rows.end(), {p.r, p.g, p.b});
        if (withAlpha) rows.push_back(p.a);
    }
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the size; the second one writes. The row stride of
    // 0 means rows are packed tightly, as they were built above.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

std::string jpegBytes(int width, int height, const std::vector<Rgba>& pixels)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error handler must be in place before the compressor is created, because creating it can
    // already report errors.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates the memory itself and leaves it to the caller
    // to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. Quality comes after, or
    // the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    // The library advances next_scanline with each row written, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(info.next_scanline) * width + x];
            row[x * 3] = p.r;
            row[x * 3 + 1] = p.g;
            row[x * 3 + 2] = p.b;
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    // Buffer and size are final only once compression is finished. Destroying the compressor does
    // not free the buffer, so it is copied and then freed below.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::string tiffBytes(int width, int height, const std::vector<Rgba>& pixels, bool withAlpha)
{
    // Must live until the file has been read back at the end.
    TemporaryFolder folder;
    const std::string path = folder.file("image.tif");
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) return {};
    const int channels = withAlpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
    if (withAlpha) {
        // Tells readers that the fourth channel is straight alpha, not multiplied into the
        // colours.
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(y) * width + x];
            uint8_t* out = &row[static_cast<size_t>(x) * channels];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
            if (withAlpha) out[3] = p.a;
        }
        TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0);
    }
    // Closing writes what is still pending, including the directory, so the file can be read only
    // after it.
    TIFFClose(tiff);
    return TemporaryFolder::read(path).value_or("");
}

std::string webpBytes(int width, int height, const std::vector<Rgba>& pixels)
{
    const std::vector<uint8_t> bytes = toBytes(pixels);
    uint8_t* output = nullptr;
    // The stride is in bytes, four for each pixel of a row. The encoder allocates the output,
    // which has to go back through WebPFree.
    const size_t size = WebPEncodeLosslessRGBA(bytes.data(), width, height, width * 4, &output);
    std::string out(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    return out;
}

}  // namespace fixtures
