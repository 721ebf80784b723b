#pragma once

#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class CampaignEnemySkillData;

// One skill of an enemy as a row of the enemy's detail: picture, name and description.
class LevelCombatCampaignEnemySkillSprite : public MINode
{
public:
    ~LevelCombatCampaignEnemySkillSprite() override;
    // Sized and placed by the relative rectangle, added to the parent. Autoreleased.
    static LevelCombatCampaignEnemySkillSprite* create(CampaignEnemySkillData* skill, const CCRect& relativeRect,
                                                       int touchPriority, CCNode* parent);

    bool init() override;
    CampaignEnemySkillData* getSkillData() const { return m_skill; }

private:
    explicit LevelCombatCampaignEnemySkillSprite(CampaignEnemySkillData* skill);

    Retained<CampaignEnemySkillData> m_skill;
};
