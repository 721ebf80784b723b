/*
 * Hands the base page query its code, the alliance and two records, the badge counts listed ahead
 * of the gifts.
 */
#pragma once

#include "protocol/alliance/AlliancePageQuery.h"

// Reads the gift page.
class ProtocolAllianceQueryGift : public AlliancePageQuery
{
public:
    static constexpr int32_t kCode = 40314;

    explicit ProtocolAllianceQueryGift(Alliance* alliance)
        : AlliancePageQuery(kCode, alliance, {AllianceRecords::kBadgeCounts, AllianceRecords::kGifts})
    {
    }
};
