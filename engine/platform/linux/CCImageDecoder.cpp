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

namespace {

unsigned char* allocatePixels(unsigned int width, unsigned int height)
{
    return static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * height * 4));
}

// Colours scaled by alpha, rounded to the nearest value.
void premultiply(unsigned char* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        const unsigned int a = pixels[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) pixels[c] = static_cast<unsigned char>((pixels[c] * a + 127) / 255);
    }
}

bool hasPrefix(const unsigned char* bytes, size_t length, const char* prefix, size_t prefixLength)
{
    return length >= prefixLength && std::memcmp(bytes, prefix, prefixLength) == 0;
}

// PNG ---------------------------------------------------------------------------------------------

bool decodePng(const unsigned char* bytes, size_t length, CCImageDecoder::Pixels* out)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length)) return false;
    if (!CCImageDecoder::fitsImageFields(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    const bool hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    unsigned char* pixels = allocatePixels(image.width, image.height);
    if (!pixels) {
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
        png_image_free(&image);
        std::free(pixels);
        return false;
    }
    if (hasAlpha) premultiply(pixels, static_cast<size_t>(image.width) * image.height);
    out->data = pixels;
    out->width = image.width;
    out->height = image.height;
    out->hasAlpha = hasAlpha;
    return true;
}

// JPEG --------------------------------------------------------------------------------------------

struct JpegErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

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
    unsigned char* volatile pixels = nullptr;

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
    if (!CCImageDecoder::fitsImageFields(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    pixels = allocatePixels(info.output_width, info.output_height);
    if (!pixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 4;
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
    toff_t position;
};

tsize_t tiffRead(thandle_t handle, tdata_t buffer, tsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->position >= file->length) return 0;
    const toff_t available = file->length - file->position;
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
    if (target > file->length) return static_cast<toff_t>(-1);
    file->position = target;
    return target;
}

int tiffClose(thandle_t /*handle*/)
{
    return 0;
}

toff_t tiffSize(thandle_t handle)
{
    return static_cast<MemoryFile*>(handle)->length;
}

int tiffMap(thandle_t /*handle*/, tdata_t* /*base*/, toff_t* /*size*/)
{
    return 0;
}

void tiffUnmap(thandle_t /*handle*/, tdata_t /*base*/, toff_t /*size*/) {}

// Messages about odd tags would go to standard error; the result tells the caller enough.
int tiffSilence(TIFF* /*tiff*/, void* /*user*/, const char* /*module*/, const char* /*format*/,
                va_list /*args*/)
{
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
    TIFFOpenOptionsFree(options);
    if (!tiff) return false;

    bool ok = false;
    TIFFRGBAImage image;
    char message[1024];
    if (TIFFRGBAImageOK(tiff, message) && TIFFRGBAImageBegin(&image, tiff, 0, message)) {
        const unsigned int width = image.width;
        const unsigned int height = image.height;
        image.req_orientation = ORIENTATION_TOPLEFT;
        uint32_t* raster = CCImageDecoder::fitsImageFields(width, height)
                               ? reinterpret_cast<uint32_t*>(allocatePixels(width, height))
                               : nullptr;
        if (raster && TIFFRGBAImageGet(&image, raster, width, height)) {
            // libtiff packs each pixel into one word and already scales colours by alpha.
            auto* pixels = reinterpret_cast<unsigned char*>(raster);
            const size_t count = static_cast<size_t>(width) * height;
            for (size_t i = 0; i < count; ++i) {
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
    if (WebPGetFeatures(bytes, length, &config.input) != VP8_STATUS_OK) return false;
    const int width = config.input.width;
    const int height = config.input.height;
    if (width <= 0 || height <= 0 || !fitsImageFields(width, height)) return false;

    unsigned char* pixels = allocatePixels(width, height);
    if (!pixels) return false;
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = pixels;
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = static_cast<size_t>(width) * 4 * height;
    if (WebPDecode(bytes, length, &config) != VP8_STATUS_OK) {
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
