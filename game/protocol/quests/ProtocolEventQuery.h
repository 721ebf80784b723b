#pragma once

#include <cstdint>

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class CCArray;

// Lists the events.
class ProtocolEventQuery : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kEventQuery;

    ProtocolEventQuery();
    ~ProtocolEventQuery() override;

    // int32 n event records; the player's event flag is cleared.
    void onSuccess() override;
    // EventData: the claimable events, then every note event of the event table, then the rest.
    virtual CCArray* getEvents() const { return m_events; }

private:
    CCArray* m_events;
};
