#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"
#include "screens/common/ScreenTags.h"

// The rows of the saved-account list: a tick on the current account, a mark on a Facebook one,
// the user name with its server, and a "remove" button. Its data is the account cache's own list,
// so removing a row forgets the account.
class SelectIDItemTableView : public ListTableView
{
public:
    static constexpr int kTag = ScreenTag::kAccountListTable;
    static constexpr int kLabelTag = 241010;
    static constexpr int kRemoveTag = ScreenTag::kAccountRemovePrompt;
    static constexpr int kTickTag = 241030;
    static constexpr int kFacebookTag = 241040;

    // Added to the parent. Autoreleased.
    static SelectIDItemTableView* create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                         CCNode* parent);

    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

    // Asks whether to forget the account attached to the button.
    void onRemoveButton(CCObject* sender);
};
