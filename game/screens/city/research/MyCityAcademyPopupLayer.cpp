/*
 * Runs the academy popup: it draws one research tree at a time and follows the research order in
 * progress. show() builds the tabs, the scroll area and the bar, then updateByData() brings them
 * in line with m_researchOrder. The button handlers only send protocols, open popups or switch
 * trees; the held order changes when a reply or a push arrives, through holdResearchOrder().
 * updateBySecond() ticks the bar for that same order.
 */
#include "screens/city/research/MyCityAcademyPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/city/Research.h"
#include "data/city/ResearchCache.h"
#include "data/city/ResearchGraphCache.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIScrollView.h"
#include "framework/ui/MISprite.h"
#include "model/orders/PendingOrder.h"
#include "model/Player.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "protocol/orders/ProtocolPendingOrderCancel.h"
#include "protocol/orders/ProtocolPendingOrderForHelp.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "protocol/city/ProtocolResearchLevelUp.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/city/research/ResearchContainer.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenTabs.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr const char* kPanel = "bg_popup_21.png";
constexpr int kResearchOrderType = 1;

}  // namespace

// In cocos2d-x an object fresh from new already carries one reference, which adopt() takes over.
MyCityAcademyPopupLayer::MyCityAcademyPopupLayer() : m_tabs(Retained<MIRadioGroup>::adopt(new MIRadioGroup()))
{
    // The id under which openBuildingPopup() opens this popup.
    setBuildingId(7);
    setTag(kTag);
    addImageResource(kPanel, false);
    CCArray* researches = ResearchCache::sharedResearchCache()->getResearches();
    for (unsigned int i = 0; i < researches->count(); ++i)
        addImageResource(static_cast<Research*>(researches->objectAtIndex(i))->getImage()->getCString(), false);
}

MyCityAcademyPopupLayer::~MyCityAcademyPopupLayer() = default;

MyCityAcademyPopupLayer* MyCityAcademyPopupLayer::create()
{
    auto* popup = new MyCityAcademyPopupLayer();
    popup->autorelease();
    return popup;
}

void MyCityAcademyPopupLayer::holdResearchOrder(PendingOrder* order)
{
    // The one place that sets m_researchOrder; null means that no research runs. The display is
    // not touched here, so callers refresh it themselves.
    m_researchOrder = order;
}

bool MyCityAcademyPopupLayer::show(int argument)
{
    if (!MyCityPopupLayer::show(argument)) return false;
    holdResearchOrder(Player::sharedPlayer()->getPendingOrderOfType(kResearchOrderType));
    const float w = imageWidthRatio(kPanel, 0.9f, this);
    const float wt = imageWidthRatio("bg_button_5.png", 0.1125f, this);
    const float wb = imageWidthRatio("bg_button_7.png", 0.0999f, this);
    const float inner = 0.9f * w;
    const float left = 0.5f - inner / 2;
    // The tabs stand on the panel's right edge and overlap it by 0.22 of their width: with w = 0.8
    // and wt = 0.1 the centre is 0.928, so a tab starts at 0.878 while the panel ends at 0.9.
    const float tabX = 0.5f + w / 2 + wt / 2 - 0.22f * wt;

    ScreenTabs::add(m_tabs, "troop", CCRect(tabX, 0.18375f, wt, 0.1125f), getTouchPriority(), this, this,
                  menu_selector(MyCityAcademyPopupLayer::onTroopTab));
    ScreenTabs::add(m_tabs, "trap", CCRect(tabX, 0.29625f, wt, 0.1125f), getTouchPriority(), this, this,
                  menu_selector(MyCityAcademyPopupLayer::onTrapTab));
    CCNode* resourceTab = ScreenTabs::add(m_tabs, "resource", CCRect(tabX, 0.07125f, wt, 0.1125f), getTouchPriority(), this,
                                        this, menu_selector(MyCityAcademyPopupLayer::onResourceTab));
    addTitle("", 0.815f);
    addCloseAndHelpButtons(w, 0.815f);
    MISprite::create(kPanel, CCRect(0.5f, 0.4575f, w, 0.9f), this, 1);
    addOrderBar(w, 0.9f, 0.76755f, 0.0999f);

    const CCRect treeRect(0.5f, 0.4305f, inner, 0.5562f);
    m_scrollView = MIScrollView::create(treeRect, getTouchPriority(), this, nullptr, 1);
    m_scrollView->setDirection(kCCScrollViewDirectionHorizontal);
    // The container takes the scroll view's world rectangle as its touch rect, so the scroll view
    // has to be in place first.
    m_container =
        ResearchContainer::create(m_scrollView->getWorldBoundingBox(), treeRect, getTouchPriority(), this);
    m_tabs->select(resourceTab);
    // The tab was selected one line above, so no sender is passed.
    showTree(ResearchGraphCache::kResourceTree, nullptr);

    PendingOrderBar::Actions actions;
    actions.target = this;
    actions.accelerate = menu_selector(MyCityAcademyPopupLayer::onResearchAccelerateClicked);
    actions.free = menu_selector(MyCityAcademyPopupLayer::onResearchFreeClicked);
    actions.askHelp = menu_selector(MyCityAcademyPopupLayer::onResearchAskHelpClicked);
    actions.cancel = menu_selector(MyCityAcademyPopupLayer::onResearchCancelClicked);
    // Three pieces side by side from the inner left edge. With w = 0.8 and wb = 0.1, left is 0.14
    // and x0 is 0.19; the bar centred on x1 = 0.425 runs from 0.245 to 0.605, and xc is 0.61.
    const float x0 = left + wb / 2;
    const float x1 = left + 1.05f * wb + 0.225f * w;
    const float xc = left + 1.1f * wb + 0.45f * w;
    m_researchBar.build(this, getTouchPriority(), actions, x0, x1, xc, 0.09345f, 0.0999f, 0.45f * w, 0.07992f, 0.031968f);
    // Shares the row of the research bar; updateByData() shows it just while no research runs.
    m_noResearchLabel = CityScreen::label(getString("no_research_is_going"), 0.03996f,
                                          CCRect(0.5f, 0.09345f, 0.45f * w, 0.07992f), this, 1, CityScreen::kWhite);
    // Comes last because it uses the container, the bar and the label built above.
    updateByData();
    return true;
}

