/*
 * Shows a curse with the picture of the skill behind it and passes a touch to the rules as a
 * removal, adding the time they return to the animation time.
 */
#include "screens/combat/LevelFloorSlotCurseSprite.h"

#include "core/CCString.h"
#include "data/campaign/CampaignEnemySkill.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/CurseData.h"
#include "model/campaign/LevelSlotDrop.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/common/TextOf.h"

std::string LevelFloorSlotCurseSprite::imageOf(LevelSlotDrop* drop)
{
    // A skill the downloaded skill file lacks has no picture.
    CampaignEnemySkill* skill = drop->getCurseData()->getSource()->getSkill();
    return textOf(skill != nullptr ? skill->getImage() : nullptr);
}

LevelFloorSlotCurseSprite* LevelFloorSlotCurseSprite::create(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t style,
                                     const CCRect& relativeRect, int touchPriority, LevelFloorSprite* parent)
{
    auto* sprite = new LevelFloorSlotCurseSprite(drop, row, column, parent);
    // The constructor only stores its arguments, so the node has no picture or cost label before
    // this call.
    sprite->build(imageOf(drop), 0.5f, "particle_star_black.png", style, relativeRect, touchPriority);
    return sprite;
}

void LevelFloorSlotCurseSprite::touched(CCObject*)
{
    // Nothing is checked here; whether the removal goes ahead is left to the rules.
    rules().addAnimationTime(rules().removeCurseOrFlag(slot()));
}
