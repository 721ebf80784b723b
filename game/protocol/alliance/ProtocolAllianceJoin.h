#pragma once

#include "protocol/alliance/AllianceByIdRequest.h"

// Joins an alliance that recruits openly, or applies to one that recruits by application
// (getAlliance is null then).
class ProtocolAllianceJoin : public AllianceByIdRequest
{
public:
    static constexpr int32_t kCode = 40303;

    explicit ProtocolAllianceJoin(int64_t allianceId) : AllianceByIdRequest(kCode, allianceId) {}

protected:
    void readAlliance(AllianceRecords& records) override;
    void onAllianceKept() override;
};
