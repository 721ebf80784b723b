#include "screens/combat/LevelFloorSlotScrollSprite.h"

#include <algorithm>

#include "data/items/Scroll.h"
#include "data/items/ScrollData.h"
#include "framework/MISafeFormat.h"
#include "model/campaign/LevelSlotDrop.h"
#include "screens/common/TextOf.h"

std::string LevelFloorSlotScrollSprite::imageOf(LevelSlotDrop* drop)
{
    ScrollData* scroll = drop != nullptr ? drop->getScrollData() : nullptr;
    return textOf(scroll != nullptr && scroll->getScroll() != nullptr ? scroll->getScroll()->getImage() : nullptr);
}

LevelFloorSlotScrollSprite* LevelFloorSlotScrollSprite::create(LevelSlotDrop* drop, int32_t row, int32_t column,
                                                               LevelCombatRules* rules, int32_t style,
                                                               const CCRect& relativeRect, int touchPriority,
                                                               CCNode* parent)
{
    if (drop == nullptr || drop->getScrollData() == nullptr || rules == nullptr || parent == nullptr) return nullptr;
    auto* sprite = new LevelFloorSlotScrollSprite(drop, row, column, rules);
    sprite->build(imageOf(drop), 0.5f, "particle_star.png", style, relativeRect, touchPriority, parent);
    return sprite;
}
