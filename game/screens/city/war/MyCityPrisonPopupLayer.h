#pragma once

#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class MILabelTTF;
class PrisonerTableView;

// The prison: the heroes of other players held here with the time until each may be executed,
// the count against the capacity and the execution duration, under the building's order bar.
class MyCityPrisonPopupLayer : public MyCityPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kPrisonPopup;

    ~MyCityPrisonPopupLayer() override;
    // The prisoners (Player summaries) are kept. Autoreleased.
    static MyCityPrisonPopupLayer* create(CCArray* prisoners);

    bool show(int argument) override;
    void updateByData() override;
    void updateBySecond() override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    const char* getHelpFileName() override { return "prison.hlp"; }

    // The whole execution wait after the player's reduction, in milliseconds.
    static int64_t executionDuration();

    PrisonerTableView* getTable() const { return m_table; }
    MILabelTTF* getCountLabel() const { return m_countLabel; }

private:
    void showCount();
    MyCityPrisonPopupLayer();

    Retained<CCArray> m_prisoners;
    Retained<PrisonerTableView> m_table;
    Retained<MILabelTTF> m_countLabel;
};
