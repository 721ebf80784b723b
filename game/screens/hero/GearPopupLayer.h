#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCArray;
class GearTableView;
class MILabelTTF;
class MIRadioGroup;

// The hero's gear, by type behind a column of tabs, with the count over the most that may be
// held. Opened on one type only, it shows no tabs.
class GearPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kGearPopup;
    static constexpr int32_t kAllTypes = 6;

    ~GearPopupLayer() override;
    // The filters' first gear type (0-5, 6 all) is the tab selected at opening; a single filter
    // hides the tabs. Every opener gives at least one. Autoreleased.
    static GearPopupLayer* create(CCArray* filters);

    bool show(int argument) override;
    void updateByData() override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    const char* getHelpFileName() override { return "gear_list.hlp"; }

    void onTabSelected(CCObject* sender = nullptr);

    GearTableView* getTable() const { return m_table; }
    MILabelTTF* getAmountLabel() const { return m_amountLabel; }
    MIRadioGroup* getTabs() const { return m_tabs; }
    int32_t getSelectedType() const { return m_type; }
    bool isSingleType() const { return m_singleType; }

private:
    GearPopupLayer(int32_t firstType, bool singleType);
    void showType(int32_t type);
    // After gear replies: the selected type read again, so that the list keeps matching its tab
    // (and, with one type, never shows the others).
    void reload();

    int32_t m_type;
    bool m_singleType;
    Retained<GearTableView> m_table;
    Retained<MILabelTTF> m_amountLabel;
    Retained<MIRadioGroup> m_tabs;
};
