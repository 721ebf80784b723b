/*
 * Reads the alliance from the reply as one search entry rather than as a whole alliance.
 */
#include "protocol/alliance/ProtocolAllianceSearch.h"

#include "protocol/alliance/AllianceRecords.h"

void ProtocolAllianceSearch::readAlliance(AllianceRecords& records)
{
    records.read(AllianceRecords::kSearchEntry);
}
