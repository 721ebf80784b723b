/*
 * A touch hands the rules stair type 1, the way up.
 */
#include "screens/combat/LevelFloorSlotUpstairSprite.h"

#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelFloorSprite.h"

void LevelFloorSlotUpstairSprite::touched(CCObject*)
{
    rules().touchStair(1);
}
