#pragma once

#include <cstdint>

#include "screens/common/ScreenTags.h"
#include "screens/worldmap/MapItemPopupLayer.h"

class WorldMapItemResource;

// A resource site: who harvests it and what is left, refreshed every second; bookmark or harvest.
class MapItemResourcePopupLayer : public MapItemPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kResourceSitePopup;
    static constexpr int32_t kHarvestMarch = 1;

    // Autoreleased; the window may be null.
    static MapItemResourcePopupLayer* create(WorldMap* worldMap, WorldMapItemResource* item);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateBySecond() override;

    // The harvest rate of a site of the level; 0 for a level outside the data's list.
    static int32_t harvestRate(int32_t level);

    MILabelTTF* getOccupierLabel() const { return m_occupier; }
    MILabelTTF* getAmountLabel() const { return m_amount; }

private:
    using MapItemPopupLayer::MapItemPopupLayer;
    void onHarvest(CCObject* sender);

    Retained<MILabelTTF> m_occupier;
    Retained<MILabelTTF> m_amount;
};
