#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"

class ArmyListPopupLayer;
class TroopArmy;

// The armies of the army list: status icon, where the army is, how many troops it holds, and for
// a lair march that may fight its next level the "auto_run" and "challenge" buttons.
class ArmyListTableView : public ListTableView
{
public:
    static constexpr int kIconTag = 5301000;
    static constexpr int kLocationTag = 5301001;
    static constexpr int kAmountTag = 5301002;
    static constexpr int kAutoRunTag = 5301003;
    static constexpr int kChallengeTag = 5301004;

    // Added to the popup. Null without one. Autoreleased.
    static ArmyListTableView* create(bool cityFlag, const CCRect& relativeRect, float visibleRows, int touchPriority,
                                     ArmyListPopupLayer* popup);

    // A lair march standing where it may fight the lair's next level.
    static bool mayFightLair(TroopArmy* army);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

    void onAutoRunClicked(CCObject* sender);
    void onChallengeClicked(CCObject* sender);

    bool getCityFlag() const { return m_cityFlag; }

private:
    ArmyListTableView(bool cityFlag, ArmyListPopupLayer* popup) : m_cityFlag(cityFlag), m_popup(popup) {}

    bool m_cityFlag;
    // Not retained: the popup owns the table.
    ArmyListPopupLayer* m_popup;
    CCRect m_iconRect;
};
