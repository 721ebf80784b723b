#pragma once

#include "protocol/alliance/AllianceByIdRequest.h"

// Looks an alliance up by its id; getAlliance is null when none was found.
class ProtocolAllianceSearch : public AllianceByIdRequest
{
public:
    static constexpr int32_t kCode = 40302;

    explicit ProtocolAllianceSearch(int64_t allianceId) : AllianceByIdRequest(kCode, allianceId) {}

protected:
    void readAlliance(AllianceRecords& records) override;
};
