#pragma once

#include "screens/worldmap/MapItemPlayerPopupLayer.h"

class WorldMapItemCamp;

// Another player's camp: its owner; bookmark, attack, scout, add as friend, write mail.
class MapItemCampPopupLayer : public MapItemPlayerPopupLayer
{
public:
    static constexpr int32_t kAttackCampMarch = 4;

    // Autoreleased.
    static MapItemCampPopupLayer* create(WorldMapItemCamp* item);

    bool show(int argument) override;

private:
    using MapItemPlayerPopupLayer::MapItemPlayerPopupLayer;
    void onAttack(CCObject* sender);

    int32_t scoutLevel() const override;
    const char* scoutSentToast() const override { return "scout_is_sent"; }
    bool isOwnAttack(MIProtocol* protocol) const override;
};
