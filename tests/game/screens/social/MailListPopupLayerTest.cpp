/*
 * The mailbox list is driven through paging, tab changes, batch actions and the opening and
 * removal of a single mail, with the loopback server answering each request. open() decodes list
 * entries into mails and hands them to the popup as its first page; after that the list changes
 * through replies. The tests compare the exact payload of each request and then the ids that
 * shownIds() reads from the table. The last used box is kept outside the popup, in
 * BrennmarFunButtonGroup, so it outlives a popup that is closed and affects the next one opened.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/ui/CircleNumSprite.h"
#include "game/screens/social/MailScreenTestSupport.h"
#include "model/mail/Mail.h"
#include "protocol/mail/ProtocolHandleBatchMail.h"
#include "protocol/mail/ProtocolQueryMailDetail.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/mail/ProtocolRemoveMail.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenActions.h"
#include "screens/social/MailDetailPopupLayer.h"
#include "screens/social/MailListPopupLayer.h"
#include "screens/social/MailListTableView.h"

using namespace MailRecords;

namespace {

class MailListPopupLayerTest : public MailScreenTest
{
protected:
    // The mailbox as the HUD opens it, with the first page decoded from its wire records.
    MailListPopupLayer* open(const std::vector<Entry>& first, int unreadMails = 0, int unreadReports = 0)
    {
        auto* mails = CCArray::create();
        for (const Entry& record : first) {
            Mail* mail = Mail::createByType(record.type);
            MISocketBuffer* buffer = entry(record).buffer();
            // readListEntry() starts behind the entry's leading 32-bit value, so that value is
            // consumed here. Leaving this out would shift each field read after it.
            buffer->readInt32();
            EXPECT_TRUE(mail->readListEntry(buffer));
            buffer->release();
            mails->addObject(mail);
            // The array holds its own reference once the mail is added, so the one from
            // createByType is given up here.
            mail->release();
        }
        MailListPopupLayer* popup = MailListPopupLayer::create(mails, unreadMails, unreadReports);
        popup->show(0);
        settle();
        return popup;
    }

    // The ids are in row order, which lets one comparison check both the content and the order. A
    // table without data counts as empty.
    static std::vector<int64_t> shownIds(MailListPopupLayer* popup)
    {
        std::vector<int64_t> ids;
        CCArray* data = popup->getTable()->getData();
        for (unsigned int i = 0; data != nullptr && i < data->count(); ++i)
            ids.push_back(static_cast<Mail*>(data->objectAtIndex(i))->getMailId());
        return ids;
    }

    // The button of the current box is hidden, so an invisible tab button means that its box is
    // selected.
    static bool selected(MailListPopupLayer* popup, int box)
    {
        return !popup->getTabButton(box)->isVisible();
    }
};

// Siblings added earlier are drawn below later ones, so the strip needs the smaller child index.
// It is asserted to exist first, because a negative index would pass the comparison without any
// strip.
TEST_F(MailListPopupLayerTest, ARowsNameStripLiesUnderItsLevelBox)
{
    MailListPopupLayer* popup = open({{11}});
    CCNode* cell = popup->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    const int strip = childIndexOf(cell, "bg_text_1.png");
    ASSERT_GE(strip, 0);
    EXPECT_LT(strip, childIndexOf(cell, "bg_text_9.png"));
}

// Two separate brakes are tested: no second request while a page is loading, and none within
// kPageGuardMillis of the last request even when its reply has arrived.
TEST_F(MailListPopupLayerTest, APageIsAskedOnceAtATimeAndNotAgainWithinASecond)
{
    MailListPopupLayer* popup = open({{11}, {12}, {13}});
    MailListTableView* table = popup->getTable();
    const size_t before = sent();
    table->onPullBeyondEnd();
    const LoopbackServer::Frame query = frameAfter(before);
    // A page is asked for by the box and the id of the last mail shown, here box 0 and mail 13;
    // the reply is appended behind that mail.
    EXPECT_EQ(query.payload, request(ProtocolQueryMailList::kCode, Wire().i32(0).i64(13)));
    EXPECT_TRUE(popup->isLoading());

    // While the page is on its way nothing more is asked, even after the guard ran out.
    while (currentTimeMillis() - table->getLastPageRequestTime() <= MailListTableView::kPageGuardMillis)
        tick(0.1);
    table->onPullBeyondEnd();
    answer(query, page({{14}, {15}}, 1, 0));
    EXPECT_FALSE(popup->isLoading());
    EXPECT_EQ(shownIds(popup), (std::vector<int64_t>{11, 12, 13, 14, 15}));
    snapshot("mail_list_paged");

    // The reply came; the guard still holds for a second after the last request.
    const size_t afterPage = sent();
    // The reply and the snapshot take real time, so the guard may already have run out. The check
    // is made only while it still holds, as a request would be legitimate afterwards.
    if (currentTimeMillis() - table->getLastPageRequestTime() <= MailListTableView::kPageGuardMillis) {
        table->onPullBeyondEnd();
        tick();
        EXPECT_EQ(sent(), afterPage);
    }
    while (currentTimeMillis() - table->getLastPageRequestTime() <= MailListTableView::kPageGuardMillis)
        tick(0.1);
    table->onPullBeyondEnd();
    // The list now ends with 15, so the next page starts from there and not from the 13 of the
    // first request.
    const LoopbackServer::Frame next = frameAfter(afterPage);
    EXPECT_EQ(next.payload, request(ProtocolQueryMailList::kCode, Wire().i32(0).i64(15)));
    // An empty page leaves the list as it was; a lost connection would end the loading too.
    answer(next, page({}));
    EXPECT_EQ(shownIds(popup).size(), 5u);
    EXPECT_FALSE(popup->isLoading());
    // Exactly one request has gone out since the first page arrived, which also shows that the
    // pull within the guard time sent none.
    EXPECT_EQ(sent(), afterPage + 1);
}

TEST_F(MailListPopupLayerTest, TabsSwitchBoxesOnlyWhenTheirReplySucceedsAndTheBoxIsRemembered)
{
    // The two numbers are the unread mails and unread reports shown by the badges on the first two
    // tabs.
    MailListPopupLayer* popup = open({{11}, {12}}, 3, 4);
    snapshot("mail_list_box_mail");
    EXPECT_TRUE(selected(popup, 0));
    EXPECT_TRUE(popup->getMailBadge()->isVisible());

    size_t before = sent();
    tapOn(popup->getTabButton(1));
    LoopbackServer::Frame query = frameAfter(before);
    // With no mail of the new box on hand, -1 stands in for the last id and asks for the first
    // page.
    EXPECT_EQ(query.payload, request(ProtocolQueryMailList::kCode, Wire().i32(1).i64(-1)));
    // The tap alone moves nothing. Tab, list and remembered box change together when the reply
    // succeeds, so after the refusal below all three still describe box 0.
    EXPECT_TRUE(selected(popup, 0));
    fail(query, 20009);
    EXPECT_TRUE(selected(popup, 0));
    EXPECT_EQ(shownIds(popup), (std::vector<int64_t>{11, 12}));
    EXPECT_EQ(BrennmarFunButtonGroup::getLastMailBox(), 0);

    before = sent();
    tapOn(popup->getTabButton(1));
    // The reply brings mail 21 of type 12 along with new unread counts, 0 mails and 5 reports, so
    // the first badge goes and the second stays.
    answer(frameAfter(before), page({{21, 12}}, 0, 5));
    EXPECT_TRUE(selected(popup, 1));
    EXPECT_EQ(shownIds(popup), (std::vector<int64_t>{21}));
    EXPECT_EQ(BrennmarFunButtonGroup::getLastMailBox(), 1);
    EXPECT_FALSE(popup->getMailBadge()->isVisible());
    EXPECT_TRUE(popup->getReportBadge()->isVisible());
    snapshot("mail_list_box_report");

    before = sent();
    tapOn(popup->getTabButton(2));
    answer(frameAfter(before), page({{31, 0, "Bea"}}));
    snapshot("mail_list_box_saved");

    // A reply to the HUD's own query is the HUD's: the open list keeps its box.
    before = sent();
    // This is the same kind of query as the popup's own, but sent from outside it. The popup must
    // not take the reply for its own, or it would jump from box 2 to box 0 and show mail 41.
    ScreenActions::send(new ProtocolQueryMailList(0, 0, -1));
    answer(frameAfter(before), page({{41}}));
    EXPECT_EQ(BrennmarFunButtonGroup::getLastMailBox(), 2);
    EXPECT_EQ(shownIds(popup), (std::vector<int64_t>{31}));

    // Reopened, the mailbox starts in the saved box and asks for its mails there.
    popup->onCloseButtonClicked();
    settle();
    MailListPopupLayer* again = open({{31, 0, "Bea"}});
    EXPECT_TRUE(selected(again, 2));
    before = sent();
    tapOn(again->getTable()->cellAtIndex(0));
    // The detail request carries box 2, which shows that the reopened popup uses the remembered
    // box for its requests and not just for the look of its tabs.
    EXPECT_EQ(frameAfter(before).payload, request(ProtocolQueryMailDetail::kCode, Wire().i32(2).i64(31)));
}

TEST_F(MailListPopupLayerTest, BadgesStandBesideTheirTabsOuterEndsAtTheirHeightsInsideTheWindow)
{
    MailListPopupLayer* popup = open({{11}}, 3, 4);
    const CCSize window = popup->getContentSize();
    // Places are fractions of the window's height. In a window 800 points high, the badges are 63
    // points tall with centres at about 104 and 194, so they cannot overlap.
    for (auto [badge, tab, y] : {std::tuple{popup->getMailBadge(), popup->getTabButton(0), 0.129875f},
                                 std::tuple{popup->getReportBadge(), popup->getTabButton(1), 0.242375f}}) {
        SCOPED_TRACE(y);
        ASSERT_TRUE(badge->isVisible());
        const CCRect box = badge->boundingBox();
        EXPECT_NEAR(box.size.height, 0.07875f * window.height, 1.0f);
        EXPECT_NEAR(box.getMinY() + box.size.height / 2, y * window.height, 1.0f);
        EXPECT_LE(box.getMaxX(), window.width + 0.5f);
        // Over the tab's outer end only: the word in the tab's middle stays clear.
        const CCRect tabBox = tab->boundingBox();
        // The badge has to begin in the last quarter of the tab's width.
        EXPECT_GT(box.getMinX(), tabBox.getMinX() + tabBox.size.width * 3 / 4);
    }
}

TEST_F(MailListPopupLayerTest, ReadAllAndRemoveAllApplyToTheWholeBoxAfterTheirReply)
{
    MailListPopupLayer* popup = open({{11}, {12, 0, "", "Hi", true}, {13}}, 2, 0);
    size_t before = sent();
    tapButton(popup, "read_all");
    LoopbackServer::Frame batch = frameAfter(before);
    // The first number is the box and the second the operation: 1 marks as read and 0 removes. The
    // request lists no mail ids, so it covers the box as a whole.
    EXPECT_EQ(batch.payload, request(ProtocolHandleBatchMail::kCode, Wire().i32(0).i32(1)));
    answer(batch, Wire().i32(0).i32(0));
    CCArray* mails = popup->getTable()->getData();
    for (unsigned int i = 0; i < mails->count(); ++i)
        EXPECT_TRUE(static_cast<Mail*>(mails->objectAtIndex(i))->isRead());
    EXPECT_FALSE(popup->getMailBadge()->isVisible());

    // A failed batch changes nothing; removing needs no confirmation.
    before = sent();
    tapButton(popup, "remove_all");
    batch = frameAfter(before);
    EXPECT_EQ(batch.payload, request(ProtocolHandleBatchMail::kCode, Wire().i32(0).i32(0)));
    fail(batch, 20009);
    EXPECT_EQ(shownIds(popup).size(), 3u);
    before = sent();
    tapButton(popup, "remove_all");
    answer(frameAfter(before), Wire().i32(0).i32(0));
    // The rows disappear only now; the refused attempt before left all three in place.
    EXPECT_TRUE(shownIds(popup).empty());
}

TEST_F(MailListPopupLayerTest, ATappedRowOpensItsMailAndRemovingItThereDropsTheRow)
{
    MailListPopupLayer* popup = open({{11, 3, "Bea", "First"}, {12, 3, "Cid", "Second"}}, 2, 0);
    size_t before = sent();
    // Index 1 is the second row, mail 12, and the tests below follow that mail through reading and
    // removal.
    tapOn(popup->getTable()->cellAtIndex(1));
    LoopbackServer::Frame query = frameAfter(before);
    EXPECT_EQ(query.payload, request(ProtocolQueryMailDetail::kCode, Wire().i32(0).i64(12)));
    answer(query, Wire().i32(1).i32(0).add(detail(12, "Cid", "Second", "See you at the gate.")));
    auto* detailPopup = popupOf<MailDetailPopupLayer>();
    ASSERT_NE(detailPopup, nullptr);
    EXPECT_TRUE(detailPopup->isVisible());
    // Opening the detail also marks the mail in the list as read, so the row is right without the
    // list being asked for again.
    EXPECT_TRUE(static_cast<Mail*>(popup->getTable()->getData()->objectAtIndex(1))->isRead());
    // The envelope lies in the quality frame, which is drawn over it.
    CCNode* envelope = popup->getTable()->cellAtIndex(1)->getChildByTag(MailListTableView::kEnvelopeTag);
    ASSERT_NE(envelope, nullptr);
    EXPECT_LT(envelope->getZOrder(), 1);

    before = sent();
    tapButton(detailPopup, "remove");
    LoopbackServer::Frame removal = frameAfter(before);
    EXPECT_EQ(removal.payload, request(ProtocolRemoveMail::kCode, Wire().i32(0).i64(12)));
    answer(removal, Wire().i32(1).i32(0));
    // Removing from the detail popup takes out the row of that mail alone and closes the detail,
    // leaving the list open beneath it.
    EXPECT_EQ(shownIds(popup), (std::vector<int64_t>{11}));
    EXPECT_EQ(popupOf<MailDetailPopupLayer>(), nullptr);
    EXPECT_TRUE(popup->isVisible());
}

}  // namespace
