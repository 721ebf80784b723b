/*
 * Puts one campaign skill of the player into a row by looking it up in its data and handing it to
 * the shared row filler.
 */
#include "screens/combat/LevelCombatCampaignSkillSprite.h"

#include "data/campaign/CampaignSkill.h"
#include "data/campaign/CampaignSkillData.h"
#include "screens/combat/LevelCombatSkillRow.h"
#include "screens/combat/PlacedNode.h"

LevelCombatCampaignSkillSprite::LevelCombatCampaignSkillSprite(CampaignSkillData* skill) : m_skill(skill) {}

LevelCombatCampaignSkillSprite::~LevelCombatCampaignSkillSprite() = default;

LevelCombatCampaignSkillSprite* LevelCombatCampaignSkillSprite::create(CampaignSkillData* skill,
                                                                       const CCRect& relativeRect, int touchPriority,
                                                                       CCNode* parent)
{
    // Placing comes before init(), so that the row already has its size and parent when it is
    // filled.
    auto* row = placedNode(new LevelCombatCampaignSkillSprite(skill), relativeRect, touchPriority, parent, 1);
    row->init();
    return row;
}

bool LevelCombatCampaignSkillSprite::init()
{
    // A skill the fight's reply names and the skill table lacks leaves its place empty.
    CampaignSkill* skill = m_skill->getSkill();
    // The last argument is true here, where the enemy's skill row passes false. For an unknown
    // skill init() still returns true and the row stays in its place without content.
    if (skill != nullptr) LevelCombatSkillRow::fill(this, skill, skill->getDescription().c_str(), true);
    return true;
}
