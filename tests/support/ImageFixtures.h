#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Small images encoded with the same libraries the engine decodes with. Pixels are RGBA8, rows
// from the top down; encoders of formats without alpha drop the alpha bytes.
namespace fixtures {

struct Rgba
{
    uint8_t r, g, b, a;
};

std::vector<uint8_t> toBytes(const std::vector<Rgba>& pixels);

std::string pngBytes(int width, int height, const std::vector<Rgba>& pixels, bool withAlpha);
// A PNG assembled chunk by chunk: the rows as stored (no filter byte, which is added), with the
// extra chunks (type, data) placed before the image data.
std::string pngChunks(int width, int height, int bitDepth, int colourType, const std::string& rows,
                      const std::vector<std::pair<std::string, std::string>>& extraChunks = {});
std::string jpegBytes(int width, int height, const std::vector<Rgba>& pixels);
// Unassociated (straight) alpha when withAlpha.
std::string tiffBytes(int width, int height, const std::vector<Rgba>& pixels, bool withAlpha);
// Lossless.
std::string webpBytes(int width, int height, const std::vector<Rgba>& pixels);

// One colour repeated.
std::vector<Rgba> solid(int width, int height, Rgba colour);

// PVR files built byte by byte: the 52-byte little-endian header, then the level data. The data
// length field defaults to the data's size.
std::string pvr2(uint32_t width, uint32_t height, uint32_t pixelType, const std::string& data,
                 uint32_t alphaMask = 0);
std::string pvr2WithLength(uint32_t width, uint32_t height, uint32_t pixelType, const std::string& data,
                           uint32_t dataLength);
std::string pvr3(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t levels,
                 const std::string& data, const std::string& metadata = "");
std::string pvr3WithMetadataLength(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t levels,
                                   const std::string& data, uint32_t metadataLength);
// Version 3 pixel format of an uncompressed layout: channel letters and their bits.
uint64_t pvr3Format(const char* letters, std::vector<uint8_t> bits);

// An ETC1 PKM file: the 16-byte big-endian header and the blocks.
std::string pkm(uint16_t paddedWidth, uint16_t paddedHeight, uint16_t width, uint16_t height,
                const std::string& blocks, const char* magic = "PKM 10");

// Wrappers the loaders unpack.
std::string gzip(const std::string& data);
std::string ccz(const std::string& data);

std::string bytes(std::initializer_list<uint8_t> values);

}  // namespace fixtures
