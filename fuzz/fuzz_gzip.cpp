/*
 * Inflates the input as a gzip file, checking the length against the output pointer.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeScratch(data, size, "packed.gz");
    unsigned char* out = nullptr;
    const int length = ccInflateGZipFile(path.c_str(), &out);
    // Length 0 counts as success, so it must still come with a buffer.
    if ((length < 0) != (out == nullptr)) std::abort();
    std::free(out);
    return 0;
}
