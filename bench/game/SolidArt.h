#pragma once

// Art the drawing benchmarks make for themselves: solid textures cached under the names the
// screens load, and sprite frames cut from them.
#include <string>
#include <vector>

class CCTexture2D;

namespace SolidArt {

// A solid texture cached under the name, as if loaded from the art folder.
CCTexture2D* texture(const char* name, int width, int height, const unsigned char rgba[4]);

// Frames of one size, each the whole of one solid texture cached under the sheet's name.
CCTexture2D* frames(const std::vector<std::string>& names, const char* sheet, int width, int height,
                    const unsigned char rgba[4]);

}  // namespace SolidArt
