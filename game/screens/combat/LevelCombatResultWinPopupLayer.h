#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"

// A won fight: the hero's level and experience gained, the loot, the stars and "continue". Mode 1
// is a fight played here (continue leaves it), mode 2 one the server ran (continue closes this).
class LevelCombatResultWinPopupLayer : public BrennmarPopupLayer
{
public:
    static LevelCombatResultWinPopupLayer* create(int32_t mode, int64_t experience);
    bool show(int argument) override;
    void onContinueClicked(CCObject* sender);
    bool handleNetworkResult(MIProtocol* protocol) override;

    // The stars shown: mode 2 three, mode 1 the fight's, others none.
    static int32_t starsShown(int32_t mode);

private:
    LevelCombatResultWinPopupLayer(int32_t mode, int64_t experience);
    int32_t m_mode;
    int64_t m_experience;
};
