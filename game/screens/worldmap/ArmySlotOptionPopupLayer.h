#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class TroopArmy;
class TroopArmySlot;

// Unlocks a rally slot with an item, for the player himself or for another member.
class ArmySlotOptionPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kArmySlotOptionPopup;
    // The item an unlock costs.
    static constexpr int32_t kUnlockItem = 3000;

    ~ArmySlotOptionPopupLayer() override;
    // Retains the army and the slot. Autoreleased.
    static ArmySlotOptionPopupLayer* create(TroopArmy* army, int32_t slotIndex, TroopArmySlot* slot);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onForSelfClicked(CCObject* sender = nullptr);
    void onForOtherClicked(CCObject* sender = nullptr);

private:
    ArmySlotOptionPopupLayer(TroopArmy* army, int32_t slotIndex, TroopArmySlot* slot);
    void sendUnlock(int32_t forSelf);

    Retained<TroopArmy> m_army;
    int32_t m_slotIndex;
    Retained<TroopArmySlot> m_slot;
};
