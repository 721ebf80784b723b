#pragma once

#include "screens/common/ScreenTags.h"
#include "screens/worldmap/MapItemPopupLayer.h"

// Vacant land: bookmark it, camp on it, or move the city there with a teleport item.
class MapItemEmptyLandPopupLayer : public MapItemPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kVacantLandPopup;
    static constexpr int kTeleportPrompt = ScreenTag::kVacantLandTeleportPrompt;
    static constexpr int32_t kTeleportItem = 1050;
    static constexpr int32_t kCampMarch = 3;

    // Autoreleased; the window may be null.
    static MapItemEmptyLandPopupLayer* create(WorldMap* worldMap, WorldMapItem* item);

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

private:
    using MapItemPopupLayer::MapItemPopupLayer;
    void onOccupy(CCObject* sender);
    void onTeleport(CCObject* sender);
};
