/*
 * Draws one row per army in two steps: createCellItems builds the fixed parts with two empty
 * labels, and fillCell writes an army into them. The labels are found again by their tags, so both
 * steps must use the same ones.
 */
#include "screens/other/WonderEnemyArmyListTableView.h"

#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/army/TroopArmy.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/other/WonderLook.h"

WonderEnemyArmyListTableView* WonderEnemyArmyListTableView::create(const CCRect& relativeRect, float visibleCellCount,
                                                                   int touchPriority, CCNode* parent)
{
    return place(new WonderEnemyArmyListTableView(), relativeRect, visibleCellCount, touchPriority, parent);
}

void WonderEnemyArmyListTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    const CCRect picture = WonderLook::rowPictureRect(cell);
    // The text may run from 0.02 right of the picture to 0.95 of the row: a picture 0.2 wide ends
    // at 0.225, which leaves 0.95 - 0.245 = 0.705.
    WonderLook::addRow(cell, 0.71375f, 0.95f - (picture.origin.x + picture.size.width / 2 + 0.02f), kLocationTag,
                       kAmountTag);
}

void WonderEnemyArmyListTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* army = static_cast<TroopArmy*>(item);
    // A cell that is filled again still holds its last icon, and without this the icons would pile
    // up.
    cell->removeChildByTag(kStatusTag, true);
    // The state icon takes the frame's place.
    MISprite::create(army->getStatusImageName(), WonderLook::rowPictureRect(cell), cell, 3)->setTag(kStatusTag);
    ScreenText::setText(WonderLook::rowLabel(cell, kLocationTag), textOf(army->getLocationText()));
    ScreenText::setText(WonderLook::rowLabel(cell, kAmountTag), textOf(army->getAmountText()));
}
