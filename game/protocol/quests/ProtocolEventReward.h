#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"

class CCArray;

// Claims the reward of an event.
class ProtocolEventReward : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40804;

    explicit ProtocolEventReward(int32_t eventId);
    ~ProtocolEventReward() override;

    // int32 event id.
    void encode() override;
    // Rewards, notices, the event status and the event list.
    void onSuccess() override;
    // 20013: the event status and the event list.
    void onFailure() override;

    virtual int32_t getEventId() const { return m_eventId; }
    // EventData: the claimable events first.
    virtual CCArray* getEvents() const { return m_events; }
    virtual CCArray* getRewards() const { return m_rewards; }

private:
    bool readStatus(MISocketBuffer* buffer);

    int32_t m_eventId;
    CCArray* m_events;
    CCArray* m_rewards;
};
