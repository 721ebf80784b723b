#pragma once

#include <cstdint>
#include <memory>

#include "core/CCObject.h"

// One chunk of a socket buffer: fixed storage placed at an offset within the whole buffer.
class MIBuffer : public CCObject
{
public:
    MIBuffer(int32_t capacity, int32_t offset);

    uint8_t* getBytes() { return m_bytes.get(); }
    const uint8_t* getBytes() const { return m_bytes.get(); }
    int32_t getCapacity() const { return m_capacity; }
    int32_t getOffset() const { return m_offset; }
    // Position just past the chunk's last byte within the whole buffer.
    int32_t getEnd() const { return m_offset + m_capacity; }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    int32_t m_capacity;
    int32_t m_offset;
};
