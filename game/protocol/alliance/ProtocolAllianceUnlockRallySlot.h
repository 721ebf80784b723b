#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/ProtocolFields.h"

class TroopArmy;
class TroopArmySlot;

// Unlocks one slot of a rally, for the player himself (target 1) or for other members (0).
class ProtocolAllianceUnlockRallySlot : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40321;
    static constexpr int32_t kErrorAlreadyUnlocked = ProtocolFields::kErrorAlreadyDone;
    static constexpr int32_t kErrorNotEnough = ProtocolFields::kErrorNotEnough;

    ProtocolAllianceUnlockRallySlot(TroopArmy* army, int32_t slotIndex, TroopArmySlot* slot, int32_t target);
    ~ProtocolAllianceUnlockRallySlot() override;

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

private:
    // The item count and the slot's state, in that order, as far as the reply carries them.
    void readReply(bool withItemCount, bool withSlot);

    TroopArmy* m_army;
    int32_t m_slotIndex;
    TroopArmySlot* m_slot;
    int32_t m_target;
};
