#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class HelpGroupListTableView;

// The walkthrough: the help groups of the game data in a list. A group with several topics
// opens its topic list in its place; a group with one topic opens that topic's help viewer.
class HelpGroupListPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kHelpGroupList;
    static constexpr int kVisibleRows = 7;

    HelpGroupListPopupLayer();
    // Autoreleased.
    static HelpGroupListPopupLayer* create();

    bool show(int argument) override;

    HelpGroupListTableView* getTable() const { return m_table; }

protected:
    // The list page shared with the topic list: panel, title plate, table and arrows.
    // The panel and its title; then the table, made over them, is given its rows.
    CCRect buildPanel(const char* title);
    void setUpTable(CCArray* data, HelpGroupListTableView* table);
    virtual void onRowTouched(CCObject* item);

    HelpGroupListTableView* m_table = nullptr;
};
