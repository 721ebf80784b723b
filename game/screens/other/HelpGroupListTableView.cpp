/*
 * Draws the rows of both help lists, an icon and a name each. createCellItems makes an empty label
 * under the tag from getLabelTag, and fillCell finds it by that tag and writes the item's name. A
 * touch is passed on to the function stored with setTouchAction.
 */
#include "screens/other/HelpGroupListTableView.h"

#include "core/CCString.h"
#include "data/help/HelpGroup.h"
#include "data/help/HelpGroupItem.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "scene/extensions/CCTableViewCell.h"

HelpGroupListTableView* HelpGroupListTableView::create(const CCRect& relativeRect, int visibleRowCount,
                                                       int touchPriority, CCNode* parent)
{
    return place(new HelpGroupListTableView(), relativeRect, static_cast<float>(visibleRowCount),
                 touchPriority, parent, 1, 1);
}

void HelpGroupListTableView::createCellItems(CCTableViewCell* cell, CCArray* /*itemNodes*/)
{
    const float a = imageWidthRatio(kIcon, 0.8f, cell);
    MISprite::create(kIcon, CCRect(a / 2 + 0.05f, 0.5f, a, 0.8f), cell, 1);
    // The box is as wide as the cell and centred at a + 0.55, so the text starts at a + 0.05,
    // exactly the icon's right edge.
    MILabelTTF* label = MILabelTTF::create("", 0.4f, CCRect(a + 0.55f, 0.5f, 1.0f, 1.0f), cell, 1, 0, 1);
    label->setColor(ccColor3B{255, 204, 17});
    label->setTag(getLabelTag());
}

void HelpGroupListTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* label = static_cast<MILabelTTF*>(cell->getChildByTag(getLabelTag()));
    // The walkthrough's rows are groups, the topic list's topics; both read with their names.
    auto* group = dynamic_cast<HelpGroup*>(item);
    // The static_cast is unchecked, so an item that is not a group has to be a HelpGroupItem.
    CCString* name = group != nullptr ? group->getName() : static_cast<HelpGroupItem*>(item)->getName();
    label->setString(name->getCString());
}

void HelpGroupListTableView::onItemTouched(CCNode* /*node*/, CCObject* item)
{
    // Calling an empty std::function throws, so a table without an action ignores the touch.
    if (m_touchAction) m_touchAction(item);
}
