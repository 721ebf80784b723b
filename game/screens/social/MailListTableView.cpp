/*
 * Builds and fills the rows of the mailbox list, asks for a tapped mail and pages in more when the
 * list is pulled past its end. Rows are built with blank labels under fixed tags and filled later
 * by looking those tags up, so one cell can show one mail after another. Which box a request names
 * comes from BrennmarFunButtonGroup, while the popup above holds the loading flag that paging
 * checks and sets.
 */
#include "screens/social/MailListTableView.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/mail/Mail.h"
#include "protocol/mail/ProtocolQueryMailDetail.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarFunButtonGroup.h"
#include "screens/social/MailListPopupLayer.h"
#include "screens/social/PlayerRow.h"
#include "screens/social/SocialLook.h"

namespace {

const PlayerRow::Tags kSenderTags{MailListTableView::kLevelTag, MailListTableView::kNameTag,
                                  MailListTableView::kVipTagTag, MailListTableView::kVipDigitsTag};

}  // namespace

MailListTableView* MailListTableView::create(const CCRect& relativeRect, float visibleCells,
                                             int touchPriority, CCNode* parent)
{
    return place(new MailListTableView(), relativeRect, visibleCells, touchPriority, parent);
}

void MailListTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    // Widths come from each picture's shape and its height in the cell. The envelope's left edge
    // sits at 0.03: with a = 0.1 its centre is 0.08 and it spans 0.03 to 0.13.
    const float a = imageWidthRatio("frame_quality_0.png", 0.855f, cell);
    const float g = imageWidthRatio("bg_text_9.png", 0.38f, cell);
    const float t = imageWidthRatio("bg_text_1.png", 0.304f, cell);
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1, 0.95f), CCRect(48, 0, 86, 89), cell,
                           1);
    cell->addChild(MISprite::create("frame_quality_0.png", CCRect(a / 2 + 0.03f, 0.5f, a, 0.855f), cell, 0), 1);
    // The returned n serves as the left edge of the title, which is why the title's centre is n +
    // t / 2.
    const float n = PlayerRow::build(cell, a + 0.05f + g / 2, 0.69f, kSenderTags, PlayerRow::Order::kStripFirst);
    SocialLook::label("", 0.228f, CCRect(n + t / 2, 0.31f, t, 0.38f), cell, 0, 1, SocialLook::kGreen)->setTag(kTitleTag);
    SocialLook::label("", 0.2128f, CCRect(0.97f - t / 2, 0.69f, t, 0.304f), cell, 2, 1, SocialLook::kBrown)->setTag(kAgeTag);
}

void MailListTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* mail = static_cast<Mail*>(item);
    const float a = imageWidthRatio("frame_quality_0.png", 0.855f, cell);
    // The picture depends on the read state, so it is replaced, not updated. Without the removal a
    // refilled cell would stack envelopes.
    cell->removeChildByTag(kEnvelopeTag, true);
    MISprite::create(mail->isRead() ? "bg_mail_read.png" : "bg_mail_unread.png", CCRect(a / 2 + 0.03f, 0.5f, a, 0.855f), cell, 1)
        ->setTag(kEnvelopeTag);
    PlayerRow::fill(cell, mail->getSender(), textOf(mail->getSenderName()), kSenderTags);
    // The age as the server gave it; it is not brought up to date while the list is open.
    static_cast<MILabelTTF*>(cell->getChildByTag(kAgeTag))->setString(GameData::formatTimeAgo(mail->getTime()));
    static_cast<MILabelTTF*>(cell->getChildByTag(kTitleTag))->setString(textOf(mail->getTitleText()));
}

void MailListTableView::onItemTouched(CCNode*, CCObject* item)
{
    ScreenActions::send(new ProtocolQueryMailDetail(BrennmarFunButtonGroup::getLastMailBox(), static_cast<Mail*>(item)));
}

void MailListTableView::onPullBeyondEnd()
{
    // The cast is unchecked, so the table has to stay a direct child of a MailListPopupLayer.
    auto* popup = static_cast<MailListPopupLayer*>(getParent());
    if (popup->isLoading()) return;
    const int64_t now = currentTimeMillis();
    // A request sent at 5000 blocks a pull at 6000, but not one at 6001.
    if (now - m_lastPageRequest <= kPageGuardMillis) return;
    CCArray* mails = getData();
    // The last mail's id tells the server where to go on; an empty list sends -1.
    Mail* last = mails->count() > 0 ? static_cast<Mail*>(mails->lastObject()) : nullptr;
    ScreenActions::send(new ProtocolQueryMailList(BrennmarFunButtonGroup::getLastMailBox(), 1,
                                                  last != nullptr ? last->getMailId() : -1));
    popup->setLoading(true);
    m_lastPageRequest = now;
}

void MailListTableView::reloadAfterReply(bool page)
{
    reloadData();
    unschedule(schedule_selector(MailListTableView::deaccelerateScrolling));
    if (!page) return;
    const float content = getContainer()->getContentSize().height;
    const float view = getViewSize().height;
    // Offset 0 shows the end of a list taller than the view. A shorter one is pushed up to the
    // top: content 400 in a view of 600 gives 200.
    setContentOffset(CCPoint(getContentOffset().x, content >= view ? 0 : view - content));
}
