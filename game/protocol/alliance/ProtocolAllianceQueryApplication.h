/*
 * Hands the base page query its code, the alliance and two records, the badge counts listed ahead
 * of the applicants.
 */
#pragma once

#include "protocol/alliance/AlliancePageQuery.h"

// Reads the applicants.
class ProtocolAllianceQueryApplication : public AlliancePageQuery
{
public:
    static constexpr int32_t kCode = 40315;

    explicit ProtocolAllianceQueryApplication(Alliance* alliance)
        : AlliancePageQuery(kCode, alliance, {AllianceRecords::kBadgeCounts, AllianceRecords::kApplicants})
    {
    }
};
