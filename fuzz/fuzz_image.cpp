#include <cstddef>
#include <cstdint>

#include "core/textures/CCImage.h"

// Image bytes from a download: decoding fails or succeeds, never crashes or over-allocates.
// Built once per format; FUZZ_IMAGE_FORMAT names the CCImage format code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCImage image;
    image.initWithImageData(data, static_cast<long>(size), CCImage::FUZZ_IMAGE_FORMAT, 0, 0, 8);
    return 0;
}
