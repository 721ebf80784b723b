#pragma once

#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/common/ScreenTags.h"

class StrongholdTableView;

// The stronghold's popup: its order bar and the table of the city's economy (troops, food,
// silver, ore, militia), whose figures follow the accrual every second.
class MyCityStrongholdPopupLayer : public MyCityPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kStrongholdPopup;

    ~MyCityStrongholdPopupLayer() override;

    // Shown after the stronghold query has refreshed the player's figures. Autoreleased.
    static MyCityStrongholdPopupLayer* create();

    bool show(int argument) override;
    void updateByData() override;
    void updateBySecond() override;
    const char* getHelpFileName() override { return "stronghold.hlp"; }

    StrongholdTableView* getTable() const { return m_table; }

private:
    MyCityStrongholdPopupLayer();

    StrongholdTableView* m_table = nullptr;
};
