/*
 * Builds a popup with two tabs, two pages and a background for each page, and switches between
 * them. The main page's figures are at hand, so its tab switches at once. The camp tab first sends
 * a query, and the switch happens in handleNetworkResult when a successful reply arrives. Tab
 * group, page group and backgrounds are separate, so both paths have to change all three together.
 * create only makes the object; show builds its contents and must run before the tabs or replies
 * are handled.
 */
#include "screens/city/war/MyCityHallOfWarPopupLayer.h"

#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MISprite.h"
#include "protocol/alliance/ProtocolReinforcementQuery.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/war/MyCityHallOfWarDetailLayer.h"
#include "screens/city/war/MyCityHallOfWarReinforcementLayer.h"
#include "screens/common/ScreenTabs.h"

namespace {

constexpr const char* kMainBackground = "bg_popup_26.png";
constexpr const char* kCampBackground = "bg_popup_28.png";

}  // namespace

MyCityHallOfWarPopupLayer::MyCityHallOfWarPopupLayer()
    : m_tabs(Retained<MIRadioGroup>::adopt(new MIRadioGroup())),
      m_pages(Retained<MIRadioGroup>::adopt(new MIRadioGroup()))
{
    setBuildingId(11);
    setTag(kTag);
    addImageResource(kMainBackground, false);
    addImageResource(kCampBackground, false);
}

MyCityHallOfWarPopupLayer::~MyCityHallOfWarPopupLayer() = default;

MyCityHallOfWarPopupLayer* MyCityHallOfWarPopupLayer::create()
{
    auto* popup = new MyCityHallOfWarPopupLayer();
    popup->autorelease();
    return popup;
}

bool MyCityHallOfWarPopupLayer::show(int argument)
{
    // When the base class declines to show, nothing is built and the caller gets false.
    if (!MyCityPopupLayer::show(argument)) return false;
    const float w = imageWidthRatio(kMainBackground, 0.8f, this);
    const float wt = imageWidthRatio("bg_button_5.png", 0.112f, this);
    // The tabs stick out of the panel's right edge with 0.3 of their width overlapping it. With w
    // = 0.6 and wt = 0.1 the edge is at 0.8 and the centre at 0.82, so a tab reaches from 0.77 to
    // 0.87.
    const float tabX = 0.5f + w / 2 + wt / 2 - 0.3f * wt;
    CCNode* mainTab = ScreenTabs::add(m_tabs, "main_page", CCRect(tabX, 0.176f, wt, 0.112f), getTouchPriority(), this, this,
                                    menu_selector(MyCityHallOfWarPopupLayer::onMainPageTab));
    ScreenTabs::add(m_tabs, "city_camp", CCRect(tabX, 0.288f, wt, 0.112f), getTouchPriority(), this, this,
                  menu_selector(MyCityHallOfWarPopupLayer::onCityCampTab));
    addTitle(getString("hall_of_war"), 0.715f);
    m_mainBackground = MISprite::create(kMainBackground, CCRect(0.5f, 0.4575f, w, 0.8f), this, 1);
    m_campBackground = MISprite::create(kCampBackground, CCRect(0.5f, 0.4575f, w, 0.8f), this, 1);
    // Both backgrounds fill the same rectangle, so one has to be hidden whenever the other shows.
    m_campBackground->setVisible(false);
    addCloseAndHelpButtons(w, 0.715f);
    addOrderBar(w, 0.85f, 0.7075f, 0.1f);
    const CCRect pageRect(0.5f, 0.3995f, 0.85f * w, 0.484f);
    m_mainPage = MyCityHallOfWarDetailLayer::create(pageRect, getTouchPriority(), this);
    m_campPage = MyCityHallOfWarReinforcementLayer::create(pageRect, getTouchPriority(), this);
    for (CCNode* page : {static_cast<CCNode*>(m_mainPage), static_cast<CCNode*>(m_campPage)}) {
        auto* item = new MIRadioGroupItem(page, nullptr);
        m_pages->addItem(item);
        // Gives up the reference from new, leaving the item to the group.
        item->release();
    }
    m_pages->select(m_mainPage);
    m_tabs->select(mainTab);
    updateByData();
    return true;
}

void MyCityHallOfWarPopupLayer::onMainPageTab(CCObject* sender)
{
    m_mainBackground->setVisible(true);
    m_campBackground->setVisible(false);
    ScreenTabs::selectBySender(m_tabs, sender);
    m_pages->select(m_mainPage);
}

void MyCityHallOfWarPopupLayer::onCityCampTab(CCObject* sender)
{
    auto* query = new ProtocolReinforcementQuery();
    // The tapped tab travels with the query, so that the reply can select it.
    query->setSender(dynamic_cast<CCNode*>(sender));
    CityScreen::send(query);
}

bool MyCityHallOfWarPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    // The base class has the first chance at a reply; one that neither it nor this popup knows
    // returns false.
    if (MyCityPopupLayer::handleNetworkResult(protocol)) return true;
    auto* query = dynamic_cast<ProtocolReinforcementQuery*>(protocol);
    if (query == nullptr) return false;
    // The pages stay as they were, without a word.
    if (query->getResult() != 0) return true;
    m_mainBackground->setVisible(false);
    m_campBackground->setVisible(true);
    ScreenTabs::selectBySender(m_tabs, query->getSender());
    m_pages->select(m_campPage);
    // Replaces the list of the previous visit and recounts the total.
    m_campPage->setUnits(query->getUnits());
    return true;
}
