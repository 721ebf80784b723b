#pragma once

#include "screens/worldmap/MapItemPopupLayer.h"

class WorldMapItemLair;

// A monster lair: its description, the monsters left and the player's attacks; bookmark or attack.
class MapItemLairPopupLayer : public MapItemPopupLayer
{
public:
    static constexpr int32_t kLairMarch = 7;

    // Autoreleased; the window may be null.
    static MapItemLairPopupLayer* create(WorldMap* worldMap, WorldMapItemLair* item);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    MILabelTTF* getCountLabel() const { return m_count; }

private:
    using MapItemPopupLayer::MapItemPopupLayer;
    void onAttack(CCObject* sender);

    Retained<MILabelTTF> m_count;
};
