/*
 * A touch has the rules use the slot's mana and books the time returned.
 */
#include "screens/combat/LevelFloorSlotManaSprite.h"

#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelFloorSprite.h"

void LevelFloorSlotManaSprite::touched(CCObject*)
{
    rules().addAnimationTime(rules().useMana(slot()));
}
