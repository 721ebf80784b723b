#include "screens/city/war/ReinforcementUnitTableView.h"

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "model/army/TroopMarchUnit.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

namespace {

// The cell's texts stand on the dark camp panel, not on a light row.
void whiten(CCNode* node)
{
    if (auto* label = dynamic_cast<MILabelTTF*>(node)) label->setColor(CityScreen::kWhite);
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
        whiten(static_cast<CCNode*>(children->objectAtIndex(i)));
}

}  // namespace

ReinforcementUnitTableView* ReinforcementUnitTableView::create(const CCRect& relativeRect, float visibleRows,
                                                               int touchPriority, CCNode* parent)
{
    return place(new ReinforcementUnitTableView(), relativeRect, visibleRows, touchPriority, parent, 2);
}

CCRect ReinforcementUnitTableView::slotRect(int slot)
{
    return CCRect(0.2475f + 0.505f * static_cast<float>(slot), 0.5f, 0.495f, 0.95f);
}

void ReinforcementUnitTableView::createCellItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    for (int i = 0; i < 2; ++i) {
        if (MIMenuItemImage* item = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", slotRect(i), cell, nullptr, nullptr)) {
            item->setZOrder(1);
            itemNodes->addObject(item);
        }
    }
}

void ReinforcementUnitTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray*)
{
    while (CCNode* old = cell->getChildByTag(kSpriteTag + position)) old->removeFromParentAndCleanup(true);
    auto* unit = dynamic_cast<TroopMarchUnit*>(item);
    CCNode* sprite =
        ScreenSeams::createNode(ScreenNames::kReconUnitSprite, unit != nullptr ? unit->getCount() : 0, unit);
    if (sprite == nullptr) return;
    coverRelativeRect(sprite, slotRect(position), cell);
    whiten(sprite);
    cell->addChild(sprite, 0, kSpriteTag + position);
}
