/*
 * Gives each cell one AllianceSprite when the cell is made and later just hands that sprite
 * another alliance, so scrolling does not rebuild labels and buttons.
 */
#include "screens/social/AllianceTableView.h"

#include "model/alliance/Alliance.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/social/AllianceSprite.h"

AllianceTableView* AllianceTableView::create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                             CCNode* parent)
{
    AllianceTableView* table = place(new AllianceTableView(), relativeRect, visibleRows, touchPriority, parent);
    table->setTag(kTag);
    return table;
}

void AllianceTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    // Made with a null alliance, so the entry stays hidden until fillCell() supplies one.
    AllianceSprite::create(nullptr, CCRect(0.5f, 0.5f, 1, 1), getWorldBoundingBox(), getTouchPriority(), cell)
        ->setTag(kEntryTag);
}

void AllianceTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    static_cast<AllianceSprite*>(cell->getChildByTag(kEntryTag))->setAlliance(static_cast<Alliance*>(item));
}
