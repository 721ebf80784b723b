/*
 * Declares a table of gifts that holds the alliance it sends claims for.
 */
#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"
#include "screens/common/Retained.h"

class Alliance;

// The unclaimed gifts of the player: quality, description, time left, buyer and the claim button.
class AllianceGiftTableView : public ListTableView
{
public:
    // The first two tags mark the pictures that fillCell replaces, the other four the parts that
    // stay with the cell from createCellItems on.
    static constexpr int kQualityTag = 1603001;
    static constexpr int kFrameTag = 1603002;
    static constexpr int kDescriptionTag = 1603003;
    static constexpr int kTimeTag = 1603004;
    static constexpr int kBuyerTag = 1603005;
    static constexpr int kClaimTag = 1603006;

    ~AllianceGiftTableView() override;
    static AllianceGiftTableView* create(Alliance* alliance, const CCRect& relativeRect, float visibleRows,
                                         int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onClaim(CCObject* sender);

private:
    explicit AllianceGiftTableView(Alliance* alliance);

    Retained<Alliance> m_alliance;
    // Filled in while a cell is built and read on each fill, so one place serves the pictures of
    // all rows.
    CCRect m_qualityRect;
};
