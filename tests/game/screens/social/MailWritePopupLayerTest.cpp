/*
 * Checks the mail composer from its input rules to the bytes it sends, by tapping its buttons on a
 * screen connected to a loopback server. A test that sends notes the frame count, taps, fetches
 * the frame at that index and compares its payload with a request built field by field. The reply
 * or error given next decides whether the composer closes. A recipient comes with the opening call
 * or later, as a message result from the contact picker. Players and mails made here stay owned by
 * the fixture until tear-down, so the composer can point at them for the whole test.
 */
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MIEditBoxMultiLine.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "game/screens/social/MailScreenTestSupport.h"
#include "model/Player.h"
#include "model/mail/Mail.h"
#include "protocol/mail/ProtocolForwardMail.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "protocol/mail/ProtocolSendMail.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/ContactPopupLayer.h"
#include "screens/social/ContactTableView.h"
#include "screens/social/MailWritePopupLayer.h"

using namespace MailRecords;

namespace {

class MailWritePopupLayerTest : public MailScreenTest
{
protected:
    // The reference from create() stays in `owned`, so a caller passes the player on without
    // releasing it.
    Player* player(int64_t id, const std::string& name)
    {
        Player* made = Player::create();
        made->setPlayerId(id);
        made->setName(CCString::create(name));
        owned.push_back(made);
        return made;
    }
    void TearDown() override
    {
        // Drops the one reference held for each entry. An object pushed twice would be released
        // twice.
        for (CCObject* object : owned) object->release();
        MailScreenTest::TearDown();
    }

    // The composer as the chat and the HUD reach it, through its seam.
    MailWritePopupLayer* open(int mode, Player* recipient)
    {
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kMailWritePopupLayer, mode, recipient));
        settle();
        // Looked up on the screen instead of taken from the seam, so null means that no composer
        // is shown.
        return popupOf<MailWritePopupLayer>();
    }

    // One reference per entry. Objects not made by player(), such as the forwarded mail, have to
    // be added by hand.
    std::vector<CCObject*> owned;
};

TEST_F(MailWritePopupLayerTest, EachModeRefusesItsOwnFaultsInOrder)
{
    const int title = GameData::sharedGameData()->getMailTitleLengthMax();
    const int content = GameData::sharedGameData()->getMailContentLengthMax();
    // The limits are cast to size_t below: a negative one would turn into a huge length, and zero
    // would leave no text that fills the limit exactly.
    ASSERT_GT(title, 0);
    ASSERT_GT(content, 0);
    const std::string longTitle = safeFormat(getString("mail_title_length_too_long"), title);
    const std::string longBody = safeFormat(getString("mail_content_length_too_long"), content);
    const std::string invalid = getString("input_contain_invalid_char");
    const std::string noRecipient = getString("recipient_cannot_be_empty");
    const std::string noBody = getString("mail_content_cannot_be_empty");
    const std::string fullTitle(static_cast<size_t>(title), 'a');
    const std::string fullBody(static_cast<size_t>(content), 'b');
    Player* bea = player(8, "Bea");
    struct Case
    {
        int mode;
        Player* recipient;
        std::string subject;
        std::string body;
        // Empty when the input is accepted.
        std::string refusal;
    };
    // Each refused row has a single fault, so its message can be pinned to one cause. Mode 1
    // accepts a null recipient but wants a body; mode 2 wants a recipient but accepts a missing
    // body. Texts exactly at the limit pass and one character more is refused. The umlaut title is
    // one byte over the limit yet has just as many characters as allowed.
    const Case cases[] = {
        {0, nullptr, "Hi", "Text", noRecipient},
        {0, bea, "Hi", "", noBody},
        {0, bea, "", "Text", ""},
        {0, bea, "Hi \xF0\x9F\x98\x80", "Text", invalid},
        {0, bea, "Hi", "line\x01", invalid},
        {0, bea, fullTitle, fullBody, ""},
        {0, bea, fullTitle + "a", "Text", longTitle},
        {0, bea, "Hi", fullBody + "b", longBody},
        // Umlauts count as one character each.
        {0, bea, std::string(static_cast<size_t>(title), 'a').replace(0, 1, "\xC3\xA4"), "Text", ""},
        {1, nullptr, "Hi", "Text", ""},
        {1, nullptr, "Hi", "", noBody},
        {1, nullptr, fullTitle + "a", "Text", longTitle},
        {2, nullptr, "Hi", "", noRecipient},
        {2, bea, "", "", ""},
        {2, bea, "bad\x7f", "", invalid},
        {2, bea, fullTitle + "a", "", longTitle},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MailWritePopupLayer::problemOf(c.mode, c.recipient, c.subject.c_str(), c.body.c_str()),
                  c.refusal)
            << c.mode << " '" << c.subject << "' '" << c.body << "'";
    }
}

