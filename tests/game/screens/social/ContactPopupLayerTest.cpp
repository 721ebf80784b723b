/*
 * Drives the contacts popup against a loopback server and checks the request bytes it sends, the
 * rows it then holds and the local block list. A test opens the popup with friends read from wire
 * records, taps a tab or a row's option, and picks up the frame sent since a count noted before
 * the tap. It then answers or fails that frame and looks at the popup and the shared player. The
 * count has to be taken before each tap, and the reply given before its effects are checked. Kind
 * 1 stands for friends and 0 for blocked, both in the popup and in the requests.
 */
#include <gtest/gtest.h>

#include "core/CCArray.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "game/screens/social/MailScreenTestSupport.h"
#include "model/Player.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/mail/ProtocolDeleteContact.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/BlockOptionPopupLayer.h"
#include "screens/social/ContactPopupLayer.h"
#include "screens/social/ContactTableView.h"
#include "screens/social/FriendOptionPopupLayer.h"
#include "screens/social/MailWritePopupLayer.h"

using namespace MailRecords;

namespace {

class ContactPopupLayerTest : public MailScreenTest
{
protected:
    // The contacts as the HUD opens them with the friends of its query's reply.
    ContactPopupLayer* open(const std::vector<Wire>& friends)
    {
        auto* list = CCArray::create();
        for (const Wire& record : friends) {
            MISocketBuffer* buffer = record.buffer();
            Player* contact = Player::createContactSummary(buffer);
            // Released before the result is checked, so a record that fails to parse does not leak
            // its buffer.
            buffer->release();
            EXPECT_NE(contact, nullptr);
            // An unreadable record fails the test but is skipped, so no null enters the list. A
            // fatal ASSERT cannot be used here, as it needs a function returning void.
            if (contact == nullptr) continue;
            list->addObject(contact);
            // The array holds its own reference, so the one from the creation is given up.
            contact->release();
        }
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kContactPopupLayer, 0, list));
        settle();
        return popupOf<ContactPopupLayer>();
    }
    // Reads the table's data in row order rather than the drawn labels. A table without data gives
    // an empty result, the same as one with no rows.
    static std::vector<std::string> names(ContactPopupLayer* popup)
    {
        std::vector<std::string> shown;
        CCArray* data = popup->getTable()->getData();
        for (unsigned int i = 0; data != nullptr && i < data->count(); ++i)
            shown.emplace_back(static_cast<Player*>(data->objectAtIndex(i))->getName()->getCString());
        return shown;
    }
};

TEST_F(ContactPopupLayerTest, TabsAskForTheirListAndSwitchOnlyOnSuccess)
{
    ContactPopupLayer* popup = open({contact(8, "Bea", 123456, 5000), contact(9, "Cid")});
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isPickMode());
    EXPECT_EQ(popup->getContactKind(), 1);
    EXPECT_FALSE(popup->getTabButton(ContactPopupLayer::kFriends)->isVisible());
    EXPECT_TRUE(shows(popup, safeFormat("%s:%s", getString("power"), formatAmount(123456)->getCString())));
    snapshot("contacts_friends");

    size_t before = sent();
    tapOn(popup->getTabButton(ContactPopupLayer::kBlocked));
    LoopbackServer::Frame query = frameAfter(before);
    EXPECT_EQ(query.payload, request(ProtocolQueryContact::kCode, Wire().i32(0)));
    // A refused query must leave the popup on friends with both rows in place.
    fail(query, 20009);
    EXPECT_EQ(popup->getContactKind(), 1);
    EXPECT_EQ(names(popup), (std::vector<std::string>{"Bea", "Cid"}));

    // Counted again because the refused query is already among the sent frames; with the old count
    // it would pass for the new one.
    before = sent();
    tapOn(popup->getTabButton(ContactPopupLayer::kBlocked));
    answer(frameAfter(before), contacts({contact(10, "Dag")}));
    EXPECT_EQ(popup->getContactKind(), 0);
    EXPECT_FALSE(popup->getTabButton(ContactPopupLayer::kBlocked)->isVisible());
    EXPECT_TRUE(popup->getTabButton(ContactPopupLayer::kFriends)->isVisible());
    EXPECT_EQ(names(popup), (std::vector<std::string>{"Dag"}));
    snapshot("contacts_blocked");
}

TEST_F(ContactPopupLayerTest, ARowsLevelBoxLiesUnderItsNameStripAndTheLevelOverBoth)
{
    ContactPopupLayer* popup = open({contact(8, "Bea")});
    ASSERT_NE(popup, nullptr);
    CCNode* cell = popup->getTable()->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    const int box = childIndexOf(cell, "bg_text_9.png");
    const int strip = childIndexOf(cell, "bg_text_1.png");
    // Without this check a missing box, if reported as a negative index, would pass as lying under
    // the strip. With the box at 0 or above, the next comparison also proves that the strip
    // exists.
    ASSERT_GE(box, 0);
    EXPECT_LT(box, strip);
    EXPECT_GT(childIndexOf(cell, cell->getChildByTag(ContactTableView::kLevelTag)), strip);
}

