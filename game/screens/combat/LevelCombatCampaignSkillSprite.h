#pragma once

#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class CampaignSkillData;

// One campaign skill (rune) of the fight as a row of the player's info: framed picture, name and
// description.
class LevelCombatCampaignSkillSprite : public MINode
{
public:
    ~LevelCombatCampaignSkillSprite() override;
    // Sized and placed by the relative rectangle, added to the parent. Autoreleased.
    static LevelCombatCampaignSkillSprite* create(CampaignSkillData* skill, const CCRect& relativeRect,
                                                  int touchPriority, CCNode* parent);

    bool init() override;
    CampaignSkillData* getSkillData() const { return m_skill; }

private:
    explicit LevelCombatCampaignSkillSprite(CampaignSkillData* skill);

    Retained<CampaignSkillData> m_skill;
};
