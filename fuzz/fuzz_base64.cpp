/*
 * Decodes the input as base64 and aborts if the length and the output pointer disagree.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned char* out = nullptr;
    const int length = base64Decode(data, static_cast<unsigned int>(size), &out);
    if ((length == 0) != (out == nullptr)) std::abort();
    // 8 input bytes allow at most 7 out; a negative length turns huge in the cast and aborts too.
    if (static_cast<size_t>(length) > size * 3 / 4 + 1) std::abort();
    delete[] out;
    return 0;
}
