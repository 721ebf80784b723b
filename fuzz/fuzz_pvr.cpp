#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "core/CCFileUtils.h"
#include "core/textures/CCTexturePVR.h"

// PVR files, version 2 or 3, as read from disk (plain, ".ccz" or ".gz" by the input's first byte),
// then uploaded level by level.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static const char* const names[] = {"texture.pvr", "texture.pvr.ccz", "texture.pvr.gz"};
    fuzz::ensureGL();
    const std::string path = fuzz::writeScratch(data + 1, size - 1, names[data[0] % 3]);
    CCTexturePVR pvr;
    pvr.initWithContentsOfFile(path.c_str());
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    return 0;
}
