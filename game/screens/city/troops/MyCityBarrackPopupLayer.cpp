/*
 * Runs the barrack popup with its militia and troop pages, of which one is selected at a time.
 * show builds the tabs, backgrounds and pages, and the tab handlers then switch tab, background
 * and page together. Results of prompts and network requests go to the base class first, and only
 * what it leaves is handled here. From there the popup leads on to the academy or to the
 * assignment of officers.
 */
#include "screens/city/troops/MyCityBarrackPopupLayer.h"

#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/city/ProtocolBuildingQueryWorker.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/buildings/MyCityWorkerPopupLayer.h"
#include "screens/city/research/MyCityAcademyPopupLayer.h"
#include "screens/city/troops/MyCityBarrackMilitiaLayer.h"
#include "screens/city/troops/MyCityBarrackTroopLayer.h"
#include "screens/city/troops/TroopTrainPopupLayer.h"
#include "screens/common/ScreenTabs.h"

namespace {

constexpr const char* kMilitiaBackground = "bg_popup_12.png";
constexpr const char* kTroopBackground = "bg_popup_28.png";

}  // namespace

// adopt takes over the reference that new creates, so the groups need no release of their own.
MyCityBarrackPopupLayer::MyCityBarrackPopupLayer()
    : m_tabs(Retained<MIRadioGroup>::adopt(new MIRadioGroup())),
      m_pages(Retained<MIRadioGroup>::adopt(new MIRadioGroup()))
{
    setBuildingId(9);
    setTag(kTag);
    addImageResource(kMilitiaBackground, false);
    addImageResource(kTroopBackground, false);
}

MyCityBarrackPopupLayer::~MyCityBarrackPopupLayer() = default;

MyCityBarrackPopupLayer* MyCityBarrackPopupLayer::create()
{
    auto* popup = new MyCityBarrackPopupLayer();
    popup->autorelease();
    return popup;
}

bool MyCityBarrackPopupLayer::show(int argument)
{
    if (!MyCityPopupLayer::show(argument)) return false;
    const float p = imageWidthRatio(kMilitiaBackground, 0.8f, this);
    const float t = imageWidthRatio("bg_button_5.png", 0.112f, this);
    // The tab's centre lies 0.2 of its width beyond the background's right edge, so 0.3 of the tab
    // overlaps the background. With p = 0.9 and t = 0.1 the edge is at 0.95 and the tab runs from
    // 0.92 to 1.02.
    const float tabX = 0.5f + p / 2 + 0.2f * t;
    ScreenTabs::add(m_tabs, "troop", CCRect(tabX, 0.288f, t, 0.112f), getTouchPriority(), this, this,
                  menu_selector(MyCityBarrackPopupLayer::onTroopTab));
    CCNode* militiaTab = ScreenTabs::add(m_tabs, "militia", CCRect(tabX, 0.176f, t, 0.112f), getTouchPriority(), this, this,
                                       menu_selector(MyCityBarrackPopupLayer::onMilitiaTab));
    addTitle("", 0.715f);
    addCloseAndHelpButtons(p, 0.715f);
    m_militiaBackground = MISprite::create(kMilitiaBackground, CCRect(0.5f, 0.4575f, p, 0.8f), this, 1);
    m_troopBackground = MISprite::create(kTroopBackground, CCRect(0.5f, 0.4575f, p, 0.8f), this, 1);
    // The popup opens on the militia tab, so this must agree with the page and tab selected below.
    if (m_troopBackground != nullptr) m_troopBackground->setVisible(false);
    addOrderBar(p, 0.85f, 0.7075f, 0.1f);
    const CCRect pageRect(0.5f, 0.3995f, 0.85f * p, 0.484f);
    m_militiaPage = MyCityBarrackMilitiaLayer::create(pageRect, getTouchPriority(), this);
    m_troopPage = MyCityBarrackTroopLayer::create(pageRect, getTouchPriority(), this);
    // The pages join the group only as a pair, since each can be hidden only in favour of the
    // other.
    if (m_militiaPage != nullptr && m_troopPage != nullptr) {
        for (CCNode* page : {static_cast<CCNode*>(m_militiaPage), static_cast<CCNode*>(m_troopPage)}) {
            auto* item = new MIRadioGroupItem(page, nullptr);
            m_pages->addItem(item);
            // The group keeps the item, so the reference from new is given up here.
            item->release();
        }
        m_pages->select(m_militiaPage);
    }
    if (militiaTab != nullptr) m_tabs->select(militiaTab);
    updateByData();
    return true;
}

void MyCityBarrackPopupLayer::onMilitiaTab(CCObject* sender)
{
    if (m_militiaBackground != nullptr) m_militiaBackground->setVisible(true);
    if (m_troopBackground != nullptr) m_troopBackground->setVisible(false);
    // The sender is the touched tab, which the tab group uses to find its entry.
    ScreenTabs::selectBySender(m_tabs, sender);
    if (m_militiaPage != nullptr) m_pages->select(m_militiaPage);
}

void MyCityBarrackPopupLayer::onTroopTab(CCObject* sender)
{
    if (m_militiaBackground != nullptr) m_militiaBackground->setVisible(false);
    if (m_troopBackground != nullptr) m_troopBackground->setVisible(true);
    ScreenTabs::selectBySender(m_tabs, sender);
    if (m_troopPage != nullptr) m_pages->select(m_troopPage);
    // Asked for on every switch to the troop page, with that page's tag as the key.
    CityScreen::showFeatureTip(MyCityBarrackTroopLayer::kTag, -1);
}

void MyCityBarrackPopupLayer::openAcademyFrom(MIPopupLayer* popup)
{
    // Building 7 is the academy; below level 1 it does not stand yet, and only the toast appears.
    // The method works on the popup it is given and needs no barrack instance.
    if (Player::sharedPlayer()->getBuildingLevel(7) < 1) {
        CityScreen::toast("build_academy_first");
        return;
    }
    if (popup != nullptr) popup->showChildPopup(MyCityAcademyPopupLayer::create(), 1);
}

bool MyCityBarrackPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (MyCityPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != TroopTrainPopupLayer::kLockedPromptTag) return false;
    if (buttonTag == CityScreen::kOk) openAcademyFrom(this);
    // Any other button is consumed as well: the prompt is answered and nothing opens.
    return true;
}

bool MyCityBarrackPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MyCityPopupLayer::handleNetworkResult(protocol)) return true;
    if (protocol->getCode() != ProtocolBuildingQueryWorker::kCode) return false;
    // Building 9 is the barrack, the same id the constructor sets. A failed answer opens nothing
    // here but still counts as handled.
    if (protocol->getResult() == 0) showChildPopup(MyCityWorkerPopupLayer::create(9), 2);
    return true;
}
