#pragma once

// Measures of the fight's pictures as they are drawn: a sheet frame of the name before an image
// file of it.
namespace LevelCombatPictures {

// The picture's height in pixels; 0 when it is not loaded.
float pixelHeightOf(const char* image);

}  // namespace LevelCombatPictures
