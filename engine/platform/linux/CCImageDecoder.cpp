/*
 * Turns compressed images held in memory into malloc'd buffers of 8-bit RGBA, top row first.
 * decode picks the PNG, JPEG or TIFF reader by the leading bytes, while WebP has its own entry
 * point, decodeWebp. Each reader learns the dimensions from the library, passes them through
 * acceptsImageSize before allocating pixels, and fills the caller's Pixels only once decoding has
 * succeeded. The buffer then belongs to the caller; on a failure the reader frees it and returns
 * false. libpng and libjpeg report errors by longjmp, which decides where their buffers and
 * cleanup live.
 */
#include "platform/linux/CCImageDecoder.h"

// jpeglib.h uses FILE without declaring it.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#include <csetjmp>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "core/CCConfiguration.h"
#include "core/CCLog.h"

bool CCImageDecoder::acceptsImageSize(unsigned long width, unsigned long height)
{
    unsigned long side = kMaxImageSide;
    const int glLimit = CCConfiguration::gatheredMaxTextureSize();
    // The GL limit can only lower the side; 0 or less leaves kMaxImageSide in force.
    if (glLimit > 0 && static_cast<unsigned long>(glLimit) < side) side = static_cast<unsigned long>(glLimit);
    if (width == 0 || height == 0) return false;
    // The sides are tested first, so the product is computed only for sides already within the
    // limit.
    if (width > side || height > side || width * height > kMaxImagePixels) {
        CCLog("image of %lux%lu pixels is too large to decode", width, height);
        return false;
    }
    return true;
}

namespace {

unsigned char* allocatePixels(unsigned int width, unsigned int height)
{
    // Widening comes before the multiplication: 40000 x 30000 x 4 is 4,800,000,000, which would
    // wrap in 32 bits. The result is null when memory runs out, and is released with std::free.
    return static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * height * 4));
}

// Colours scaled by alpha, rounded to the nearest value.
void premultiply(unsigned char* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        const unsigned int a = pixels[3];
        // Opaque pixels would come out unchanged, so they are skipped. For others, a colour of 200
        // at alpha 128 gives (25600 + 127) / 255 = 100, and alpha 0 clears the colour.
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) pixels[c] = static_cast<unsigned char>((pixels[c] * a + 127) / 255);
    }
}

// The length is tested first so that short input is not read past its end. The prefix length is
// passed in because the TIFF signatures contain a zero byte, where strlen would stop.
bool hasPrefix(const unsigned char* bytes, size_t length, const char* prefix, size_t prefixLength)
{
    return length >= prefixLength && std::memcmp(bytes, prefix, prefixLength) == 0;
}

// PNG ---------------------------------------------------------------------------------------------

struct PngSource
{
    const unsigned char* bytes;
    size_t length;
    // Stays at or below length, which readPngBytes relies on when it subtracts the two.
    size_t offset;
};

void readPngBytes(png_structp png, png_bytep into, png_size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with what is left avoids the overflow that offset + count could have. png_error
    // does not return, so the copy below runs only when all count bytes exist.
    if (count > source->length - source->offset) png_error(png, "truncated");
    std::memcpy(into, source->bytes + source->offset, count);
    source->offset += count;
}

// libpng requires that its error handler never return. This one jumps to the setjmp in readPng,
// which then returns false.
[[noreturn]] void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// What the error path must free; plain data, so that a longjmp out of libpng leaks nothing.
struct PngRead
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    unsigned char* pixels = nullptr;
    png_bytep* rows = nullptr;
};

// Serves both outcomes: after a success read->pixels is already null, because the caller's Pixels
// took the buffer, so only the rows and the libpng structures are freed.
void freePngRead(PngRead* read)
{
    png_destroy_read_struct(&read->png, read->info ? &read->info : nullptr, nullptr);
    std::free(read->rows);
    std::free(read->pixels);
    read->rows = nullptr;
    read->pixels = nullptr;
}

