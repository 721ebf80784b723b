/*
 * Puts one enemy skill into a row by looking the skill up in its data and handing it to the shared
 * row filler.
 */
#include "screens/combat/LevelCombatCampaignEnemySkillSprite.h"

#include "data/campaign/CampaignEnemySkill.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "screens/combat/LevelCombatSkillRow.h"
#include "screens/combat/PlacedNode.h"

LevelCombatCampaignEnemySkillSprite::LevelCombatCampaignEnemySkillSprite(CampaignEnemySkillData* skill) : m_skill(skill)
{
}

LevelCombatCampaignEnemySkillSprite::~LevelCombatCampaignEnemySkillSprite() = default;

LevelCombatCampaignEnemySkillSprite* LevelCombatCampaignEnemySkillSprite::create(CampaignEnemySkillData* skill,
                                                                                 const CCRect& relativeRect,
                                                                                 int touchPriority, CCNode* parent)
{
    // The row gets its size and parent before init(), so that the filler works on a node already
    // in place.
    auto* row = placedNode(new LevelCombatCampaignEnemySkillSprite(skill), relativeRect, touchPriority, parent, 1);
    row->init();
    return row;
}

bool LevelCombatCampaignEnemySkillSprite::init()
{
    // A skill the fight's reply names and the skill table lacks leaves its place empty.
    CampaignEnemySkill* skill = m_skill->getSkill();
    // The last argument is false here, while the row for the player's own campaign skills passes
    // true. An unknown skill still yields a row, only an empty one, so callers get a node either
    // way.
    if (skill != nullptr) LevelCombatSkillRow::fill(this, skill, skill->getDescription().c_str(), false);
    return true;
}
