/*
 * Appends each field to one growing byte vector and returns the builder, so chained calls stand in
 * wire order.
 */
#include "WireFields.h"

#include "WireFrames.h"

WireFields& WireFields::int32(int32_t value)
{
    appendBigEndian32(m_bytes, static_cast<uint32_t>(value));
    return *this;
}

WireFields& WireFields::int64(int64_t value)
{
    const auto bits = static_cast<uint64_t>(value);
    // The value 0x0000000100000002 goes out as 00 00 00 01, then 00 00 00 02.
    appendBigEndian32(m_bytes, static_cast<uint32_t>(bits >> 32));
    appendBigEndian32(m_bytes, static_cast<uint32_t>(bits));
    return *this;
}

WireFields& WireFields::string(const std::string& text)
{
    int32(static_cast<int32_t>(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}

WireFields& WireFields::raw(const Bytes& bytes)
{
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}