// Reads into read's buffers. Everything a longjmp out of libpng could leave behind lives in
// *read, outside this frame, for the caller to free.
bool readPng(PngRead* read, PngSource* source, CCImageDecoder::Pixels* out)
{
    // Set before the first read, since any libpng call below may jump back here.
    if (setjmp(png_jmpbuf(read->png))) return false;
    png_set_read_fn(read->png, source, readPngBytes);
    png_read_info(read->png, read->info);

    const png_uint_32 width = png_get_image_width(read->png, read->info);
    const png_uint_32 height = png_get_image_height(read->png, read->info);
    if (!CCImageDecoder::acceptsImageSize(width, height)) return false;
    const int colourType = png_get_color_type(read->png, read->info);
    // A palette or plain colour image can still be transparent through a tRNS chunk, so the colour
    // type alone does not decide.
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                          png_get_valid(read->png, read->info, PNG_INFO_tRNS) != 0;

    // Palette, low-bit grey and a transparent colour become 8-bit RGBA.
    png_set_expand(read->png);
    png_set_scale_16(read->png);
    // Palette images carry the colour bit and are already turned into RGB by the expansion, so
    // this catches just the grey types.
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(read->png);
    // An opaque fourth byte gives images without alpha the same four-byte layout.
    if (!hasAlpha) png_set_add_alpha(read->png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(read->png);
    // Applies the transformations requested above to the info structure; without it the row size
    // checked below would be that of the file's own format.
    png_read_update_info(read->png, read->info);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // libpng writes whole rows through bare pointers, so a row of another size than the buffer is
    // laid out for must stop here.
    if (png_get_rowbytes(read->png, read->info) != rowBytes) return false;

    read->pixels = allocatePixels(width, height);
    read->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!read->pixels || !read->rows) return false;
    for (png_uint_32 y = 0; y < height; ++y) read->rows[y] = read->pixels + y * rowBytes;
    png_read_image(read->png, read->rows);
    // Reads on to the end chunk, so a file cut off after its pixels is refused too.
    png_read_end(read->png, nullptr);

    if (hasAlpha) premultiply(read->pixels, static_cast<size_t>(width) * height);
    out->data = read->pixels;
    out->width = width;
    out->height = height;
    out->hasAlpha = hasAlpha;
    // The buffer now belongs to out; left set, it would be freed by freePngRead.
    read->pixels = nullptr;
    return true;
}

// The image's own samples: no gamma or colour-space conversion, whatever chunks it carries, and
// 16-bit samples scaled to 8 bits (v / 257, rounded).
bool decodePng(const unsigned char* bytes, size_t length, CCImageDecoder::Pixels* out)
{
    PngSource source = {bytes, length, 0};
    PngRead read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (read.png) read.info = png_create_info_struct(read.png);
    // A null info covers the failure of either creation call, and readPng is not entered then.
    const bool ok = read.info != nullptr && readPng(&read, &source, out);
    freePngRead(&read);
    return ok;
}

// JPEG --------------------------------------------------------------------------------------------

struct JpegErrorManager
{
    // Must stay the first member: jpegErrorExit casts the library's pointer to base back to the
    // whole structure.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Replaces libjpeg's own handler, which would end the process. The jump lands in decodeJpeg's
// setjmp branch.
[[noreturn]] void jpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Corrupt-data warnings would go to standard error; the result tells the caller enough.
void jpegSilence(j_common_ptr /*info*/) {}

// Plain C types only between setjmp and the last possible longjmp.
bool decodeJpeg(const unsigned char* bytes, size_t length, CCImageDecoder::Pixels* out)
{
    jpeg_decompress_struct info;
    JpegErrorManager error;
    // Assigned after setjmp and read after a longjmp; without volatile its value would be
    // indeterminate there and the free could get a wrong pointer.
    unsigned char* volatile pixels = nullptr;

    // Fills in the default handlers, so the two replacements have to follow it.
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = jpegErrorExit;
    error.base.output_message = jpegSilence;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
    if (!CCImageDecoder::acceptsImageSize(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to be set between reading the header and starting decompression. This libjpeg-turbo
    // format writes 255 as the fourth byte, so no separate alpha pass is needed.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    pixels = allocatePixels(info.output_width, info.output_height);
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 4;
    // The library advances output_scanline with each row it delivers, which both ends the loop and
    // selects the next row's address.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    out->data = pixels;
    out->width = info.output_width;
    out->height = info.output_height;
    out->hasAlpha = false;
    jpeg_destroy_decompress(&info);
    return true;
}

// TIFF --------------------------------------------------------------------------------------------

struct MemoryFile
{
    const unsigned char* bytes;
    toff_t length;
    // Never passes length: tiffRead stops at the end and tiffSeek refuses anything beyond it.
    toff_t position;
};

tsize_t tiffRead(thandle_t handle, tdata_t buffer, tsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->position >= file->length) return 0;
    const toff_t available = file->length - file->position;
    // A read across the end is cut short: with 10 bytes left, a request for 16 copies 10 and
    // returns 10.
    const toff_t count = static_cast<toff_t>(size) < available ? static_cast<toff_t>(size) : available;
    std::memcpy(buffer, file->bytes + file->position, count);
    file->position += count;
    return static_cast<tsize_t>(count);
}

tsize_t tiffWrite(thandle_t /*handle*/, tdata_t /*buffer*/, tsize_t /*size*/)
{
    return 0;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) base = file->position;
    if (whence == SEEK_END) base = file->length;
    // Offsets are unsigned; a seek before the start wraps and is refused by the bound below.
    const toff_t target = base + offset;
    // With position 10, an offset of -4 wraps round to 6 and is accepted, while -20 becomes a huge
    // number and fails. A target equal to length is allowed; reads there return 0.
    if (target > file->length) return static_cast<toff_t>(-1);
    file->position = target;
    return target;
}

int tiffClose(thandle_t /*handle*/)
{
    // Nothing to release: the bytes are the caller's and the MemoryFile is a local of decodeTiff.
    return 0;
}

toff_t tiffSize(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->length;
}

int tiffMap(thandle_t /*handle*/, tdata_t* /*base*/, toff_t* /*size*/)
{
    // Zero tells libtiff that no mapping is available, so it goes through tiffRead.
    return 0;
}

void tiffUnmap(thandle_t /*handle*/, tdata_t /*base*/, toff_t /*size*/) {}

// Messages about odd tags would go to standard error; the result tells the caller enough.
int tiffSilence(TIFF* /*tiff*/, void* /*user*/, const char* /*module*/, const char* /*format*/,
                va_list /*args*/)
{
    // Nonzero marks the message as handled, which keeps libtiff from calling its global handler as
    // well.
    return 1;
}

bool decodeTiff(const unsigned char* bytes, size_t length, CCImageDecoder::Pixels* out)
{
    MemoryFile file{bytes, static_cast<toff_t>(length), 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffSilence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffSilence, nullptr);
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &file, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                   tiffMap, tiffUnmap, options);
    // libtiff has taken over the handlers by now, so the options can go whether or not the open
    // succeeded.
    TIFFOpenOptionsFree(options);
    if (!tiff) return false;

