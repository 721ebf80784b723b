#pragma once

#include <string>
#include <vector>

#include "support/ImageFixtures.h"

class SampleBundle;

// The city tests' art: each picture at the size the generated placeholder theme gives its role
// and in the tone that role is drawn in (dark panels under light texts, parchment under brown
// ones, buttons in their own colour, icons and frames see-through around their sign), so that
// the screen check judges the layouts against art a player could really be shown.
namespace city_art {

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<fixtures::Rgba> pixels;
};

// The picture of the image name ("bg_popup_10.png").
Picture themed(const std::string& name);

// The picture as PNG bytes.
std::string themedPng(const std::string& name);

// The picture where the bundle's search paths find it first, in the texture cache in place of
// any earlier picture of the name.
void load(SampleBundle& bundle, const std::string& name);

// Every picture the city's screens and the pieces they show draw.
void loadCityArt(SampleBundle& bundle);

}  // namespace city_art
