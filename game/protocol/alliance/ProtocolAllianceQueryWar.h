#pragma once

#include "protocol/alliance/AlliancePageQuery.h"

// Reads the war page: the alliance's outgoing and incoming armies.
class ProtocolAllianceQueryWar : public AlliancePageQuery
{
public:
    static constexpr int32_t kCode = 40317;

    explicit ProtocolAllianceQueryWar(Alliance* alliance)
        : AlliancePageQuery(kCode, alliance, {AllianceRecords::kBadgeCounts, AllianceRecords::kWars})
    {
    }
};
