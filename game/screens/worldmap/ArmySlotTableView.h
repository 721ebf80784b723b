#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"

class ArmySlotPopupLayer;
class TroopArmySlot;

// The slots of a rally or of the wonder's garrison: locked or not, whose they are, how many troops
// they hold, and the "unlock" and "reinforce" buttons where they apply.
class ArmySlotTableView : public ListTableView
{
public:
    static constexpr int kIconTag = 5401000;
    static constexpr int kNameTag = 5401001;
    static constexpr int kSizeTag = 5401002;
    static constexpr int kUnlockTag = 5401003;
    static constexpr int kReinforceTag = 5401004;

    // Added to the popup. Null without one. Autoreleased.
    static ArmySlotTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                     ArmySlotPopupLayer* popup);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode*, CCObject*) override {}

    void onUnlockClicked(CCObject* sender);
    void onReinforceClicked(CCObject* sender);

private:
    explicit ArmySlotTableView(ArmySlotPopupLayer* popup) : m_popup(popup) {}

    // Not retained: the popup owns the table.
    ArmySlotPopupLayer* m_popup;
    CCRect m_iconRect;
};
