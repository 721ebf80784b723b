#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

// A lost fight: advice to train troops, research or forge, each leading to the city's building;
// closing leaves the fight. A lair fight sends its army home first. Each way out sends at most
// one request.
class LevelCombatResultFailedPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kLevelCombatDefeat;

    static LevelCombatResultFailedPopupLayer* create(int32_t mode);
    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onTrainArmyClicked(CCObject* sender);
    void onResearchClicked(CCObject* sender);
    void onForgeClicked(CCObject* sender);
    void onCloseClicked(CCObject* sender);

private:
    explicit LevelCombatResultFailedPopupLayer(int32_t mode);
    // Leaves for the city opening what the advice names (kind, value), or back as after "back".
    void leaveFor(int32_t kind, int32_t value);
    int32_t m_mode;
    bool m_left = false;
};
