#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A target with two planted faults, for the driver's own test: "AB" at the start aborts, and "C"
// reads one byte past the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 2 && data[0] == 'A' && data[1] == 'B') std::abort();
    if (size >= 1 && data[0] == 'C') {
        volatile uint8_t past = data[size];
        (void)past;
    }
    return 0;
}
