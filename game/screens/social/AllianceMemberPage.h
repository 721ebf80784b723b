#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"
#include "screens/common/Retained.h"

class Alliance;

// The members of the alliance, the current player first: portrait, level, name, VIP, online
// state or the leave button, title, power and loyalty. Another member's row opens the options.
class AllianceMemberPage : public ListTableView
{
public:
    static constexpr int kFaceTag = 1601000;
    static constexpr int kLevelTag = 1601001;
    static constexpr int kNameTag = 1601002;
    static constexpr int kOnlineTag = 1601003;
    static constexpr int kQuitTag = 1601004;
    static constexpr int kPowerTag = 1601005;
    static constexpr int kVipTag = 1601006;
    static constexpr int kVipDigitsTag = 1601007;
    static constexpr int kTitleTag = 1601008;

    ~AllianceMemberPage() override;
    static AllianceMemberPage* create(Alliance* alliance, const CCRect& relativeRect, float visibleRows,
                                      int touchPriority, CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;
    void onQuit(CCObject* sender);

private:
    explicit AllianceMemberPage(Alliance* alliance);

    Retained<Alliance> m_alliance;
    CCRect m_titleRect;
    float m_nameLeft = 0;
};
