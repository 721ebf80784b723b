/*
 * Keeps each record of a reply as a deferred read, tried on a scratch alliance first and replayed
 * on the real one by applyTo(). Callers must check the reply's intact() before applyTo(), because
 * a failed read leaves its entry in the list.
 */
#include "protocol/alliance/AllianceRecords.h"

#include "model/alliance/Alliance.h"
#include "protocol/ReplyReader.h"

AllianceRecords::AllianceRecords(ReplyReader& reply) : m_reply(reply), m_scratch(Alliance::create()) {}

AllianceRecords::~AllianceRecords()
{
    m_scratch->release();
}

bool AllianceRecords::read(Kind kind)
{
    // The entry is added first because defer() fills it in place.
    m_records.emplace_back(kind, DeferredRead());
    return m_reply.defer(m_records.back().second,
                         [this, kind](MISocketBuffer* buffer) { return readInto(m_scratch, kind, buffer); });
}

void AllianceRecords::readWhole()
{
    read(kInfo);
    read(kBadgeCounts);
    read(kMembers);
}

void AllianceRecords::applyTo(Alliance* alliance) const
{
    for (const auto& [kind, record] : m_records) {
        // A C++17 lambda cannot capture a structured binding by its plain name, hence the kind =
        // kind.
        record.replay(
            [alliance, kind = kind](MISocketBuffer* buffer) { return readInto(alliance, kind, buffer); });
    }
}

bool AllianceRecords::readInto(Alliance* alliance, Kind kind, MISocketBuffer* buffer)
{
    switch (kind) {
        case kInfo:
            return alliance->readInfo(buffer);
        case kBadgeCounts:
            return alliance->readBadgeCounts(buffer);
        case kMembers:
            return alliance->readMembers(buffer);
        case kSearchEntry:
            return alliance->readSearchEntry(buffer);
        case kApplicants:
            return alliance->readApplicants(buffer);
        case kGifts:
            return alliance->readGifts(buffer);
        case kWars:
            return alliance->readWars(buffer);
    }
    // Reached only by a value outside the enum, which then counts as a failed read.
    return false;
}
