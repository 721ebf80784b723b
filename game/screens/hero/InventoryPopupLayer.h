#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class CCObject;
class GearGemEmbedParam;
class InventoryItemDetailLayer;
class InventoryTableView;
class ItemData;
class MIRadioGroup;

// The player's items, one list per category behind tabs, and the chosen item's detail panel. In
// gem embedding mode only gems are listed and the detail embeds the chosen one. It answers every
// request the detail panel sends.
class InventoryPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kInventoryPopup;
    static constexpr int kInventoryMode = 0;
    static constexpr int kEmbedMode = 1;

    ~InventoryPopupLayer() override;
    // Autoreleased; the embed target is kept (null in the inventory mode).
    static InventoryPopupLayer* create(int mode, GearGemEmbedParam* embedTarget);

    bool show(int argument) override;
    void updateByData() override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void showLayerFeatureTip() override;

    void onTabClicked(CCObject* sender = nullptr);
    // The detail panel shows the item, made on first use.
    void showItemDetail(ItemData* item);

    int getMode() const { return m_mode; }
    GearGemEmbedParam* getEmbedParam() const { return m_embedParam; }
    InventoryTableView* getTable() const { return m_table; }
    InventoryItemDetailLayer* getDetail() const { return m_detail; }
    int32_t getCategory() const { return m_category; }
    MIRadioGroup* getTabs() const { return m_tabs; }

private:
    InventoryPopupLayer(int mode, GearGemEmbedParam* embedTarget);
    // The owned items of the current category read again.
    void reload();
    void dropDetail();
    // Reload and drop the detail when the item is no longer owned.
    void forgetIfUsedUp(int32_t itemId);

    int m_mode;
    Retained<GearGemEmbedParam> m_embedParam;
    Retained<InventoryTableView> m_table;
    Retained<MIRadioGroup> m_tabs;
    Retained<InventoryItemDetailLayer> m_detail;
    int32_t m_category = -1;
    CCRect m_detailRect;
};
