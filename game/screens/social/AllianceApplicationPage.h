/*
 * Declares a list page that holds one alliance and answers for the player in a row. Building and
 * filling a cell are separate steps, joined by the tags below.
 */
#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"
#include "screens/common/Retained.h"

class Alliance;

// The players who applied to join, each with accept and decline.
class AllianceApplicationPage : public ListTableView
{
public:
    // fillCell looks up children by these tags, so they must differ from one another within a
    // cell.
    static constexpr int kFaceTag = 1602000;
    static constexpr int kLevelTag = 1602001;
    static constexpr int kNameTag = 1602002;
    static constexpr int kVipTag = 1602003;
    static constexpr int kVipDigitsTag = 1602004;
    static constexpr int kPowerTag = 1602005;
    static constexpr int kAcceptTag = 1602006;
    static constexpr int kDeclineTag = 1602007;

    ~AllianceApplicationPage() override;
    static AllianceApplicationPage* create(Alliance* alliance, const CCRect& relativeRect, float visibleRows,
                                           int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onAccept(CCObject* sender);
    void onDecline(CCObject* sender);

private:
    explicit AllianceApplicationPage(Alliance* alliance);
    void decide(CCObject* sender, int32_t decision);

    Retained<Alliance> m_alliance;
    // Set by createCellItems and read by fillCell, so a cell has to be built before it can be
    // filled.
    float m_nameLeft = 0;
};
