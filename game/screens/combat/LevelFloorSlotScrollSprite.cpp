/*
 * Puts a scroll drop on its cell with its picture and cost, and passes its use on to the rules. A
 * touch goes to touchScroll; when the scroll has to be aimed, the floor calls useOn at the next
 * touch with the enemy chosen.
 */
#include "screens/combat/LevelFloorSlotScrollSprite.h"

#include <algorithm>

#include "data/items/Scroll.h"
#include "data/items/ScrollData.h"
#include "framework/MISafeFormat.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelSlotDrop.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelFloorSlotEnemySprite.h"
#include "screens/common/TextOf.h"

std::string LevelFloorSlotScrollSprite::imageOf(LevelSlotDrop* drop)
{
    // A scroll id "scrolls.xml" lacks has no picture.
    Scroll* scroll = drop->getScrollData()->getScroll();
    return textOf(scroll != nullptr ? scroll->getImage() : nullptr);
}

LevelFloorSlotScrollSprite* LevelFloorSlotScrollSprite::create(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t style,
                                     const CCRect& relativeRect, int touchPriority, LevelFloorSprite* parent)
{
    auto* sprite = new LevelFloorSlotScrollSprite(drop, row, column, parent);
    sprite->build(imageOf(drop), 0.5f, "particle_star.png", style, relativeRect, touchPriority);
    return sprite;
}

void LevelFloorSlotScrollSprite::touched(CCObject*)
{
    rules().addAnimationTime(rules().touchScroll(slot()));
}

float LevelFloorSlotScrollSprite::useOn(LevelFloorSlotEnemySprite* target)
{
    // The enemy's row and column lead back to its slot in the model. Without a target the rules
    // get null.
    LevelSlot* targetSlot = target != nullptr ? rules().floor()->getSlot(target->getRow(), target->getColumn()) : nullptr;
    return rules().useScroll(slot(), targetSlot);
}
