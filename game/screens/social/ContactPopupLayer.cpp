/*
 * Shows a contact list under two tabs and passes a touched contact either to an option popup or,
 * in pick mode, to the mail composer. The first list comes from create(). After that a tab press
 * sends a query, and the tab, m_kind and the rows change together when its reply arrives. m_kind
 * therefore describes the rows on screen and decides which option popup opens.
 */
#include "screens/social/ContactPopupLayer.h"

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MIRadioGroup.h"
#include "model/Player.h"
#include "protocol/mail/ProtocolContactRequest.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenTabs.h"
#include "screens/social/BlockOptionPopupLayer.h"
#include "screens/social/ContactTableView.h"
#include "screens/social/FriendOptionPopupLayer.h"
#include "screens/social/MailWritePopupLayer.h"
#include "screens/social/SocialLook.h"

namespace {

// Marks the queries sent by the tabs, so that handleNetworkResult() can tell their replies from
// those to contact queries made elsewhere.
constexpr int32_t kTabPurpose = 1;

}  // namespace

ContactPopupLayer::ContactPopupLayer()
{
    setTag(kTag);
    setAnimationStyle(kScalePop);
    for (const char* image : {"frame_face.png", "tag_vip.png", "char_map_red.png"})
        addImageResource(image, false);
}

ContactPopupLayer::~ContactPopupLayer() = default;

ContactPopupLayer* ContactPopupLayer::create(bool pickMode, CCArray* contacts)
{
    auto* popup = new ContactPopupLayer();
    popup->m_pickMode = pickMode;
    popup->m_contacts = contacts;
    popup->autorelease();
    return popup;
}

CCNode* ContactPopupLayer::getTabButton(uint8_t kind) const
{
    return kind == kFriends ? m_friendTab : kind == kBlocked ? m_blockTab : nullptr;
}

bool ContactPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.7f * getAspectScale();
    // A tab is u wide and centred 0.35 u beyond the panel's right edge, so its inner 0.15 u lies
    // under the panel. With u = 0.1 that is 0.015.
    const float u = imageWidthRatio("bg_button_5.png", 0.1125f, this);
    // Tabs first: the panel made after them covers the tabs' inner ends.
    const float tabX = 0.5f + w / 2 + 0.35f * u;
    m_tabs = Retained<MIRadioGroup>::adopt(new MIRadioGroup());
    m_friendTab = ScreenTabs::add(m_tabs, "friend", CCRect(tabX, 0.14675f, u, 0.1125f), getTouchPriority(),
                                  this, this, menu_selector(ContactPopupLayer::onTabClicked));
    m_blockTab = ScreenTabs::add(m_tabs, "block", CCRect(tabX, 0.25925f, u, 0.1125f), getTouchPriority(),
                                 this, this, menu_selector(ContactPopupLayer::onTabClicked));
    // The tabs are made in both modes and just hidden here, so m_tabs is set whichever mode the
    // popup is in.
    if (m_pickMode) {
        m_tabs->hideAll();
    } else {
        m_tabs->select(m_friendTab);
    }
    SocialLook::addPanel(this, w, "contact");
    addCloseAndHelpButtons(w, 0.9f);
    m_table = ContactTableView::create(CCRect(0.5f, 0.4505f, 0.9f * w, 0.72f), 4, getTouchPriority(), this);
    m_table->setData(SocialLook::sameItems(m_contacts), 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    return true;
}

void ContactPopupLayer::onTabClicked(CCObject* sender)
{
    // The sender may be a node inside the tab button, so the search climbs through its parents
    // until it meets one of the two tabs. If it meets neither, nothing is sent.
    for (auto* node = dynamic_cast<CCNode*>(sender); node != nullptr; node = node->getParent()) {
        if (node != m_friendTab && node != m_blockTab) continue;
        auto* query = new ProtocolQueryContact(node == m_friendTab ? kFriends : kBlocked, kTabPurpose);
        // The tab travels with the query and is selected when the reply comes, so a failed query
        // leaves the old tab selected.
        query->setTabNode(node);
        ScreenActions::send(query);
        return;
    }
}

void ContactPopupLayer::onContactTouched(Player* contact)
{
    if (m_pickMode) {
        // The composer behind, hidden while this popup is open, takes the pick from the main layer.
        if (MIMainLayer* layer = MIMainLayer::getCurrentMainLayer())
            layer->handleMessageResult(MailWritePopupLayer::kPickButtonTag, ScreenTag::kContactPicked,
                                       contact);
        // Closing comes last, so the pick is delivered while this popup and its list still stand.
        onCloseButtonClicked();
        return;
    }
    if (m_kind == kFriends) {
        showChildPopup(FriendOptionPopupLayer::create(contact), 0);
    } else {
        showChildPopup(BlockOptionPopupLayer::create(contact), 0);
    }
}

bool ContactPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool succeeded = protocol->getResult() == 0;
    if (auto* query = replyOf<ProtocolQueryContact>(protocol)) {
        if (query->getPurpose() != kTabPurpose) return false;
        // The reply is claimed although it failed; tab, kind and rows stay as they were.
        if (!succeeded) return true;
        if (query->getTabNode() != nullptr) {
            m_tabs->select(query->getTabNode());
            m_kind = query->getContactKind();
        }
        m_table->setData(SocialLook::sameItems(query->getContacts()), 1);
        return true;
    }
    // Left for the option popup, which closes too.
    if (auto* change = replyOf<ProtocolContactRequest>(protocol)) {
        // Adding a player to the other list drops his row here just as deleting him does.
        if (succeeded) m_table->removeItem(change->getPlayer());
    }
    return false;
}
