#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds a payload field by field in the wire encoding: big-endian integers (int64 high word
// first), strings as an int32 byte length and the bytes.
class WireFields
{
public:
    using Bytes = std::vector<uint8_t>;

    WireFields& int32(int32_t value);
    WireFields& int64(int64_t value);
    WireFields& string(const std::string& text);
    WireFields& raw(const Bytes& bytes);
    const Bytes& bytes() const { return m_bytes; }
    operator const Bytes&() const { return m_bytes; }

private:
    Bytes m_bytes;
};
