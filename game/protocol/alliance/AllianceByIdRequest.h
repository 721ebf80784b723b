#pragma once

#include "framework/net/MIProtocolResponse.h"

class Alliance;
class AllianceRecords;

// A request naming an alliance by its int64 id; a reply whose flag is 1 brings that alliance,
// which the message then owns.
class AllianceByIdRequest : public MIProtocolResponse
{
public:
    ~AllianceByIdRequest() override;

    void encode() override;
    void onSuccess() override;

    // The alliance of the reply; null until a reply with it.
    virtual Alliance* getAlliance() const { return m_alliance; }

protected:
    AllianceByIdRequest(int32_t code, int64_t allianceId);
    // Reads the alliance that follows a flag of 1.
    virtual void readAlliance(AllianceRecords& records) = 0;
    // Runs once the alliance is kept.
    virtual void onAllianceKept() {}

private:
    int64_t m_allianceId;
    Alliance* m_alliance = nullptr;
};
