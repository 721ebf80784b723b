#pragma once

#include <utility>
#include <vector>

#include "protocol/DeferredRead.h"

class Alliance;
class ReplyReader;

// The alliance records of one reply, read into a scratch alliance as they arrive and replayed,
// in the same order, onto the alliance the screens show once the whole reply was there.
class AllianceRecords
{
public:
    enum Kind
    {
        kInfo,
        kBadgeCounts,
        kMembers,
        kSearchEntry,
        kApplicants,
        kGifts,
        kWars
    };

    explicit AllianceRecords(ReplyReader& reply);
    ~AllianceRecords();
    AllianceRecords(const AllianceRecords&) = delete;
    AllianceRecords& operator=(const AllianceRecords&) = delete;

    // Reads one record of that kind now; nothing once the reply stopped being readable.
    bool read(Kind kind);
    // Info, badge counters and members: a whole alliance as the replies that bring one send it.
    void readWhole();
    void applyTo(Alliance* alliance) const;

private:
    static bool readInto(Alliance* alliance, Kind kind, MISocketBuffer* buffer);

    ReplyReader& m_reply;
    Alliance* m_scratch;
    std::vector<std::pair<Kind, DeferredRead>> m_records;
};
