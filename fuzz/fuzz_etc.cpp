/*
 * Loads the input as a texture by way of a scratch file, with GL set up beforehand.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/CCFileUtils.h"
#include "core/textures/CCTextureETC.h"

// ETC1 textures in PKM files.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ensureGL();
    const std::string path = fuzz::writeScratch(data, size, "texture.pkm");
    // Being a local, the texture is destroyed before the next input.
    CCTextureETC etc;
    etc.initWithFile(path.c_str());
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    return 0;
}
