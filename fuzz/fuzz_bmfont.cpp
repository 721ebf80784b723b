/*
 * Loads the input as a font configuration by way of a scratch file.
 */
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/CCFileUtils.h"
#include "scene/labels/CCBMFontConfiguration.h"

// Bitmap-font descriptor files (".fnt" text).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeScratch(data, size, "font.fnt");
    FNTConfigLoadFile(path.c_str());
    // Every input reuses one file name, so a configuration left cached could stand in for the
    // next.
    FNTConfigRemoveCache();
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    fuzz::endFrame();
    return 0;
}
