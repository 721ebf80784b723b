#include "framework/net/MIBuffer.h"

#include <algorithm>

MIBuffer::MIBuffer(int32_t capacity, int32_t offset)
    // Received payloads fill their chunk at once, so the storage is left unset.
    : m_bytes(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(std::max(capacity, 0)))),
      m_capacity(std::max(capacity, 0)),
      m_offset(offset)
{
}