TEST_F(MailWritePopupLayerTest, AMailToAGivenPlayerIsSentAndTheComposerClosesOnSuccessOnly)
{
    MailWritePopupLayer* popup = open(0, player(8, "Bea"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(std::string(popup->getRecipientLabel()->getString()), "Bea");
    // With the recipient fixed by the caller there is nothing to pick, so the plus button and the
    // contact label stay hidden.
    EXPECT_FALSE(popup->getPlusMenu()->isVisible());
    EXPECT_FALSE(popup->getContactLabel()->isVisible());
    snapshot("mail_write");

    size_t before = sent();
    tapButton(popup, "send");
    EXPECT_EQ(toastText(), getString("mail_content_cannot_be_empty"));
    // The refusal comes before any request. The count is unchanged, so `before` still points at
    // the mail sent next.
    EXPECT_EQ(sent(), before);

    popup->getSubjectField()->setText("Tribute");
    // The body holds printf conversions on purpose: used as a format string anywhere on its way,
    // it would not arrive unchanged.
    popup->getBodyField()->setText("100% of it, %s %n.");
    tapButton(popup, "send");
    LoopbackServer::Frame mail = frameAfter(before);
    EXPECT_EQ(mail.payload,
              request(ProtocolSendMail::kCode, Wire().i64(8).str("Tribute").str("100% of it, %s %n.")));
    // After an error the composer must stay open with its text intact, so that the same mail can
    // be sent again.
    fail(mail, 20009);
    EXPECT_EQ(popupOf<MailWritePopupLayer>(), popup);
    EXPECT_EQ(std::string(popup->getBodyField()->getText()), "100% of it, %s %n.");

    // The failed mail was a frame too, so the count is taken anew for the second attempt.
    before = sent();
    tapButton(popup, "send");
    answer(frameAfter(before));
    EXPECT_EQ(toastText(), getString("send_success"));
    EXPECT_EQ(popupOf<MailWritePopupLayer>(), nullptr);
}

TEST_F(MailWritePopupLayerTest, TheSendButtonEndsAtTheInnerPanelsRightEndAndTheHintStartsAtItsLeftEnd)
{
    MailWritePopupLayer* popup = open(1, nullptr);
    ASSERT_NE(popup, nullptr);
    const float width = popup->getContentSize().width;
    // The inner panel's width as a share of the popup's. With a width of 1000 and an aspect scale
    // of 1 it is 630, which puts its ends 315 to either side of the centre.
    const float inner = 0.9f * 0.7f * popup->getAspectScale() * width;
    // Gives a node's left and right ends in world space, since the button and the hint may have
    // different parents and their own positions could not be compared.
    const auto worldLeftRight = [](CCNode* node) {
        const CCPoint left = node->convertToWorldSpace(CCPointZero);
        const CCPoint right = node->convertToWorldSpace(CCPoint(node->getContentSize().width, 0));
        return std::pair<float, float>(left.x, right.x);
    };
    const float centre = popup->convertToWorldSpace(CCPoint(width / 2, 0)).x;
    ButtonLabelTTF* send = buttonOf(popup, "send");
    ASSERT_NE(send, nullptr);
    EXPECT_NEAR(worldLeftRight(send->getMenuItem()).second, centre + inner / 2, 0.5f);
    MILabelTTF* hint = nullptr;
    for (MILabelTTF* label : nodesOf<MILabelTTF>(popup)) {
        if (std::string(label->getString()) == getString("send_mail_tip")) hint = label;
    }
    ASSERT_NE(hint, nullptr);
    EXPECT_NEAR(worldLeftRight(hint).first, centre - inner / 2, 0.5f);
    // The hint's box reaches the button and no further.
    EXPECT_NEAR(worldLeftRight(hint).second, worldLeftRight(send->getMenuItem()).first, 0.5f);
}

TEST_F(MailWritePopupLayerTest, AnAllianceMailGoesWithoutRecipient)
{
    MailWritePopupLayer* popup = open(1, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(std::string(popup->getRecipientLabel()->getString()), getString("all_alliance_member"));
    EXPECT_FALSE(popup->getPlusMenu()->isVisible());
    popup->getBodyField()->setText("Muster at dawn.");
    const size_t before = sent();
    tapButton(popup, "send");
    // An alliance mail names no player: the recipient field carries -1.
    EXPECT_EQ(frameAfter(before).payload,
              request(ProtocolSendMail::kCode, Wire().i64(-1).str("").str("Muster at dawn.")));
}

TEST_F(MailWritePopupLayerTest, APickedFriendBecomesTheRecipient)
{
    MailWritePopupLayer* popup = open(0, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getPlusMenu()->isVisible());
    size_t before = sent();
    // Taps the menu's first item, or the menu itself when it has no children.
    tapOn(popup->getPlusMenu()->getChildren() != nullptr
              ? static_cast<CCNode*>(popup->getPlusMenu()->getChildren()->objectAtIndex(0))
              : popup->getPlusMenu());
    LoopbackServer::Frame query = frameAfter(before);
    EXPECT_EQ(query.payload, request(ProtocolQueryContact::kCode, Wire().i32(1)));
    // The order of the reply sets the cells: Bea is cell 0, Cid is cell 1.
    answer(query, contacts({contact(8, "Bea"), contact(9, "Cid")}));
    auto* picker = popupOf<ContactPopupLayer>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isPickMode());
    EXPECT_FALSE(picker->getTabButton(ContactPopupLayer::kFriends)->isVisible());
    EXPECT_FALSE(picker->getTabButton(ContactPopupLayer::kBlocked)->isVisible());
    // The composer hides while the picker is up and has to come back after the pick.
    EXPECT_FALSE(popup->isVisible());
    snapshot("contact_pick");

    // Takes the second contact, so a picker that ignored the tapped row and returned the first
    // would show up as id 8 instead of 9.
    tapOn(picker->getTable()->cellAtIndex(1));
    settle();
    EXPECT_EQ(popupOf<ContactPopupLayer>(), nullptr);
    EXPECT_TRUE(popup->isVisible());
    ASSERT_NE(popup->getRecipient(), nullptr);
    EXPECT_EQ(popup->getRecipient()->getPlayerId(), 9);
    EXPECT_EQ(std::string(popup->getRecipientLabel()->getString()), "Cid");

    popup->getSubjectField()->setText("Hi");
    popup->getBodyField()->setText("Text");
    before = sent();
    tapButton(popup, "send");
    EXPECT_EQ(frameAfter(before).payload,
              request(ProtocolSendMail::kCode, Wire().i64(9).str("Hi").str("Text")));
}

TEST_F(MailWritePopupLayerTest, ResultsMeantForOtherScreensPassTheComposer)
{
    MailWritePopupLayer* popup = open(0, nullptr);
    ASSERT_NE(popup, nullptr);
    Player* cid = player(9, "Cid");
    // Results are handed straight to the main layer, as if a popup had closed. Both calls use the
    // same button tag, so only the screen tag tells them apart.
    MIMainLayer* layer = MIMainLayer::getCurrentMainLayer();
    // Another popup's box answered under the same button tag is not the composer's to take.
    EXPECT_FALSE(
        layer->handleMessageResult(MailWritePopupLayer::kPickButtonTag, ScreenTag::kUseItemPrompt, cid));
    EXPECT_EQ(popup->getRecipient(), nullptr);
    EXPECT_TRUE(
        layer->handleMessageResult(MailWritePopupLayer::kPickButtonTag, ScreenTag::kContactPicked, cid));
    // The composer holds the very object it was handed, not a copy.
    EXPECT_EQ(popup->getRecipient(), cid);
}

TEST_F(MailWritePopupLayerTest, AForwardSendsTheMailWithANoteAndIgnoresTheBody)
{
    MISocketBuffer* buffer = detail(31, "Bea", "Orders", "Hold the bridge.").buffer();
    Mail* mail = Mail::createByType(0);
    ASSERT_TRUE(mail->readDetail(buffer));
    // The mail has read its fields by now; its text is still drawn below, after the buffer is
    // gone.
    buffer->release();
    owned.push_back(mail);
    // open() passes on just a mode and a player, so a forward is created directly with the mail it
    // carries.
    auto* popup = MailWritePopupLayer::create(MailWritePopupLayer::kForward, nullptr, mail, 2);
    popup->show(0);
    settle();
    // A forward has no body field, so getBodyField() must not be dereferenced here. The original
    // text is shown in its place.
    EXPECT_EQ(popup->getBodyField(), nullptr);
    EXPECT_TRUE(shows(popup, "Hold the bridge."));
    snapshot("mail_forward");
    size_t before = sent();
    tapButton(popup, "send");
    EXPECT_EQ(toastText(), getString("recipient_cannot_be_empty"));
    EXPECT_EQ(sent(), before);
    // Stands in for the contact picker: the same tags its result would carry, without opening it.
    MIMainLayer::getCurrentMainLayer()->handleMessageResult(MailWritePopupLayer::kPickButtonTag,
                                                            ScreenTag::kContactPicked, player(8, "Bea"));
    tapButton(popup, "send");
    LoopbackServer::Frame forward = frameAfter(before);
    // The forwarded text is not sent again: the request refers to the mail by its id, 31, followed
    // by the recipient's id, 8.
    EXPECT_EQ(forward.payload, request(ProtocolForwardMail::kCode, Wire().i32(2).i64(31).i64(8).str("")));
    answer(forward);
    EXPECT_EQ(popupOf<MailWritePopupLayer>(), nullptr);
}

}  // namespace
