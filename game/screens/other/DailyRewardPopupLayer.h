#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class DailyRewardTableView;
class MILabelTTF;

// The daily check-in: the whole reward sequence with the days claimed, today's reward claimed by
// a touch while it is open.
class DailyRewardPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kDailyRewardPopup;

    ~DailyRewardPopupLayer() override;
    static DailyRewardPopupLayer* create();

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    const char* getHelpFileName() override { return "daily_reward.hlp"; }

    MILabelTTF* getCountLabel() const { return m_countLabel; }
    DailyRewardTableView* getTable() const { return m_table; }

private:
    DailyRewardPopupLayer();

    Retained<MILabelTTF> m_countLabel;
    Retained<DailyRewardTableView> m_table;
};
