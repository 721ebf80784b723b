#pragma once

#include <cstdint>
#include <vector>

#include "framework/net/MISocketBuffer.h"

// A new buffer holding the int32 values big-endian, written byte by byte, as the server sends a
// record; the caller releases it.
inline MISocketBuffer* int32Bytes(const std::vector<int32_t>& values)
{
    auto* buffer = new MISocketBuffer(64);
    for (int32_t value : values) {
        const auto bits = static_cast<uint32_t>(value);
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
            static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
        buffer->writeBytes(bytes, 4);
    }
    return buffer;
}
