#pragma once

#include "framework/ui/BrennmarPopupLayer.h"

// The loot of the fight so far and the campaign skills (runes) in force. A touch anywhere closes
// it.
class LevelCombatPlayerInfoPopupLayer : public BrennmarPopupLayer
{
public:
    static LevelCombatPlayerInfoPopupLayer* create();
    bool show(int argument) override;

private:
    LevelCombatPlayerInfoPopupLayer();
};
