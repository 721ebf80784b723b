/*
 * Has the shared record reader take the reply's alliances in their search-entry form.
 */
#include "protocol/ProtocolAllianceSearch.h"

#include "protocol/AllianceRecords.h"

void ProtocolAllianceSearch::readAlliance(AllianceRecords& records)
{
    records.read(AllianceRecords::kSearchEntry);
}
