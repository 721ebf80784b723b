#pragma once

#include <cstdint>
#include <vector>

#include "framework/net/MISocketBuffer.h"

// The bytes of one record taken from a reply. Replies are read first into scratch objects (or,
// for records of a fixed size, only measured); once the whole reply is known to be there, the
// kept bytes are read again into the model's own object, so a reply cut short changes nothing.
class DeferredRead
{
public:
    // Records of the current player that replies carry, replayed by the player's own readers.
    enum PlayerRecord
    {
        kPropertyUpdate,
        kItemCount,
        kPurchaseCount,
        kItems,
        kTroops,
        kGears,
        kNoPlayerRecord
    };

    // Runs read(buffer) now (against a scratch object) and keeps the bytes it consumed. False
    // when the reader stopped early or the bytes ran out.
    template <class Read>
    bool capture(MISocketBuffer* buffer, Read read)
    {
        const int32_t start = buffer->getReadPosition();
        const bool whole = read(buffer);
        keep(buffer, start);
        m_record = kNoPlayerRecord;
        m_captured = whole && !buffer->isOverrun();
        return m_captured;
    }

    // A record of the player: those of a fixed size are kept as they stand, the others are read
    // by a scratch player. False, with the reply marked cut short, when it is not whole.
    bool capture(MISocketBuffer* buffer, PlayerRecord record);
    // An int32 count and that many records of recordBytes each, kept as they stand (a negative
    // count as 0). False, with the reply marked cut short, when the bytes left cannot hold them.
    bool captureList(MISocketBuffer* buffer, int32_t recordBytes);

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

    // Replays a captured player record into the current player; nothing without one.
    void apply() const;

    bool isCaptured() const { return m_captured; }

private:
    void keep(MISocketBuffer* buffer, int32_t start);
    // Moves the next n bytes of the reply into the kept bytes, after those already kept.
    bool take(MISocketBuffer* buffer, int32_t n);
    bool cutShort(MISocketBuffer* buffer);
    // A new buffer (owned by the caller) holding the kept bytes.
    MISocketBuffer* copy() const;

    std::vector<uint8_t> m_bytes;
    bool m_captured = false;
    PlayerRecord m_record = kNoPlayerRecord;
};
