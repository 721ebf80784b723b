#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/MessageIds.h"

class PendingOrder;
class Player;
class TroopData;

// Trains troops (at once) or builds traps (over time, as an order).
class ProtocolBuildingTrainTroop : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = MessageId::kBuildingTrainTroop;

    ProtocolBuildingTrainTroop(int32_t troopId, int32_t amount);
    ~ProtocolBuildingTrainTroop() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual int32_t getTroopId() const { return m_troopId; }
    virtual int32_t getAmount() const { return m_amount; }
    // The trap order the reply started; null for troops trained at once.
    virtual PendingOrder* getOrder() const { return m_order; }

    // Troops of this type are traps, built over time.
    static constexpr int32_t kTrapType = 4;

private:
    // A troop trained at once: the held entry takes the record's counts, a new one is added.
    void storeTroop(TroopData* record, Player* player, bool apply) const;

    int32_t m_troopId;
    int32_t m_amount;
    PendingOrder* m_order = nullptr;
};
