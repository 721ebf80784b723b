#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class GearCraftData;
class GearCraftDetailLayer;
class GearCraftTableView;
class MIRadioGroup;

// The forge: the player's gear crafts by gear type behind tabs and the chosen craft's detail
// beside them. It answers the forging and obtain replies of its detail and special forge.
class GearForgePopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kGearForgePopup;
    static constexpr int32_t kAllTypes = 6;

    ~GearForgePopupLayer() override;
    // Autoreleased.
    static GearForgePopupLayer* create();

    bool show(int argument) override;
    void updateByData() override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onTabSelected(CCObject* sender = nullptr);
    // The detail panel shows the craft, made on first use.
    void showCraftDetail(GearCraftData* craft);

    GearCraftTableView* getTable() const { return m_table; }
    GearCraftDetailLayer* getDetail() const { return m_detail; }
    MIRadioGroup* getTabs() const { return m_tabs; }
    int32_t getSelectedType() const { return m_type; }

private:
    GearForgePopupLayer();

    Retained<GearCraftTableView> m_table;
    Retained<MIRadioGroup> m_tabs;
    Retained<GearCraftDetailLayer> m_detail;
    CCRect m_detailRect;
    int32_t m_type = kAllTypes;
};
