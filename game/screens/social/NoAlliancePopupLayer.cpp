/*
 * Offers a player without an alliance three tabs: a list of alliances to join, a form to create
 * one and a search. Two radio groups run side by side, one for the tab buttons and one for the
 * panes, and they have to be switched together or the marked tab and the visible pane would
 * disagree. Create and search switch at once, while the join tab first asks the server for a fresh
 * list and switches when the reply comes. The popup also takes the replies to join requests.
 */
#include "screens/social/NoAlliancePopupLayer.h"

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MISprite.h"
#include "model/alliance/Alliance.h"
#include "protocol/alliance/ProtocolAllianceJoin.h"
#include "protocol/alliance/ProtocolAllianceQueryMember.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/AllianceCreateSprite.h"
#include "screens/social/AllianceScreenParts.h"
#include "screens/social/AllianceSearchSprite.h"
#include "screens/social/AllianceTableView.h"

using namespace AllianceScreenParts;

namespace {

// The creation reference is dropped after the item is added, which leaves the group as its owner.
// Releasing before addItem would destroy the item.
void addPaneItem(MIRadioGroup* group, CCNode* node)
{
    auto* item = new MIRadioGroupItem(node, nullptr);
    group->addItem(item);
    item->release();
}

}  // namespace

// Both groups exist from construction on, but stay empty until show adds the tabs and panes.
NoAlliancePopupLayer::NoAlliancePopupLayer(CCArray* alliances)
    : m_alliances(alliances), m_tabs(Retained<MIRadioGroup>::adopt(new MIRadioGroup())),
      m_panes(Retained<MIRadioGroup>::adopt(new MIRadioGroup()))
{
    setTag(kTag);
    for (const char* image : {"title_alliance.png", "bg_popup_15.png", "frame_alliance.png"}) addImageResource(image, false);
    addAlliancePortraits(this);
}

NoAlliancePopupLayer::~NoAlliancePopupLayer() = default;

NoAlliancePopupLayer* NoAlliancePopupLayer::create(CCArray* alliances)
{
    auto* popup = new NoAlliancePopupLayer(alliances);
    popup->autorelease();
    return popup;
}

bool NoAlliancePopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = imageWidthRatio("bg_popup_15.png", 0.85f, this);
    MISprite::create("bg_popup_15.png", CCRect(0.5f, 0.47f, w, 0.85f), this, 1);
    addCloseAndHelpButtons(w, 0.79f);
    const float tw = imageWidthRatio("title_alliance.png", 0.1275f, this);
    MISprite::create("title_alliance.png", CCRect(0.5f, 0.895f, tw, 0.1275f), this, 1);

    const float t = imageWidthRatio("bg_button_0.png", 0.102f, this);
    const float gap = 0.05f * w;
    const float cw = 0.82f * w;
    // Centres three tabs and two gaps on the screen. With t = 0.15 and w = 0.8 the gap is 0.04,
    // the row is 0.53 wide and starts at 0.235, and the tabs are centred at 0.31, 0.5 and 0.69.
    const float left = 0.5f - (3 * t + 2 * gap) / 2;
    const auto tabAt = [&](int i) { return CCRect(left + t / 2 + i * (t + gap), 0.776f, t, 0.102f); };
    m_joinTab = addTab(m_tabs, "join_alliance", tabAt(0), getTouchPriority(), this, this,
                       menu_selector(NoAlliancePopupLayer::onJoinTab));
    m_createTab = addTab(m_tabs, "create_alliance", tabAt(1), getTouchPriority(), this, this,
                         menu_selector(NoAlliancePopupLayer::onCreateTab));
    m_searchTab = addTab(m_tabs, "search_alliance", tabAt(2), getTouchPriority(), this, this,
                         menu_selector(NoAlliancePopupLayer::onSearchTab));

    // All three panes share this rectangle, so only one may be shown at a time.
    const CCRect pane(0.5f, 0.41475f, cw, 0.5865f);
    m_table = AllianceTableView::create(pane, 3.2f, getTouchPriority(), this);
    m_table->setData(m_alliances, 1);
    m_table->addScrollArrows("border_table_upper_1.png", "border_table_lower_1.png");
    m_createPane = AllianceCreateSprite::create(pane, getTouchPriority(), this);
    m_searchPane = AllianceSearchSprite::create(pane, getTouchPriority(), this);
    addPaneItem(m_panes, m_table);
    addPaneItem(m_panes, m_createPane);
    addPaneItem(m_panes, m_searchPane);
    // Selected directly instead of through onJoinTab: the table already holds the list given at
    // creation, so opening needs no request. Tabs and panes have to be in their groups before
    // this.
    m_tabs->select(m_joinTab);
    m_panes->select(m_table);
    return true;
}

void NoAlliancePopupLayer::onJoinTab(CCObject*)
{
    // The tab follows the reply, with the fresh list.
    auto* query = new ProtocolAllianceQueryMember(nullptr, 1);
    // The tab travels with the query, and the reply handler selects whatever tab the query
    // carries.
    query->setTabNode(m_joinTab);
    ScreenActions::send(query);
}

void NoAlliancePopupLayer::onCreateTab(CCObject*)
{
    m_tabs->select(m_createTab);
    m_panes->select(m_createPane);
}

void NoAlliancePopupLayer::onSearchTab(CCObject*)
{
    m_tabs->select(m_searchTab);
    m_panes->select(m_searchPane);
}

bool NoAlliancePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    if (auto* query = replyOf<ProtocolAllianceQueryMember>(protocol)) {
        // Other uses of the same query are left to other handlers; only those with a refresh value
        // of 1 belong to this popup.
        if (query->isRefresh() != 1) return false;
        // A failed query changes nothing, so the player stays on the current tab with the old
        // list, yet the reply counts as handled.
        if (query->getResult() == 0) {
            m_tabs->select(query->getTabNode());
            m_panes->select(m_table);
            // The member and the table are given the same new list, so the popup does not go on
            // holding the old one.
            m_alliances = query->getAlliances();
            m_table->setData(m_alliances, 1);
        }
        return true;
    }
    auto* join = replyOf<ProtocolAllianceJoin>(protocol);
    if (join == nullptr) return false;
    if (join->getResult() == 0) {
        // Success without an alliance means that the application still has to be accepted, so the
        // popup stays as it is.
        if (join->getAlliance() == nullptr) {
            ScreenActions::toast("wait_for_accept");
            return true;
        }
        ScreenActions::toast("join_success");
        // The alliance from the reply is handed straight to the alliance popup, so it needs no
        // query of its own to know which one was joined.
        ScreenSeams::showPopup(ScreenNames::kAlliancePopupLayer, 0, join->getAlliance(), this);
        ScreenActions::refreshAll();
        return true;
    }
    // The codes are general ones and get their meaning from this request; a mismatch, for
    // instance, stands for a full alliance here.
    switch (join->getErrorCode()) {
    case ErrorCode::kAlreadyDone:
        ScreenActions::toast("already_join_alliance");
        break;
    case ErrorCode::kNotEnough:
        ScreenActions::toast("alliance_not_meet_requirement");
        break;
    case ErrorCode::kMismatch:
        ScreenActions::toast("alliance_is_full");
        break;
    // Other codes bring up no toast here, but the reply is still reported as handled.
    default:
        break;
    }
    return true;
}
