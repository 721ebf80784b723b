/*
 * Lays out rows of four images and ticks the chosen one. createCellItems puts an empty touch item
 * and a tick into a cell for each position, and fillCellItem then adds the pictures for the names
 * it is given. The selection itself is read from getSelectedItems(), so a touch needs no more than
 * a refresh of the visible cells. Parts are found again by a tag base plus the position, so the
 * bases must stay at least four apart.
 */
#include "screens/other/SelectPortraitTableView.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "scene/extensions/CCTableViewCell.h"

SelectPortraitTableView* SelectPortraitTableView::create(const char* frameImage, const CCRect& relativeRect,
                                                         float visibleRows, int touchPriority, CCNode* parent)
{
    auto* table = new SelectPortraitTableView(frameImage);
    table->setTag(kTag);
    return place(table, relativeRect, visibleRows, touchPriority, parent, kPerRow, 1);
}

float SelectPortraitTableView::itemWidth(CCNode* cell) const
{
    return imageWidthRatio(m_frameImage.c_str(), 0.9f, cell);
}

float SelectPortraitTableView::itemX(CCNode* cell, int position) const
{
    // The width left over by four items is split into five equal gaps, outer edges included. With
    // a = 0.2 the gap is 0.04, so the centres run from 0.14 for position 0 to 0.86 for position 3.
    const float a = itemWidth(cell);
    const float gap = (1 - kPerRow * a) / (kPerRow + 1);
    return static_cast<float>(position + 1) * gap + (static_cast<float>(position) + 0.5f) * a;
}

void SelectPortraitTableView::createCellItems(CCTableViewCell* cell, CCArray* itemNodes)
{
    const float a = itemWidth(cell);
    const float tick = imageWidthRatio("tag_tick.png", 0.54f, cell);
    for (int i = 0; i < kPerRow; ++i) {
        const float x = itemX(cell, i);
        if (MIMenuItemImage* item =
                MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(x, 0.5f, a, 0.9f), cell, nullptr, nullptr))
            itemNodes->addObject(item);
        if (MISprite* mark = MISprite::create("tag_tick.png", CCRect(x + 0.4f * a, 0.23f, tick, 0.54f), cell, 0)) {
            mark->setTag(kTickTag + i);
            // Above the images, which are placed later.
            cell->addChild(mark, 2);
        }
    }
}

void SelectPortraitTableView::fillCellItem(CCTableViewCell* cell, CCObject* item, int position, CCArray* itemNodes)
{
    auto* name = dynamic_cast<CCString*>(item);
    auto* node = itemNodes != nullptr && position < static_cast<int>(itemNodes->count())
                     ? dynamic_cast<CCNode*>(itemNodes->objectAtIndex(static_cast<unsigned int>(position)))
                     : nullptr;
    CCNode* tick = cell->getChildByTag(kTickTag + position);
    if (node != nullptr) node->setVisible(name != nullptr);
    // The old pictures go before the early return below, so a cell filled again with no name keeps
    // nothing from its earlier content.
    cell->removeChildByTag(kPortraitTag + position, true);
    cell->removeChildByTag(kFrameTag + position, true);
    if (tick != nullptr) tick->setVisible(false);
    if (name == nullptr) return;
    CCArray* selected = getSelectedItems();
    if (tick != nullptr) tick->setVisible(selected != nullptr && selected->containsObject(name));
    const float a = itemWidth(cell);
    const CCRect place(itemX(cell, position), 0.5f, a, 0.9f);
    // The portrait is added before the frame with the same order value, which leaves the frame
    // drawn over it; the tick's higher order keeps it above both.
    if (MISprite* portrait = MISprite::create(name->getCString(), place, cell, 0)) {
        portrait->setTag(kPortraitTag + position);
        cell->addChild(portrait, 1);
    }
    if (MISprite* frame = MISprite::create(m_frameImage.c_str(), place, cell, 0)) {
        frame->setTag(kFrameTag + position);
        cell->addChild(frame, 1);
    }
}

void SelectPortraitTableView::onItemTouched(CCNode*, CCObject*)
{
    // The table keeps the one choice; the tick follows it.
    refreshVisibleCells();
}
