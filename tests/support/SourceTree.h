#pragma once

#include <string>

// Where the tests find what lives in the source tree, and the art the build draws. Kept out of the
// test sources' compile lines, so that their objects do not depend on where the checkout is.
namespace SourceTree {

// The sample data bundle, ending in a slash.
std::string sampleResources();
// The game's sources (game/), ending in a slash.
std::string gameSources();
// The placeholder art the build generates, ending in a slash; empty when this build draws none.
std::string placeholderArt();

}  // namespace SourceTree
