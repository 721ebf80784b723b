#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class CampaignEnemyData;

// An enemy of the fight: picture, name, power, troop type and skills. A touch anywhere closes it.
class LevelCombatEnemyDetailPopupLayer : public BrennmarPopupLayer
{
public:
    static LevelCombatEnemyDetailPopupLayer* create(CampaignEnemyData* enemy);
    bool show(int argument) override;

private:
    explicit LevelCombatEnemyDetailPopupLayer(CampaignEnemyData* enemy);
    Retained<CampaignEnemyData> m_enemy;
};
