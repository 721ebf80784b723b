#pragma once

#include <string>

// Where the tests find what lives in the source tree. Kept out of the test sources' compile lines,
// so that their objects do not depend on where the checkout is.
namespace SourceTree {

// The sample data bundle, ending in a slash.
std::string sampleResources();
// The game's sources (game/), ending in a slash.
std::string gameSources();

}  // namespace SourceTree
