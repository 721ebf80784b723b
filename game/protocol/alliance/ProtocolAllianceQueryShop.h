#pragma once

#include "protocol/alliance/AlliancePageQuery.h"

// Refreshes the alliance and the player's alliance loyalty before the shop page opens.
class ProtocolAllianceQueryShop : public AlliancePageQuery
{
public:
    static constexpr int32_t kCode = 40306;

    explicit ProtocolAllianceQueryShop(Alliance* alliance)
        : AlliancePageQuery(kCode, alliance, {AllianceRecords::kInfo, AllianceRecords::kBadgeCounts}, true)
    {
    }
};
