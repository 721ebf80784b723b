#pragma once

#include <cstdint>
#include <string>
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
std::string jpegBytes(int width, int height, const std::vector<Rgba>& pixels);
// Unassociated (straight) alpha when withAlpha.
std::string tiffBytes(int width, int height, const std::vector<Rgba>& pixels, bool withAlpha);
// Lossless.
std::string webpBytes(int width, int height, const std::vector<Rgba>& pixels);

// One colour repeated.
std::vector<Rgba> solid(int width, int height, Rgba colour);

}  // namespace fixtures