void MyCityAcademyPopupLayer::showTree(int tree, CCObject* sender)
{
    if (sender != nullptr) ScreenTabs::selectBySender(m_tabs, sender);
    m_shownTree = tree;
    // Back to the view's width before the tree decides whether it needs more.
    m_container->setContentSize(m_scrollView->getViewSize());
    m_container->buildTree(ResearchGraphCache::sharedResearchGraphCache()->getGraph(tree));
    m_scrollView->setContainer(m_container);
    m_scrollView->updateInset();
    // This offset lines up the tops: equal heights give 0, a content 200 higher than the view
    // gives -200. With x at 0 a tree starts at its left end.
    const float height = m_scrollView->getViewSize().height - m_container->getContentSize().height;
    m_scrollView->setContentOffset(CCPoint(0, height), false);
    m_container->updateByData();
}

void MyCityAcademyPopupLayer::onResourceTab(CCObject* sender)
{
    showTree(ResearchGraphCache::kResourceTree, sender);
}

void MyCityAcademyPopupLayer::onTroopTab(CCObject* sender)
{
    showTree(ResearchGraphCache::kTroopTree, sender);
}

void MyCityAcademyPopupLayer::onTrapTab(CCObject* sender)
{
    showTree(ResearchGraphCache::kTrapTree, sender);
}

void MyCityAcademyPopupLayer::updateByData()
{
    MyCityPopupLayer::updateByData();
    m_container->updateByData();
    m_researchBar.show(m_researchOrder);
    m_noResearchLabel->setVisible(m_researchOrder == nullptr);
}

void MyCityAcademyPopupLayer::updateBySecond()
{
    MyCityPopupLayer::updateBySecond();
    m_researchBar.tick(m_researchOrder);
}

void MyCityAcademyPopupLayer::onResearchAccelerateClicked(CCObject*)
{
    // The order may have been dropped by a reply or a push since the button was drawn.
    if (m_researchOrder == nullptr) return;
    // Passes -1 where openBuildingPopup() passes a building id; the order is what the popup works
    // on.
    if (MIPopupLayer* speedUp =
            ScreenSeams::createPopup(ScreenNames::kSpeedUpPopupLayer, -1, m_researchOrder))
        showChildPopup(speedUp, 0);
}

void MyCityAcademyPopupLayer::onResearchFreeClicked(CCObject*)
{
    // The same protocol as in SpeedUpPopupLayer, but with null in place of a shop item.
    if (m_researchOrder != nullptr) CityScreen::send(new ProtocolPendingOrderSpeedUp(m_researchOrder, nullptr));
}

void MyCityAcademyPopupLayer::onResearchAskHelpClicked(CCObject*)
{
    if (m_researchOrder != nullptr) CityScreen::send(new ProtocolPendingOrderForHelp(m_researchOrder));
}

void MyCityAcademyPopupLayer::onResearchCancelClicked(CCObject*)
{
    // Nothing is sent yet; handleMessageResult() sends the cancel once the prompt with this tag is
    // confirmed.
    CityScreen::confirm("pending_order_cancel_prompt", kResearchCancelPromptTag);
}

bool MyCityAcademyPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (MyCityPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != kResearchCancelPromptTag) return false;
    // The research can end while the prompt is open, and handleNotify() then clears the order, so
    // it is tested again here.
    if (buttonTag == CityScreen::kOk && m_researchOrder != nullptr)
        CityScreen::send(new ProtocolPendingOrderCancel(m_researchOrder));
    return true;
}

bool MyCityAcademyPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MyCityPopupLayer::handleNetworkResult(protocol)) return true;
    if (protocol->getResult() != 0) return false;
    if (auto* levelUp = replyOf<ProtocolResearchLevelUp>(protocol)) {
        holdResearchOrder(levelUp->getOrder());
        updateByData();
    } else if (auto* cancel = replyOf<ProtocolPendingOrderCancel>(protocol)) {
        // Cancel replies for other orders pass by. Ids are compared, not pointers, so a different
        // object for the same order matches as well.
        if (m_researchOrder != nullptr && cancel->getOrder()->getOrderId() == m_researchOrder->getOrderId()) {
            holdResearchOrder(nullptr);
            CityScreen::refreshAll();
        }
    }
    // False even after the work above, so the reply does not count as used up by this popup.
    return false;
}

bool MyCityAcademyPopupLayer::handleNotify(MIProtocol* push)
{
    if (MyCityPopupLayer::handleNotify(push)) return true;
    auto* complete = replyOf<ProtocolNotifyOrderComplete>(push);
    // A push may come without an order, so that is tested before its id is read.
    if (complete != nullptr && m_researchOrder != nullptr && complete->getOrder() != nullptr &&
        complete->getOrder()->getOrderId() == m_researchOrder->getOrderId()) {
        holdResearchOrder(nullptr);
        updateByData();
    }
    return false;
}
