/*
 * Answers a touch on the entrance with a refusal through the floor.
 */
#include "screens/combat/LevelFloorSlotDownstairSprite.h"

#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelFloorSprite.h"

void LevelFloorSlotDownstairSprite::touched(CCObject*)
{
    floor()->refuse("this_is_extrance");
}
