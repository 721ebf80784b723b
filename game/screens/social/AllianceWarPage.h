#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/ListTableView.h"
#include "screens/common/Retained.h"

class Alliance;

// The alliance's armies: the wonder's defence, the defences of members' cities and the rallies.
// A row opens what can be done there: the rally's slots, the wonder or the reinforcement.
class AllianceWarPage : public ListTableView
{
public:
    static constexpr int kImageTag = 1605001;
    static constexpr int kTitleTag = 1605002;
    static constexpr int kDetailTag = 1605003;
    // The wonder query's origin that tells the alliance popup to open the wonder.
    static constexpr int32_t kWonderFromWarPage = 1;

    ~AllianceWarPage() override;
    static AllianceWarPage* create(Alliance* alliance, const CCRect& relativeRect, float visibleRows, int touchPriority,
                                   CCNode* parent);

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override;
    void fillCell(CCTableViewCell* cell, CCObject* item) override;
    void onItemTouched(CCNode* node, CCObject* item) override;

private:
    explicit AllianceWarPage(Alliance* alliance);

    Retained<Alliance> m_alliance;
    CCRect m_imageRect;
};
