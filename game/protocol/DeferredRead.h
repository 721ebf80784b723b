#pragma once

#include <cstdint>
#include <vector>

#include "framework/net/MISocketBuffer.h"

// The bytes one model reader took from a reply. Replies are read first into scratch objects;
// once the whole reply is known to be there, the same reader runs again on the kept bytes
// against the model's own object, so a reply cut short changes nothing.
class DeferredRead
{
public:
    // Runs read(buffer) now (against a scratch object) and keeps the bytes it consumed. False
    // when the reader stopped early or the bytes ran out.
    template <class Read>
    bool capture(MISocketBuffer* buffer, Read read)
    {
        const int32_t start = buffer->getReadPosition();
        const bool whole = read(buffer);
        keep(buffer, start);
        m_captured = whole && !buffer->isOverrun();
        return m_captured;
    }

    // Runs read on a buffer holding the kept bytes; nothing when the capture failed.
    template <class Read>
    bool replay(Read read) const
    {
        if (!m_captured) return false;
        MISocketBuffer* buffer = copy();
        const bool whole = read(buffer);
        buffer->release();
        return whole;
    }

    bool isCaptured() const { return m_captured; }

private:
    void keep(MISocketBuffer* buffer, int32_t start);
    // A new buffer (owned by the caller) holding the kept bytes.
    MISocketBuffer* copy() const;

    std::vector<uint8_t> m_bytes;
    bool m_captured = false;
};
