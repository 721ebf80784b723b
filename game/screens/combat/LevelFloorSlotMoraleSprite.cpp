/*
 * A touch has the rules use the slot's morale and books the time returned.
 */
#include "screens/combat/LevelFloorSlotMoraleSprite.h"

#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelFloorSprite.h"

void LevelFloorSlotMoraleSprite::touched(CCObject*)
{
    rules().addAnimationTime(rules().useMorale(slot()));
}
