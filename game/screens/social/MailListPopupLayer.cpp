/*
 * Shows the mailbox in three tabs, with unread badges on the first two, and keeps the table in
 * step with the server's replies. Taps on the tabs and batch buttons only send a request; rows and
 * counts change once the reply reaches handleNetworkResult. The box shown last is kept in
 * BrennmarFunButtonGroup, and the batch buttons read it from there. Successful list, batch and
 * removal replies pass their unread counts to takeCounts, which refreshes the screens and the
 * badges.
 */
#include "screens/social/MailListPopupLayer.h"

#include <algorithm>

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "model/mail/Mail.h"
#include "protocol/mail/ProtocolHandleBatchMail.h"
#include "protocol/mail/ProtocolQueryMailDetail.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/mail/ProtocolRemoveMail.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenTabs.h"
#include "screens/main/BrennmarFunButtonGroup.h"
#include "screens/social/MailDetailPopupLayer.h"
#include "screens/social/MailListTableView.h"
#include "screens/social/MailWritePopupLayer.h"
#include "screens/social/SocialLook.h"

namespace {

// Operation codes sent with a batch request and compared again when its reply returns.
constexpr int kRemoveAll = 0;
constexpr int kReadAll = 1;
// The index is the box number used in queries and by the detail popup, so the order cannot change
// on its own; kTabY runs parallel to it.
const char* const kTabKeys[] = {"mail", "report", "saved"};
const float kTabY[] = {0.14675f, 0.25925f, 0.37175f};

}  // namespace

MailListPopupLayer::MailListPopupLayer()
{
    setTag(kTag);
    for (const char* image : {"bg_mail_read.png", "bg_mail_unread.png", "tag_vip.png", "char_map_red.png"})
        addImageResource(image, false);
}

MailListPopupLayer::~MailListPopupLayer() = default;

// The mails must belong to the box stored as last, since show selects that tab for them without a
// query.
MailListPopupLayer* MailListPopupLayer::create(CCArray* mails, int unreadMails, int unreadReports)
{
    auto* popup = new MailListPopupLayer();
    popup->m_mails = mails;
    popup->m_unreadMails = unreadMails;
    popup->m_unreadReports = unreadReports;
    popup->autorelease();
    return popup;
}

CCNode* MailListPopupLayer::getTabButton(int box) const
{
    return m_tabButtons[box];
}

bool MailListPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float p = 0.7f * getAspectScale();
    const float w = 0.9f * p;
    const float u = imageWidthRatio("bg_button_5.png", 0.1125f, this);
    // Tabs and badges first: the panel made after them covers the tabs' inner ends.
    m_tabs = Retained<MIRadioGroup>::adopt(new MIRadioGroup());
    for (int box = 0; box < 3; ++box) {
        m_tabButtons[box] =
            ScreenTabs::add(m_tabs, kTabKeys[box], CCRect(0.5f + p / 2 + 0.35f * u, kTabY[box], u, 0.1125f),
                            getTouchPriority(), this, this, menu_selector(MailListPopupLayer::onTabClicked));
    }
    const int lastBox = BrennmarFunButtonGroup::getLastMailBox();
    m_tabs->select(getTabButton(lastBox));
    // Beside each tab's outer end, inside the window: clear of the tab's word.
    const float badgeHeight = 0.07875f;
    const float badge = imageWidthRatio("bg_red_circle.png", badgeHeight, this);
    // A tab's centre lies 0.35 of its width beyond the panel's edge, so its outer end is 0.85 of
    // its width out and the other 0.15 lies under the panel. The badge is centred on that outer
    // end, or moved left until its right edge meets the window's at 1.
    const float badgeX = std::min(0.5f + p / 2 + 0.35f * u + u / 2, 1 - badge / 2);
    // Each badge sits 0.016875 below its tab's centre, half the difference of their heights
    // (0.1125 and 0.07875), which levels their lower edges.
    m_mailBadge = CircleNumSprite::create(0, CCRect(badgeX, 0.129875f, badge, badgeHeight), this);
    m_reportBadge = CircleNumSprite::create(0, CCRect(badgeX, 0.242375f, badge, badgeHeight), this);
    SocialLook::addPanel(this, p, "mail");

    addCloseAndHelpButtons(p, 0.9f);
    m_table = MailListTableView::create(CCRect(0.5f, 0.51575f, w, 0.6075f), 3.5f, getTouchPriority(), this);
    m_table->setData(SocialLook::sameItems(m_mails), 1);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");

    SocialLook::addButtonRow({{"write_mail", menu_selector(MailListPopupLayer::onWriteClicked)},
                              {"read_all", menu_selector(MailListPopupLayer::onReadAllClicked)},
                              {"remove_all", menu_selector(MailListPopupLayer::onRemoveAllClicked)}},
                             0.14225f, 0.1035f, 0.04f * p, getTouchPriority(), this, this);
    ScreenActions::refreshAll();
    updateByData();
    return true;
}

void MailListPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    for (auto [badge, count] :
         {std::pair{m_mailBadge.get(), m_unreadMails}, std::pair{m_reportBadge.get(), m_unreadReports}}) {
        // At 0 the badge is hidden and its number left alone. Both badges are used unchecked, so
        // show has to make them before it calls this method.
        badge->setVisible(count > 0);
        if (count > 0) badge->setNumber(count);
    }
}

void MailListPopupLayer::takeCounts(int mails, int reports)
{
    m_unreadMails = mails;
    m_unreadReports = reports;
    // The counts are stored before this point because the badge update reads the members.
    ScreenActions::refreshAll();
    updateByData();
}

void MailListPopupLayer::onTabClicked(CCObject* sender)
{
    for (int box = 0; box < 3; ++box) {
        CCNode* tab = m_tabButtons[box];
        // The sender may be the tab or a node inside it, so the search climbs through the parents
        // until it meets the tab. A sender that is not a node gives null, and nothing is sent.
        for (auto* node = dynamic_cast<CCNode*>(sender); node != nullptr; node = node->getParent()) {
            if (node != tab) continue;
            auto* query = new ProtocolQueryMailList(box, 1, -1);
            // The tab travels with the query: a reply that has one is a tab change, a reply
            // without one is a further page.
            query->setTabNode(tab);
            ScreenActions::send(query);
            return;
        }
    }
}

void MailListPopupLayer::onWriteClicked(CCObject*)
{
    showChildPopup(MailWritePopupLayer::create(MailWritePopupLayer::kNew, nullptr, nullptr, -1), 2);
}

void MailListPopupLayer::onReadAllClicked(CCObject*)
{
    // While a tab change awaits its reply, the stored box has not moved on yet, so the batch goes
    // to the earlier box.
    ScreenActions::send(new ProtocolHandleBatchMail(BrennmarFunButtonGroup::getLastMailBox(), kReadAll));
}

void MailListPopupLayer::onRemoveAllClicked(CCObject*)
{
    ScreenActions::send(new ProtocolHandleBatchMail(BrennmarFunButtonGroup::getLastMailBox(), kRemoveAll));
}

bool MailListPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool succeeded = protocol->getResult() == 0;
    if (auto* list = replyOf<ProtocolQueryMailList>(protocol)) {
        // The HUD's own query opened this popup; later ones are the popup's.
        if (list->isRefresh() != 1) return false;
        // Comes before the success check, so that a failed page request does not block the next
        // one.
        setLoading(false);
        if (!succeeded) return true;
        BrennmarFunButtonGroup::setLastMailBox(list->getBoxKind());
        CCArray* mails = list->getMails();
        if (list->getTabNode() != nullptr) {
            m_tabs->select(list->getTabNode());
            m_table->setData(SocialLook::sameItems(mails), 0);
        } else {
            // A further page is added behind the rows already there: 20 rows and 10 new mails make
            // 30.
            m_table->getData()->addObjectsFromArray(mails);
        }
        m_table->reloadAfterReply(list->getCursor() != -1);
        takeCounts(list->getUnreadCount1(), list->getUnreadCount2());
        return true;
    }
    if (auto* detail = replyOf<ProtocolQueryMailDetail>(protocol)) {
        if (succeeded) {
            showChildPopup(MailDetailPopupLayer::create(detail->getMail(), detail->getBoxKind()), 2);
            m_table->refreshVisibleCells();
        }
        return true;
    }
    if (auto* batch = replyOf<ProtocolHandleBatchMail>(protocol)) {
        if (!succeeded) return true;
        CCArray* mails = m_table->getData();
        if (batch->getOperation() == kReadAll) {
            // The loaded mails are marked in place, so the list need not be queried again.
            for (unsigned int i = 0; i < mails->count(); ++i) static_cast<Mail*>(mails->objectAtIndex(i))->setRead(true);
            m_table->refreshVisibleCells();
        } else if (batch->getOperation() == kRemoveAll) {
            m_table->setData(CCArray::create(), 1);
        }
        takeCounts(batch->getUnreadCount1(), batch->getUnreadCount2());
        return true;
    }
    if (auto* removal = replyOf<ProtocolRemoveMail>(protocol)) {
        // Left for the detail popup, which closes too.
        if (succeeded) {
            // Only this one row goes, so the pages loaded so far stay.
            m_table->removeItem(removal->getMail());
            takeCounts(removal->getUnreadCount1(), removal->getUnreadCount2());
        }
        return false;
    }
    return false;
}

bool MailListPopupLayer::handleSocketEvent(int type, CCObject* object)
{
    // The base class's answer is returned unchanged; ending the loading state does not count as
    // handling the event.
    const bool handled = BrennmarPopupLayer::handleSocketEvent(type, object);
    // A reply lost with the connection must not keep the list from paging.
    if (type == 1 || type == 2) setLoading(false);
    return handled;
}
