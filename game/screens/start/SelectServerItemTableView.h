#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MITableView.h"

class SelectServerLayer;

// The rows of the server list: a server's name and whether it is hot or new. Choosing one acts
// by the list's mode.
class SelectServerItemTableView : public MITableView
{
public:
    static constexpr int kTag = 211000;
    static constexpr int kNameTag = 211010;
    static constexpr int kRecommendTag = 211011;

    // Added to the parent (the server list). Autoreleased.
    static SelectServerItemTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                             SelectServerLayer* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;
    CCSize cellSizeForTable(CCTableView* table) override;

private:
    SelectServerLayer* m_list = nullptr;
    float m_visibleRows = 1;
};
