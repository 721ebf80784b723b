#pragma once

#include "screens/worldmap/MapItemPlayerPopupLayer.h"

class WorldMapItemCity;

// Another player's city: its owner, alliance and power; attack (directly, or through the rally
// options for a player with an alliance and a hall of war), scout, bookmark, the owner's titles,
// add as friend, write mail.
class MapItemCityPopupLayer : public MapItemPlayerPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kCityPopup;
    static constexpr int32_t kAttackCityMarch = 2;
    static constexpr int32_t kHallOfWar = 11;

    // Autoreleased.
    static MapItemCityPopupLayer* create(WorldMapItemCity* item);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

private:
    using MapItemPlayerPopupLayer::MapItemPlayerPopupLayer;
    void onAttack(CCObject* sender);
    void onTitles(CCObject* sender);

    int32_t scoutLevel() const override;
    const char* scoutSentToast() const override { return nullptr; }
    bool isOwnAttack(MIProtocol* protocol) const override;
};
