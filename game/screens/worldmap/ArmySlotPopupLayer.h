#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ArmySlotTableView;
class CCArray;
class TroopArmy;
class TroopArmySlot;

// The army slots of a rally (with the rally army) or of the wonder's garrison (without): a slot
// is unlocked with an item, and an open slot takes the player's troops through the march
// preparation.
class ArmySlotPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kArmySlotPopup;

    ~ArmySlotPopupLayer() override;
    // Retains the army (null for the wonder) and the slots. Autoreleased.
    static ArmySlotPopupLayer* create(TroopArmy* army, int32_t size, int32_t maxSize, CCArray* slots);

    bool show(int argument) override;
    void updateByData() override;
    const char* getHelpFileName() override { return "army_slot.hlp"; }

    TroopArmy* getArmy() const { return m_army; }
    int32_t getSize() const { return m_size; }
    int32_t getMaxSize() const { return m_maxSize; }
    CCArray* getSlots() const { return m_slots; }
    ArmySlotTableView* getTable() const { return m_table; }

    // Which buttons a slot's row shows.
    bool showsUnlock(TroopArmySlot* slot) const;
    bool showsReinforce(TroopArmySlot* slot) const;
    // The unlock options for the slot, on top.
    void unlock(TroopArmySlot* slot);
    // The march preparation into the rally (or the wonder) in this popup's place.
    void reinforce();

private:
    ArmySlotPopupLayer(TroopArmy* army, int32_t size, int32_t maxSize, CCArray* slots);

    Retained<TroopArmy> m_army;
    int32_t m_size;
    int32_t m_maxSize;
    Retained<CCArray> m_slots;
    Retained<ArmySlotTableView> m_table;
};