    bool ok = false;
    TIFFRGBAImage image;
    char message[1024];
    if (TIFFRGBAImageOK(tiff, message) && TIFFRGBAImageBegin(&image, tiff, 0, message)) {
        const unsigned int width = image.width;
        const unsigned int height = image.height;
        // Must precede TIFFRGBAImageGet, which otherwise puts the bottom row first.
        image.req_orientation = ORIENTATION_TOPLEFT;
        // A refused size gives a null raster and so shares the failure branch below, where freeing
        // null does nothing.
        uint32_t* raster = CCImageDecoder::acceptsImageSize(width, height)
                               ? reinterpret_cast<uint32_t*>(allocatePixels(width, height))
                               : nullptr;
        if (raster && TIFFRGBAImageGet(&image, raster, width, height)) {
            // libtiff packs each pixel into one word and already scales colours by alpha.
            auto* pixels = reinterpret_cast<unsigned char*>(raster);
            const size_t count = static_cast<size_t>(width) * height;
            for (size_t i = 0; i < count; ++i) {
                // Copied out before the four stores, which overwrite the same memory. Red is the
                // lowest byte: 0x80102030 gives red 0x30, green 0x20, blue 0x10 and alpha 0x80 on
                // either byte order.
                const uint32_t word = raster[i];
                pixels[i * 4 + 0] = static_cast<unsigned char>(TIFFGetR(word));
                pixels[i * 4 + 1] = static_cast<unsigned char>(TIFFGetG(word));
                pixels[i * 4 + 2] = static_cast<unsigned char>(TIFFGetB(word));
                pixels[i * 4 + 3] = static_cast<unsigned char>(TIFFGetA(word));
            }
            out->data = pixels;
            out->width = width;
            out->height = height;
            out->hasAlpha = image.alpha != 0;
            ok = true;
        } else {
            std::free(raster);
        }
        TIFFRGBAImageEnd(&image);
    }
    TIFFClose(tiff);
    return ok;
}

}  // namespace

bool CCImageDecoder::decode(const unsigned char* bytes, size_t length, Pixels* out)
{
    *out = Pixels{};
    if (!bytes || length == 0) return false;
    if (hasPrefix(bytes, length, "\x89PNG\r\n\x1a\n", 8)) return decodePng(bytes, length, out);
    if (hasPrefix(bytes, length, "\xff\xd8\xff", 3)) return decodeJpeg(bytes, length, out);
    // The little-endian and big-endian forms of the TIFF signature.
    if (hasPrefix(bytes, length, "II*\0", 4) || hasPrefix(bytes, length, "MM\0*", 4)) {
        return decodeTiff(bytes, length, out);
    }
    return false;
}

bool CCImageDecoder::decodeWebp(const unsigned char* bytes, size_t length, Pixels* out)
{
    *out = Pixels{};
    if (!bytes || length == 0) return false;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return false;
    // Parses just the header, so the size can be checked before any pixels are allocated.
    if (WebPGetFeatures(bytes, length, &config.input) != VP8_STATUS_OK) return false;
    const int width = config.input.width;
    const int height = config.input.height;
    // The sign is tested first because acceptsImageSize takes unsigned values, in which a negative
    // side would turn into a huge one.
    if (width <= 0 || height <= 0 || !acceptsImageSize(width, height)) return false;

    unsigned char* pixels = allocatePixels(width, height);
    if (!pixels) return false;
    config.output.colorspace = MODE_RGBA;
    // libwebp writes straight into our buffer, bounded by the stride and size given below, and
    // does not own it.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels;
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = static_cast<size_t>(width) * 4 * height;
    if (WebPDecode(bytes, length, &config) != VP8_STATUS_OK) {
        // Releases only what libwebp allocated itself; the external pixels need their own free.
        WebPFreeDecBuffer(&config.output);
        std::free(pixels);
        return false;
    }
    WebPFreeDecBuffer(&config.output);
    out->data = pixels;
    out->width = static_cast<unsigned int>(width);
    out->height = static_cast<unsigned int>(height);
    out->hasAlpha = config.input.has_alpha != 0;
    return true;
}
