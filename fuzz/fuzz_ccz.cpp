/*
 * Inflates the input as a CCZ file and aborts unless a negative length and a null output come
 * together.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/CCFileUtils.h"
#include "core/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeScratch(data, size, "packed.ccz");
    unsigned char* out = nullptr;
    const int length = ccInflateCCZFile(path.c_str(), &out);
    if ((length < 0) != (out == nullptr)) std::abort();
    // After a failed inflate this is null, which free accepts.
    std::free(out);
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    return 0;
}
