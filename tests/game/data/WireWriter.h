#pragma once

#include <cstdint>
#include <vector>

#include "framework/net/MISocketBuffer.h"

// Server bytes for the record readers, written big-endian by hand.
class WireWriter
{
public:
    WireWriter& int32(int32_t value)
    {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 24; shift >= 0; shift -= 8) m_bytes.push_back(static_cast<uint8_t>(bits >> shift));
        return *this;
    }
    WireWriter& int64(int64_t value)
    {
        const auto bits = static_cast<uint64_t>(value);
        for (int shift = 56; shift >= 0; shift -= 8) m_bytes.push_back(static_cast<uint8_t>(bits >> shift));
        return *this;
    }

    // A new buffer holding the bytes, owned by the caller.
    MISocketBuffer* buffer() const
    {
        auto* buffer = new MISocketBuffer(64);
        if (!m_bytes.empty()) buffer->writeBytes(m_bytes.data(), static_cast<int32_t>(m_bytes.size()));
        return buffer;
    }

private:
    std::vector<uint8_t> m_bytes;
};
