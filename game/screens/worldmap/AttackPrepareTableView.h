#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"

class CCControl;
class AttackPreparePopupLayer;

// The troop rows of the march preparation: the troop's picture, its name with the amount chosen,
// a slider for the amount and a button that takes as many as the row may.
class AttackPrepareTableView : public ListTableView
{
public:
    static constexpr int kImageTag = 2801000;
    static constexpr int kLabelTag = 2801001;
    static constexpr int kSliderTag = 2801002;
    static constexpr int kMaxButtonTag = 2801003;

    // Added to the popup. Null without one. Autoreleased.
    static AttackPrepareTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                          AttackPreparePopupLayer* popup);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode*, CCObject*) override {}

    void onSliderChanged(CCObject* sender, unsigned int event);
    void onMaxClicked(CCObject* sender);

private:
    explicit AttackPrepareTableView(AttackPreparePopupLayer* popup) : m_popup(popup) {}

    // Not retained: the popup owns the table.
    AttackPreparePopupLayer* m_popup;
    // The picture's place, taken from the first cell built.
    CCRect m_imageRect;
    bool m_imageRectKnown = false;
};
