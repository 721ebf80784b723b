#pragma once

#include <cstdint>

#include "screens/common/ListTableView.h"

// The mailbox rows: envelope (read or unread), sender level, name and VIP level, title and age.
// Tapping a row asks for the mail; pulling beyond the end asks the popup for the next page.
class MailListTableView : public ListTableView
{
public:
    static constexpr int kEnvelopeTag = 1401000;
    static constexpr int kLevelTag = 1401001;
    static constexpr int kNameTag = 1401002;
    static constexpr int kAgeTag = 1401003;
    static constexpr int kTitleTag = 1401004;
    static constexpr int kVipTagTag = 1401005;
    static constexpr int kVipDigitsTag = 1401006;
    // A second page request within this time of the last one is dropped.
    static constexpr int64_t kPageGuardMillis = 1000;

    // Added to the parent, which must not be null. Autoreleased.
    static MailListTableView* create(const CCRect& relativeRect, float visibleCells, int touchPriority,
                                     CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;
    void onPullBeyondEnd() override;

    // Reloads after a reply, stopping a fling; a page shows the end of the list.
    void reloadAfterReply(bool page);
    int64_t getLastPageRequestTime() const { return m_lastPageRequest; }

private:
    int64_t m_lastPageRequest = 0;
};
