#pragma once

#include "screens/common/ListTableView.h"
#include "screens/common/ScreenTags.h"

// The saved places, one a row: the bookmark icon, "alias coord(row,column)" and a remove
// button. A tap on a row jumps the map there; remove asks the server to delete it.
class BookmarkTableView : public ListTableView
{
public:
    static constexpr int kTextTag = ScreenTag::kBookmarkText;
    static constexpr int kRemoveTag = ScreenTag::kBookmarkRemoveButton;
    static constexpr int kIconTag = ScreenTag::kBookmarkIcon;

    // Added to the parent. Autoreleased.
    static BookmarkTableView* create(const CCRect& relativeRect, float visibleCellCount, int touchPriority,
                                     CCNode* parent);

    void createCellItems(CCTableViewCell*, CCArray*) override {}
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

    void onRemove(CCObject* sender);
};
