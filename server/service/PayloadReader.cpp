/*
 * Decodes big-endian integers and length-prefixed strings from a payload, each read first claiming
 * its bytes through take().
 */
#include "service/PayloadReader.h"

bool PayloadReader::take(size_t count)
{
    // Subtracting cannot wrap, since the position never passes the size; adding a huge count to it
    // could.
    if (!m_ok || m_payload.size() - m_position < count) {
        m_ok = false;
        return false;
    }
    m_position += count;
    return true;
}

int32_t PayloadReader::int32()
{
    if (!take(4)) return 0;
    return readBigEndian32(m_payload.data() + m_position - 4);
}

int64_t PayloadReader::int64()
{
    const auto high = static_cast<uint32_t>(int32());
    const auto low = static_cast<uint32_t>(int32());
    return m_ok ? static_cast<int64_t>((uint64_t{high} << 32) | low) : 0;
}

std::string PayloadReader::string()
{
    const int32_t length = int32();
    if (length < 0) m_ok = false;
    if (!m_ok || !take(static_cast<size_t>(length))) return std::string();
    const auto* end = m_payload.data() + m_position;
    return std::string(end - length, end);
}
