/*
 * A touch hands the rules stair type 8, the last floor's exit.
 */
#include "screens/combat/LevelFloorSlotTopstairSprite.h"

#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelFloorSprite.h"

void LevelFloorSlotTopstairSprite::touched(CCObject*)
{
    rules().touchStair(8);
}
