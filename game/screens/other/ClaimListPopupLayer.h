#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class CCArray;
class ClaimListTableView;

// The frame of the quest and event lists: a titled panel over a table of rows whose rewards are
// claimed, refreshed with the model and given the new list a claim sends back.
class ClaimListPopupLayer : public BrennmarPopupLayer
{
public:
    ~ClaimListPopupLayer() override;

    bool show(int argument) override;
    void updateByData() override;

    ClaimListTableView* getTable() const { return m_table; }

protected:
    explicit ClaimListPopupLayer(CCArray* list);
    // Shows the list in the table from now on.
    void takeList(CCArray* list);

    virtual const char* getTitleKey() = 0;
    virtual ClaimListTableView* createTable(const CCRect& relativeRect) = 0;

private:
    Retained<ClaimListTableView> m_table;
    Retained<CCArray> m_list;
};
