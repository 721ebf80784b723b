#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"

// One held hero a row: portrait, level, owner's name with VIP level, and the time until the hero
// may be executed. Touching a row opens the prisoner's options.
class PrisonerTableView : public ListTableView
{
public:
    static constexpr int kFaceTag = 4601000;
    static constexpr int kLevelTag = 4601001;
    static constexpr int kNameTag = 4601002;
    static constexpr int kStatusTag = 4601003;
    static constexpr int kVipTag = 4601004;
    static constexpr int kVipNumberTag = 4601005;

    // Added to the parent. Null without a parent. Autoreleased.
    static PrisonerTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

private:
    PrisonerTableView() = default;
};
