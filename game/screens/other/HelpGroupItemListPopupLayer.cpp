/*
 * Shows the topics of one help group as a list popup, reusing the panel and table wiring of its
 * base class with its own title, rows and reaction to a touch. The group is retained for the
 * popup's whole life, because show reads both the title and the rows from it.
 */
#include "screens/other/HelpGroupItemListPopupLayer.h"

#include "core/CCString.h"
#include "data/help/HelpGroup.h"
#include "data/help/HelpGroupItem.h"
#include "framework/net/MIMainLayer.h"
#include "screens/other/HelpGroupItemListTableView.h"
#include "screens/other/HelpPopupLayer.h"

HelpGroupItemListPopupLayer::HelpGroupItemListPopupLayer(HelpGroup* group) : m_group(group)
{
    // Replaces the tag that the base constructor has just set.
    setTag(kTag);
    m_group->retain();
}

HelpGroupItemListPopupLayer::~HelpGroupItemListPopupLayer()
{
    m_group->release();
}

HelpGroupItemListPopupLayer* HelpGroupItemListPopupLayer::create(HelpGroup* group)
{
    auto* popup = new HelpGroupItemListPopupLayer(group);
    popup->autorelease();
    return popup;
}

bool HelpGroupItemListPopupLayer::show(int argument)
{
    // Skips the direct base's show, which would build the walkthrough's own panel and table in
    // this popup as well.
    if (!BrennmarPopupLayer::show(argument)) return false;
    const CCRect table = buildPanel(m_group->getName()->getCString());
    setUpTable(m_group->getItems(),
               HelpGroupItemListTableView::create(table, kVisibleRows, getTouchPriority(), this));
    return true;
}

void HelpGroupItemListPopupLayer::onRowTouched(CCObject* item)
{
    auto* topic = static_cast<HelpGroupItem*>(item);
    MIMainLayer::getCurrentMainLayer()->showPopup(HelpPopupLayer::create(topic->getFile()->getCString()));
}
