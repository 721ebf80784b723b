#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/ZipUtils.h"

// zlib or gzip streams inflated in memory; 0 always comes with no buffer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned char* out = nullptr;
    const int length = ccInflateMemoryWithHint(data, static_cast<unsigned int>(size), &out, 64);
    if ((length == 0) != (out == nullptr)) std::abort();
    delete[] out;
    return 0;
}
