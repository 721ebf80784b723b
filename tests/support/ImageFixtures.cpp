/*
 * Builds image files in memory as strings of bytes, so a decoder can be fed known pixels. PNG,
 * JPEG, TIFF and WebP images go from an Rgba list, rows top down, through the format's own
 * library; the TIFF one passes through a temporary file on the way. The chunk-level PNG, PVR and
 * PKM builders instead write their headers field by field and append the caller's data unchecked,
 * so a test can also describe files an encoder would refuse to write. gzip and ccz wrap any such
 * string, both through one zlib helper that differs only in its window bits.
 */
#include "support/ImageFixtures.h"

// jpeglib.h uses FILE without declaring it.
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/TemporaryFolder.h"

namespace fixtures {

// Pixel i lands at bytes 4 * i to 4 * i + 3, in the order r, g, b, a.
std::vector<uint8_t> toBytes(const std::vector<Rgba>& pixels)
{
    std::vector<uint8_t> bytes;
    for (const Rgba& p : pixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    return bytes;
}

std::vector<Rgba> solid(int width, int height, Rgba colour)
{
    // Widening before the multiplication keeps the product out of int range limits.
    return std::vector<Rgba>(static_cast<size_t>(width) * height, colour);
}

std::string pngBytes(int width, int height, const std::vector<Rgba>& pixels, bool withAlpha)
{
    png_image image;
    // libpng needs the fields not set below, its opaque pointer among them, to be zero.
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
    // With no buffer this call only works out the size. The row stride of 0 means tightly packed
    // rows, which is how they were gathered above. A failure here or below gives an empty string.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows.data(), 0, nullptr)) return {};
    // The second call stores the number of bytes really written in size, so the string is cut to
    // that.
    out.resize(size);
    return out;
}

namespace {

std::string bigEndian32(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The checksum covers the type and the data but not the length, and the length counts the data
// alone: an empty IEND has length 0 yet still a checksum over its four letters.
std::string pngChunk(const std::string& type, const std::string& data)
{
    const std::string typed = type + data;
    const auto crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    return bigEndian32(static_cast<uint32_t>(data.size())) + typed + bigEndian32(crc);
}

}  // namespace

std::string pngChunks(int width, int height, int bitDepth, int colourType, const std::string& rows,
                      const std::vector<std::pair<std::string, std::string>>& extraChunks)
{
    // The row size is derived, not passed: 6 bytes with height 2 make rows of 3. The height must
    // not be 0, and rows should divide evenly by it, since a remainder is dropped.
    const size_t rowBytes = rows.size() / static_cast<size_t>(height);
    std::string filtered;
    // A filter byte of 0 (none) goes before each row, so those two rows of 3 become 8 bytes to
    // compress.
    for (int y = 0; y < height; ++y) filtered += '\0' + rows.substr(static_cast<size_t>(y) * rowBytes, rowBytes);
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::string packed(packedSize, '\0');
    // packedSize goes in as the room available and comes back as the length used.
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(filtered.data()),
             static_cast<uLong>(filtered.size()));
    packed.resize(packedSize);

    std::string header = bigEndian32(static_cast<uint32_t>(width)) + bigEndian32(static_cast<uint32_t>(height));
    // The three zeros are the compression, filter and interlace methods; they bring the header to
    // its 13 bytes.
    header += {static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
    std::string out = std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
    for (const auto& [type, data] : extraChunks) out += pngChunk(type, data);
    return out + pngChunk("IDAT", packed) + pngChunk("IEND", "");
}

// JPEG is lossy even at quality 100, so decoded pixels can differ slightly from those given. The
// alpha is dropped.
std::string jpegBytes(int width, int height, const std::vector<Rgba>& pixels)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults are chosen from in_color_space, so that must be set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            const Rgba& p = pixels[static_cast<size_t>(info.next_scanline) * width + x];
            row[x * 3] = p.r;
            row[x * 3 + 1] = p.g;
            row[x * 3 + 2] = p.b;
        }
        JSAMPROW pointer = row.data();
        // Writing a row advances next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final only after jpeg_finish_compress. The library allocated the buffer
    // with malloc and leaves it to the caller, hence the copy and the free.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::string tiffBytes(int width, int height, const std::vector<Rgba>& pixels, bool withAlpha)
{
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
    // The whole image goes into a single strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
    if (withAlpha) {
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
    // Closing writes out the strip and the directory, so it must come before the file is read
    // back.
    TIFFClose(tiff);
    return TemporaryFolder::read(path).value_or("");
}

// Fully transparent pixels may lose their colour: the simple lossless encoder does not promise to
// keep RGB where alpha is 0.
std::string webpBytes(int width, int height, const std::vector<Rgba>& pixels)
{
    const std::vector<uint8_t> bytes = toBytes(pixels);
    uint8_t* output = nullptr;
    const size_t size = WebPEncodeLosslessRGBA(bytes.data(), width, height, width * 4, &output);
    std::string out(reinterpret_cast<const char*>(output), size);
    WebPFree(output);
    return out;
}

namespace {

void putLE32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void putBE16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// windowBits picks the wrapper as well as the window: 15 gives a zlib stream, 15 + 16 a gzip one.
std::string deflated(const std::string& data, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // The output is sized for the worst case, so one deflate call with Z_FINISH can take in
    // everything.
    std::string out(deflateBound(&stream, data.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::string bytes(std::initializer_list<uint8_t> values)
{
    return std::string(values.begin(), values.end());
}

// dataLength is written as given and never compared with data, so a header can claim more or less
// than follows it. The height comes before the width.
std::string pvr2WithLength(uint32_t width, uint32_t height, uint32_t pixelType, const std::string& data,
                           uint32_t dataLength)
{
    std::string out;
    putLE32(out, 52);
    putLE32(out, height);
    putLE32(out, width);
    putLE32(out, 0);  // mipmap count, not read
    putLE32(out, pixelType);
    putLE32(out, dataLength);
    for (int i = 0; i < 4; ++i) putLE32(out, 0);  // bits per pixel and the colour masks
    putLE32(out, 0);                              // alpha mask
    out += "PVR!";
    putLE32(out, 1);
    return out + data;
}

std::string pvr2(uint32_t width, uint32_t height, uint32_t pixelType, const std::string& data,
                 uint32_t alphaMask)
{
    std::string out = pvr2WithLength(width, height, pixelType, data, static_cast<uint32_t>(data.size()));
    // Overwrites the alpha mask in place: ten 4-byte fields come before it, so it starts at byte
    // 40, lowest byte first.
    for (int i = 0; i < 4; ++i) out[40 + i] = static_cast<char>(alphaMask >> (8 * i));
    return out;
}

std::string pvr3WithMetadataLength(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t levels,
                                   const std::string& data, uint32_t metadataLength)
{
    std::string out;
    // Stored lowest byte first, this is 'P', 'V', 'R', 3.
    putLE32(out, 0x03525650);
    putLE32(out, 0);
    putLE32(out, static_cast<uint32_t>(pixelFormat));
    putLE32(out, static_cast<uint32_t>(pixelFormat >> 32));
    putLE32(out, 0);  // colour space
    putLE32(out, 0);  // channel type
    putLE32(out, height);
    putLE32(out, width);
    putLE32(out, 1);  // depth
    putLE32(out, 1);  // surfaces
    putLE32(out, 1);  // faces
    putLE32(out, levels);
    putLE32(out, metadataLength);
    return out + data;
}

std::string pvr3(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t levels,
                 const std::string& data, const std::string& metadata)
{
    // The metadata sits between the header and the level data, so it is passed on as the front of
    // the data.
    return pvr3WithMetadataLength(pixelFormat, width, height, levels, metadata + data,
                                  static_cast<uint32_t>(metadata.size()));
}

// Letters fill the low four bytes and their bit counts the high four: "rgba" with 8, 8, 8, 8 gives
// 0x0808080861626772. It takes at most four letters, and bits needs an entry for each.
uint64_t pvr3Format(const char* letters, std::vector<uint8_t> bits)
{
    uint64_t format = 0;
    for (size_t i = 0; letters[i]; ++i) {
        format |= static_cast<uint64_t>(static_cast<uint8_t>(letters[i])) << (8 * i);
        format |= static_cast<uint64_t>(bits[i]) << (32 + 8 * i);
    }
    return format;
}

std::string pkm(uint16_t paddedWidth, uint16_t paddedHeight, uint16_t width, uint16_t height,
                const std::string& blocks, const char* magic)
{
    // Exactly 6 bytes are taken, so magic must have at least that many; five 16-bit fields then
    // complete the 16-byte header.
    std::string out(magic, 6);
    putBE16(out, 0);
    putBE16(out, paddedWidth);
    putBE16(out, paddedHeight);
    putBE16(out, width);
    putBE16(out, height);
    return out + blocks;
}

std::string gzip(const std::string& data)
{
    return deflated(data, 15 + 16);
}

std::string ccz(const std::string& data)
{
    std::string out = "CCZ!";
    putBE16(out, 0);  // zlib
    putBE16(out, 2);  // version
    putLE32(out, 0);  // reserved
    const auto length = static_cast<uint32_t>(data.size());
    // The unpacked length is big-endian, written as two halves: 0x00012345 goes out as 0x0001,
    // then 0x2345.
    putBE16(out, static_cast<uint16_t>(length >> 16));
    putBE16(out, static_cast<uint16_t>(length));
    return out + deflated(data, 15);
}

}  // namespace fixtures
