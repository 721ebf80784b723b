/*
 * Shows each switch as a tick and a name, working directly on the popup's string. createCellItems
 * puts the tagged nodes into a cell, and fillCell finds them by tag and sets them for the row's
 * index. A touch changes the character and refreshes the visible cells, which brings the tick up
 * to date.
 */
#include "screens/other/PushConfigTableView.h"

#include "core/CCInteger.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenTags.h"

PushConfigTableView* PushConfigTableView::create(const CCRect& relativeRect, float visibleRows, int touchPriority,
                                                 CCNode* parent, std::string* switches)
{
    auto* table = new PushConfigTableView();
    // Set before the table is placed, so the pointer is there by the time a row is filled.
    table->m_switches = switches;
    return place(table, relativeRect, visibleRows, touchPriority, parent);
}

void PushConfigTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    // With k = 0.1 the tick covers 0.05 to 0.15 and the label starts at 0.15.
    const float k = imageWidthRatio("tag_tick.png", 0.8f, cell);
    MISprite::create("tag_tick.png", CCRect(k / 2 + 0.05f, 0.5f, k, 0.8f), cell, 1)->setTag(ScreenTag::kPushSwitchTick);
    // A whole row wide from the tick's right edge.
    MILabelTTF* label = MILabelTTF::create("", 0.4f, CCRect(k + 0.55f, 0.5f, 1, 1), cell, 1, 0, 1);
    label->setColor(ccColor3B{255, 204, 17});
    label->setTag(ScreenTag::kPushSwitchLabel);
}

void PushConfigTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    const int index = static_cast<CCInteger*>(item)->getValue();
    // The index is valid because the popup made the rows from this string's own size.
    cell->getChildByTag(ScreenTag::kPushSwitchTick)->setVisible((*m_switches)[static_cast<size_t>(index)] == '1');
    static_cast<MILabelTTF*>(cell->getChildByTag(ScreenTag::kPushSwitchLabel))
        ->setString(getString(safeFormat("push_switch_%d", index).c_str()));
}

void PushConfigTableView::onItemTouched(CCNode*, CCObject* item)
{
    const size_t i = static_cast<size_t>(static_cast<CCInteger*>(item)->getValue());
    // Anything but '1' counts as off.
    (*m_switches)[i] = (*m_switches)[i] == '1' ? '0' : '1';
    refreshVisibleCells();
}
