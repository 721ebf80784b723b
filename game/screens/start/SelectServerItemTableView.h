#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"
#include "screens/common/ScreenTags.h"

class SelectServerLayer;

// The rows of the server list: a server's name and whether it is hot or new. Choosing one acts
// by the list's mode.
class SelectServerItemTableView : public ListTableView
{
public:
    static constexpr int kTag = ScreenTag::kServerListTable;
    static constexpr int kNameTag = 211010;
    static constexpr int kRecommendTag = 211011;

    // Added to the parent (the server list). Autoreleased.
    static SelectServerItemTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                             SelectServerLayer* parent);

    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

private:
    SelectServerLayer* m_list = nullptr;
};
