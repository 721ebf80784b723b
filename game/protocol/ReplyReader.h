#pragma once

#include <cstdint>

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/DeferredRead.h"
#include "protocol/ProtocolRead.h"

class MIProtocol;

// One reading of a reply or of a failed reply's payload, in two steps: every field into locals,
// new objects and deferred reads first; only when intact() says the reply was there whole do
// the effects reach the model. A reply read short (the bytes ran out, a count they cannot hold,
// a record of an unknown kind) becomes a failure and leaves the model as it was.
class ReplyReader
{
public:
    explicit ReplyReader(MIProtocol* message);

    MISocketBuffer* buffer() const { return m_buffer; }
    // Notes a reader's outcome; false from the first reader that stopped early on.
    bool check(bool whole);
    // Runs read on a scratch object now and keeps its bytes for a replay on the model.
    template <class Read>
    bool defer(DeferredRead& into, Read read)
    {
        return check(m_read && into.capture(m_buffer, read));
    }
    // A record of the player, kept for DeferredRead::apply.
    bool defer(DeferredRead& into, DeferredRead::PlayerRecord record)
    {
        return check(m_read && into.capture(m_buffer, record));
    }
    // int32 count, then that many records made by create (a new object, or null when its record
    // was cut short or of an unknown kind), appended to into. Read until done or the bytes run
    // out, never sized by the count; a negative count is no record.
    template <class Create>
    bool readList(CCArray* into, Create create)
    {
        return check(m_read && ProtocolRead::records(m_buffer, into, 0, create) >= 0);
    }
    // A list of rewards.
    bool readRewards(CCArray* into);

    // Whether the reply was read whole. If not, the exchange is a failure and the alliance badge that a
    // scratch alliance's counters set goes back to what it was.
    bool intact();
    // For a last reader that applies while it reads (notices): when it stops early, what it
    // applied stays, but the exchange is still a failure.
    void finishWith(bool whole);

private:
    MIProtocol* m_message;
    MISocketBuffer* m_buffer;
    bool m_read = true;
    int32_t m_allianceBadge = 0;
};
