/*
 * Keeps the troop id from construction for both halves of the exchange: encode sends it, and
 * onSuccess uses it to find the entry to empty.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

// Dismisses all of one troop.
class ProtocolBuildingDeleteTroop : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kBuildingDeleteTroop;

    explicit ProtocolBuildingDeleteTroop(int32_t troopId) : m_troopId(troopId) { setCode(kCode); }

    void encode() override;
    void onSuccess() override;

    virtual int32_t getTroopId() const { return m_troopId; }

private:
    int32_t m_troopId;
};
