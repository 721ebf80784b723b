#pragma once

#include "framework/net/MIProtocolResponse.h"

class PendingOrder;
class WorldMapItem;

// Sends a scout to a city or camp, or to the wonder.
class ProtocolMapScout : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40608;

    // The cell (retained) and its owner's id; null and -1 for the wonder.
    ProtocolMapScout(WorldMapItem* target, int64_t targetPlayerId);
    ~ProtocolMapScout() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual WorldMapItem* getTarget() const { return m_target; }
    // The scout's march, owned by the message; null until a successful reply.
    virtual PendingOrder* getMarch() const { return m_march; }

private:
    WorldMapItem* m_target;
    int64_t m_targetPlayerId;
    PendingOrder* m_march = nullptr;
};
