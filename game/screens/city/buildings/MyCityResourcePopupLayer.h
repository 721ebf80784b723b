#pragma once

#include <cstdint>

#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class MILabelTTF;
class MIMenuItemImage;
class MISprite;

// The mine (1), market (3) and farm (4): stock, capacity, production and (farm) upkeep, a buy
// button for the resource, and the way to the building's workers.
class MyCityResourcePopupLayer : public MyCityPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kResourcePopup;

    ~MyCityResourcePopupLayer() override;
    static MyCityResourcePopupLayer* create(int32_t buildingId);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    void updateBySecond() override;
    void showLayerFeatureTip() override;
    const char* getHelpFileName() override;

    void onBuyClicked(CCObject* sender);
    void onAddWorkerClicked(CCObject* sender);

    MISprite* getStarvingPicture() const { return m_starving; }
    MILabelTTF* getStockLabel() const { return m_stock; }
    MILabelTTF* getCapacityLabel() const { return m_capacity; }
    MILabelTTF* getProductionLabel() const { return m_production; }
    // Null but for the farm.
    MILabelTTF* getUpkeepLabel() const { return m_upkeep; }
    MILabelTTF* getWorkerLabel() const { return m_workerLabel; }
    MIMenuItemImage* getPlusItem() const { return m_plus; }

private:
    explicit MyCityResourcePopupLayer(int32_t buildingId);
    // The farm with no food left and producing less than its troops eat.
    bool isStarving();
    void showStock();

    Retained<MISprite> m_starving;
    Retained<MILabelTTF> m_stock;
    Retained<MILabelTTF> m_capacity;
    Retained<MILabelTTF> m_production;
    Retained<MILabelTTF> m_upkeep;
    Retained<MISprite> m_workerIcon;
    Retained<MIMenuItemImage> m_plus;
    Retained<MILabelTTF> m_workerLabel;
};
