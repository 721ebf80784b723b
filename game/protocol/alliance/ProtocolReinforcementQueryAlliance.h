/*
 * Sends the summary request for one ally and keeps the two garrison numbers from its reply.
 */
#pragma once

#include "protocol/account/PlayerSummaryRequest.h"

// Reads how many troops garrison an ally's city and how many it can take.
class ProtocolReinforcementQueryAlliance : public PlayerSummaryRequest
{
public:
    static constexpr int32_t kCode = 40320;

    explicit ProtocolReinforcementQueryAlliance(Player* ally) : PlayerSummaryRequest(kCode, ally) {}

    void onSuccess() override;

    // Gives callers the ally that was handed to the constructor's base class.
    virtual Player* getPlayer() const { return player(); }
    virtual int32_t getGarrisonAmount() const { return m_garrisonAmount; }
    virtual void setGarrisonAmount(int32_t amount) { m_garrisonAmount = amount; }
    virtual int32_t getGarrisonCapacity() const { return m_garrisonCapacity; }
    virtual void setGarrisonCapacity(int32_t capacity) { m_garrisonCapacity = capacity; }

private:
    // Both numbers stay 0 until an intact reply or a setter changes them, so 0 can also mean that
    // no reply was read.
    int32_t m_garrisonAmount = 0;
    int32_t m_garrisonCapacity = 0;
};
