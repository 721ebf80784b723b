#pragma once

#include <string>

class SampleBundle;

// The generated placeholder theme's pictures put where a fixture's search paths find them first,
// in place of the plain pictures the fixture loaded, so that the screen check judges the layouts
// against the art a player is shown.
namespace city_art {

// The theme's picture of the image name ("bg_popup_10.png") as PNG bytes.
std::string themedPng(const std::string& name);

// The picture where the bundle's search paths find it first, in the texture cache in place of
// any earlier picture of the name.
void load(SampleBundle& bundle, const std::string& name);

}  // namespace city_art
