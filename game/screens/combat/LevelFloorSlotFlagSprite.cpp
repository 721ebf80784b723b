/*
 * Shows a flag with one of two pictures chosen by its value and passes a touch to the rules, which
 * handle its removal just as they do a curse's.
 */
#include "screens/combat/LevelFloorSlotFlagSprite.h"

#include "data/campaign/FlagData.h"
#include "model/campaign/LevelSlotDrop.h"
#include "screens/combat/LevelCombatRules.h"

std::string LevelFloorSlotFlagSprite::imageOf(LevelSlotDrop* drop)
{
    // Only the value 2 gives the armour picture; any other value falls to the attack one.
    return drop->getFlagData()->getValue() == 2 ? "tag_armor_flag.png" : "tag_attack_flag.png";
}

LevelFloorSlotFlagSprite* LevelFloorSlotFlagSprite::create(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t style,
                                     const CCRect& relativeRect, int touchPriority, LevelFloorSprite* parent)
{
    auto* sprite = new LevelFloorSlotFlagSprite(drop, row, column, parent);
    // The mana icon takes 0.45 of the picture's height, so a picture 0.8 of the cell high gets an
    // icon of 0.36.
    sprite->build(imageOf(drop), 0.45f, "particle_star_black.png", style, relativeRect, touchPriority);
    return sprite;
}

void LevelFloorSlotFlagSprite::touched(CCObject*)
{
    rules().addAnimationTime(rules().removeCurseOrFlag(slot()));
}
