#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class CCArray;

// Heals wounded troops in the hospital, several kinds at once.
class ProtocolBuildingHealWounded : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kBuildingHealWounded;

    // The hospital's chosen rows, never null: HospitalParams, each with its troop and the amount
    // to heal.
    explicit ProtocolBuildingHealWounded(CCArray* entries);
    ~ProtocolBuildingHealWounded() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual CCArray* getEntries() const { return m_entries; }

private:
    CCArray* m_entries;
};
