/*
 * Reads a picture from the generated theme and installs it in a sample bundle, so that the file
 * found under the name and its cached texture both come from the theme.
 */
#include "game/screens/city/CityArt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "support/SourceTree.h"

namespace city_art {

std::string themedPng(const std::string& name)
{
    const std::string theme = SourceTree::placeholderArt();
    std::ifstream file(theme + name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(theme.empty() || bytes.empty()) << "the generated theme has no " << name;
    return bytes;
}

void load(SampleBundle& bundle, const std::string& name)
{
    bundle.download(name, themedPng(name));
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    // addImage hands back a texture already cached under the name without reading the file, so the
    // earlier one has to go first.
    cache->removeTextureForKey(name.c_str());
    EXPECT_NE(cache->addImage(name.c_str()), nullptr) << name;
}

}  // namespace city_art
