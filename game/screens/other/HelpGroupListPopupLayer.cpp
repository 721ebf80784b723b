/*
 * Lists the help groups and decides what a touched one opens. After the popup base has agreed to
 * show, buildPanel draws the frame and returns the table's rectangle, and setUpTable routes the
 * table's touches to the virtual onRowTouched. A subclass can therefore reuse the page with other
 * rows and another reaction.
 */
#include "screens/other/HelpGroupListPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/help/HelpGroup.h"
#include "data/help/HelpGroupCache.h"
#include "data/help/HelpGroupItem.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "screens/other/HelpGroupItemListPopupLayer.h"
#include "screens/other/HelpGroupListTableView.h"
#include "screens/other/HelpPopupLayer.h"

HelpGroupListPopupLayer::HelpGroupListPopupLayer()
{
    setTag(kTag);
    // This also runs for the subclass, so the topic list gets the row icon without a request of
    // its own.
    addImageResource(HelpGroupListTableView::kIcon, false);
}

HelpGroupListPopupLayer* HelpGroupListPopupLayer::create()
{
    auto* popup = new HelpGroupListPopupLayer();
    popup->autorelease();
    return popup;
}

bool HelpGroupListPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const CCRect table = buildPanel(getString("walkthrough"));
    setUpTable(HelpGroupCache::sharedHelpGroupCache()->getGroups(),
               HelpGroupListTableView::create(table, kVisibleRows, getTouchPriority(), this));
    return true;
}

CCRect HelpGroupListPopupLayer::buildPanel(const char* title)
{
    const float w = 0.7f * getAspectScale();
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, w, 0.9f), CCRect(25, 25, 26, 15), this, 1);
    addCloseButton(w, 0.9f);
    MISprite::create("title_text_bg_1.png",
                     CCRect(0.5f, 0.8735f, imageWidthRatio("title_text_bg_1.png", 0.072f, this), 0.072f), this, 1);
    MILabelTTF* label = MILabelTTF::create(title, 0.036f, CCRect(0.5f, 0.8735f, w, 0.072f), this, 1, 1, 1);
    label->setColor(ccColor3B{255, 204, 17});
    // The table spans 0.0905 to 0.8105 of the height (0.4505 plus and minus 0.36) and so stays
    // below the title plate, whose lower edge is at 0.8735 - 0.036 = 0.8375.
    return CCRect(0.5f, 0.4505f, 0.9f * w, 0.72f);
}

void HelpGroupListPopupLayer::setUpTable(CCArray* data, HelpGroupListTableView* table)
{
    m_table = table;
    // The action holds a plain pointer to the popup and does not retain it, so it must not run
    // after the popup is gone. The call is virtual: in a topic list it reaches the subclass's
    // onRowTouched.
    m_table->setTouchAction([this](CCObject* item) { onRowTouched(item); });
    m_table->setData(data, 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
}

void HelpGroupListPopupLayer::onRowTouched(CCObject* item)
{
    auto* group = static_cast<HelpGroup*>(item);
    CCArray* topics = group->getItems();
    const unsigned int count = topics->count();
    if (count > 1) {
        showChildPopup(HelpGroupItemListPopupLayer::create(group), 2);
        return;
    }
    // A group without topics (help_groups.xml may hold one) has nothing to open.
    if (count == 0) {
        CCLog("help group without topics: %s", group->getName()->getCString());
        return;
    }
    // The count is exactly 1 here, so index 0 exists.
    auto* topic = static_cast<HelpGroupItem*>(topics->objectAtIndex(0));
    MIMainLayer::getCurrentMainLayer()->showPopup(HelpPopupLayer::create(topic->getFile()->getCString()));
}