TEST_F(ContactPopupLayerTest, BlockingAFriendDropsHisRowAndKeepsHimBlockedLocally)
{
    ContactPopupLayer* popup = open({contact(8, "Bea"), contact(9, "Cid")});
    ASSERT_NE(popup, nullptr);
    tapOn(popup->getTable()->cellAtIndex(0));
    settle();
    auto* options = popupOf<FriendOptionPopupLayer>();
    ASSERT_NE(options, nullptr);
    snapshot("contact_friend_options");
    size_t before = sent();
    tapButton(options, "block_contact");
    LoopbackServer::Frame block = frameAfter(before);
    EXPECT_EQ(block.payload, request(ProtocolAddContact::kCode, Wire().i64(8).i32(0)));
    // The block is not applied locally while the request is pending, only once the server has
    // accepted it.
    EXPECT_FALSE(Player::sharedPlayer()->isBlocked(8));
    answer(block);
    EXPECT_TRUE(Player::sharedPlayer()->isBlocked(8));
    EXPECT_EQ(popupOf<FriendOptionPopupLayer>(), nullptr);
    // Bea's row is gone, so Cid moves up to index 0, and the next tap on that cell acts on id 9.
    EXPECT_EQ(names(popup), (std::vector<std::string>{"Cid"}));

    // Removing a friend drops his row too; a failure keeps the popup and the row.
    tapOn(popup->getTable()->cellAtIndex(0));
    settle();
    options = popupOf<FriendOptionPopupLayer>();
    ASSERT_NE(options, nullptr);
    before = sent();
    tapButton(options, "delete_friend");
    LoopbackServer::Frame removal = frameAfter(before);
    EXPECT_EQ(removal.payload, request(ProtocolDeleteContact::kCode, Wire().i64(9).i32(1)));
    fail(removal, 20009);
    EXPECT_EQ(popupOf<FriendOptionPopupLayer>(), options);
    EXPECT_EQ(names(popup).size(), 1u);
    before = sent();
    // The retry uses the same options popup, so its button must still work after a failure.
    tapButton(options, "delete_friend");
    answer(frameAfter(before));
    EXPECT_TRUE(names(popup).empty());
}

TEST_F(ContactPopupLayerTest, UnblockingOrBefriendingABlockedPlayerClearsHimLocally)
{
    ContactPopupLayer* popup = open({});
    ASSERT_NE(popup, nullptr);
    size_t before = sent();
    tapOn(popup->getTabButton(ContactPopupLayer::kBlocked));
    answer(frameAfter(before), contacts({contact(10, "Dag"), contact(11, "Eve")}));
    // Blocked by hand first, so that the later checks prove a removal and could not pass on a list
    // that never held these ids.
    for (int64_t id : {10, 11}) Player::sharedPlayer()->addBlocked(id);

    // Listed in row order: Dag (10) is added as a friend with kind 1, then Eve (11) is deleted
    // from the blocked with kind 0.
    const std::pair<const char*, std::vector<uint8_t>> actions[] = {
        {"add_contact", request(ProtocolAddContact::kCode, Wire().i64(10).i32(1))},
        {"delete_block", request(ProtocolDeleteContact::kCode, Wire().i64(11).i32(0))},
    };
    int64_t id = 10;
    for (const auto& [key, bytes] : actions) {
        // Index 0 serves both rounds, because the first action removes Dag's row and leaves Eve at
        // the top while id goes from 10 to 11.
        tapOn(popup->getTable()->cellAtIndex(0));
        settle();
        auto* options = popupOf<BlockOptionPopupLayer>();
        ASSERT_NE(options, nullptr);
        if (id == 10) snapshot("contact_block_options");
        before = sent();
        tapButton(options, key);
        LoopbackServer::Frame change = frameAfter(before);
        EXPECT_EQ(change.payload, bytes) << key;
        answer(change);
        EXPECT_FALSE(Player::sharedPlayer()->isBlocked(id)) << key;
        EXPECT_EQ(popupOf<BlockOptionPopupLayer>(), nullptr);
        ++id;
    }
    EXPECT_TRUE(names(popup).empty());
}

TEST_F(ContactPopupLayerTest, AFriendsOptionsWriteHimAMail)
{
    ContactPopupLayer* popup = open({contact(8, "Bea")});
    ASSERT_NE(popup, nullptr);
    tapOn(popup->getTable()->cellAtIndex(0));
    settle();
    auto* options = popupOf<FriendOptionPopupLayer>();
    ASSERT_NE(options, nullptr);
    tapButton(options, "send_mail");
    settle();
    auto* composer = popupOf<MailWritePopupLayer>();
    ASSERT_NE(composer, nullptr);
    // Fatal, since the next line dereferences the recipient.
    ASSERT_NE(composer->getRecipient(), nullptr);
    EXPECT_EQ(composer->getRecipient()->getPlayerId(), 8);
    EXPECT_FALSE(composer->getPlusMenu()->isVisible());
}

}  // namespace
