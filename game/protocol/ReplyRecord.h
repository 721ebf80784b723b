#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class MISocketBuffer;

// One record of a reply that changes live objects as it is read (a property update, an item
// count, the item or gear list, a held gear's state, a mail's detail). The record is first read
// into scratch objects, which moves the reply on and tells whether the record was whole; its
// bytes are kept and read again into the live objects only once the whole reply was read, so a
// reply cut short changes nothing.
class ReplyRecord
{
public:
    // Records read into the current player (a gear state into one of its gears).
    enum Kind
    {
        kPropertyUpdate,
        kItemCount,
        kItems,
        kGears,
        kGearState,
        kOther
    };
    using Read = std::function<bool(MISocketBuffer*)>;

    explicit ReplyRecord(Kind kind = kOther) : m_kind(kind) {}

    // Reads the record of the kind into scratch objects. False when it could not be read whole;
    // the reply then counts as cut short and nothing is kept.
    bool read(MISocketBuffer* reply);
    // The same with the caller's reader, which fills the caller's scratch objects.
    bool read(MISocketBuffer* reply, const Read& read);
    bool isRead() const { return m_read; }

    // Reads the kept bytes into the current player; a gear state goes into its gear of that
    // instance id. Nothing without a current player or a read record; a gear the player does not
    // hold is logged with the message code and skipped.
    void apply(int32_t messageCode, int32_t gearId = 0) const;
    // Runs the reader over the kept bytes; nothing without a read record.
    void apply(const Read& read) const;

private:
    Kind m_kind;
    bool m_read = false;
    std::vector<uint8_t> m_bytes;
};
