#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/linux/PropertyList.h"

// Property lists, XML or binary: what parses, written out as XML and read again, must write out
// the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PropertyList value;
    if (!PropertyList::parse(reinterpret_cast<const char*>(data), size, value)) return 0;
    const std::string written = value.toXml();
    PropertyList back;
    if (!PropertyList::parse(written.data(), written.size(), back)) std::abort();
    if (back.toXml() != written) std::abort();
    return 0;
}
