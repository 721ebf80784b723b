/*
 * Mails of several types are opened in the detail popup while a loopback server plays the other
 * end, and the tests check which request a button sends and what each reply does to the screen.
 * mail() decodes a mail from its wire record and open() shows it. A test notes sent() before a
 * tap, so that frameAfter() returns the frame caused by that tap, and then plays the server with
 * answer() or fail(). The reward and alliance popups are replaced by stubs that write to the log,
 * which lets a test see that they were asked for.
 */
#include <gtest/gtest.h>

#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/RewardSprite.h"
#include "game/data/DataTestSupport.h"
#include "game/screens/social/MailScreenTestSupport.h"
#include "model/mail/Mail.h"
#include "model/mail/MailReward.h"
#include "protocol/alliance/ProtocolAllianceJoin.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/mail/ProtocolClaimMailReward.h"
#include "protocol/mail/ProtocolSaveMail.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/MailDetailPopupLayer.h"
#include "screens/social/MailWritePopupLayer.h"

using namespace MailRecords;
using Action = MailDetailPopupLayer::Action;

namespace {

class MailDetailPopupLayerTest : public MailScreenTest
{
protected:
    void SetUp() override
    {
        MailScreenTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be checked here before going on with a half-prepared fixture.
        if (HasFatalFailure()) return;
        // The stub records how many rewards it was handed, with a null array counted as 0, so the
        // claim test can compare one log line instead of searching a real popup.
        ScreenSeams::setRewardPopup([this](CCArray* rewards, const char*, int, MIPopupLayer*) {
            log.push_back("reward popup " + std::to_string(rewards != nullptr ? rewards->count() : 0));
        });
        // Returning null means that no alliance popup is made; the log line is the only trace of
        // the request.
        ScreenSeams::setPopup(ScreenNames::kAlliancePopupLayer, [this](int32_t, CCObject*) -> MIPopupLayer* {
            log.push_back("alliance popup");
            return nullptr;
        });
    }
    void TearDown() override
    {
        for (CCObject* object : owned) object->release();
        MailScreenTest::TearDown();
    }

    // A mail of the type decoded from its detail record and the type's body.
    Mail* mail(int32_t type, const std::string& senderName, const std::string& title,
               const std::string& content, const Wire& body = Wire())
    {
        // The common detail record comes first and the type's own body follows it in the same
        // buffer. The id 51 given here is the one that the claim and save requests must carry.
        Mail* made = Mail::createByType(type);
        MISocketBuffer* buffer = Wire().add(detail(51, senderName, title, content)).add(body).buffer();
        EXPECT_TRUE(made->readDetail(buffer));
        buffer->release();
        owned.push_back(made);
        return made;
    }
    // A claimed flag, the number of rewards, then the rewards themselves. The 2 has to match the
    // count of resource records appended after it.
    static Wire rewards(bool claimed)
    {
        return Wire().i32(claimed ? 1 : 0).i32(2).add(resource(800001, 500)).add(resource(800002, 70));
    }

    MailDetailPopupLayer* open(Mail* shown, int box = 0)
    {
        MailDetailPopupLayer* popup = MailDetailPopupLayer::create(shown, box);
        popup->show(0);
        settle();
        return popup;
    }
    // The request the action button sends, or -1 without a button.
    int32_t actionRequest(MailDetailPopupLayer* popup)
    {
        // A mail without an action has no button at all, and -1 lets the case table express that
        // in the same column as the request codes.
        if (popup->getActionButton() == nullptr) return -1;
        // The count must be taken before the tap, since frameAfter() uses it to tell the new frame
        // from those sent earlier.
        const size_t before = sent();
        tapOn(popup->getActionButton()->getMenuItem());
        tick();
        const LoopbackServer::Frame sentFrame = frameAfter(before);
        // Refused, so that nothing follows from it.
        fail(sentFrame, 20009);
        return sentFrame.code;
    }

    std::vector<CCObject*> owned;
};

// Reward mails of types 1 and 45 offer claiming until they are claimed, and type 5 offers joining.
// For the other types here the sender decides: with a name the action is blocking, without one
// there is none. The unknown type 999 follows the same rule.
TEST_F(MailDetailPopupLayerTest, TheActionFollowsTheMailsTypeAndState)
{
    struct Case
    {
        int32_t type;
        std::string sender;
        bool claimed;
        Action action;
        int32_t code;
    };
    const Case cases[] = {
        {1, "", false, Action::kClaim, ProtocolClaimMailReward::kCode},
        {45, "", false, Action::kClaim, ProtocolClaimMailReward::kCode},
        {1, "", true, Action::kNone, -1},
        {5, "Bea", false, Action::kJoinAlliance, ProtocolAllianceJoin::kCode},
        {3, "Bea", false, Action::kBlockSender, ProtocolAddContact::kCode},
        {0, "Bea", false, Action::kBlockSender, ProtocolAddContact::kCode},
        {3, "", false, Action::kNone, -1},
        {7, "", false, Action::kNone, -1},
        {999, "Bea", false, Action::kBlockSender, ProtocolAddContact::kCode},
        {999, "", false, Action::kNone, -1},
    };
    for (const Case& c : cases) {
        // The title "12" matters to the invitation, which reads its alliance from it. Only types 1
        // and 45 get a reward body; the rest are decoded from the detail record alone.
        Mail* shown =
            mail(c.type, c.sender, "12", "", c.type == 1 || c.type == 45 ? rewards(c.claimed) : Wire());
        EXPECT_EQ(MailDetailPopupLayer::actionOf(shown), c.action) << c.type;
        MailDetailPopupLayer* popup = open(shown);
        EXPECT_EQ(actionRequest(popup), c.code) << c.type;
        // Each popup is closed before the next case opens its own, so the cases do not pile up on
        // the screen.
        popup->onCloseButtonClicked();
        settle();
    }
}

// Blocking and claiming get the same label, so a popup that compared button texts could send the
// wrong request. The request must still be the one for blocking.
TEST_F(MailDetailPopupLayerTest, TheActionIsNotChosenByItsTranslatedText)
{
    // A translation that gives blocking and claiming the same word.
    std::string table = SampleBundle::sampleFile("stringsRes.xml");
    const std::string blockLine = "<string name=\"block_contact\">Block</string>";
    const size_t at = table.find(blockLine);
    // If the line is not found the position is npos, and replace() would throw; the assertion
    // stops the test with a plain failure instead.
    ASSERT_NE(at, std::string::npos);
    table.replace(at, blockLine.size(),
                  std::string("<string name=\"block_contact\">") + getString("claim") + "</string>");
    data->bundle.download("stringsRes.xml", table);
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    // Confirms the premise: if the two texts still differed, the check below would prove nothing.
    ASSERT_STREQ(getString("block_contact"), getString("claim"));

    EXPECT_EQ(actionRequest(open(mail(3, "Bea", "", "Go away"))), ProtocolAddContact::kCode);
}

TEST_F(MailDetailPopupLayerTest, RepliesAreAnsweredAsTheirCodesSay)
{
    Mail* reward = mail(1, "", "", "", rewards(false));
    MailDetailPopupLayer* popup = open(reward, 1);
    // Counting visible sprites rather than found ones keeps hidden reward sprites in the tree from
    // being taken for shown rewards.
    int shownRewards = 0;
    for (RewardSprite* sprite : nodesOf<RewardSprite>(popup)) shownRewards += sprite->isVisible() ? 1 : 0;
    EXPECT_EQ(shownRewards, 2);
    snapshot("mail_detail_reward");
    size_t before = sent();
    tapOn(popup->getActionButton()->getMenuItem());
    LoopbackServer::Frame claim = frameAfter(before);
    // The claim names the mail by its id alone, while the save request further down also carries
    // the box, which is 1 because open() was given 1.
    EXPECT_EQ(claim.payload, request(ProtocolClaimMailReward::kCode, Wire().i64(51)));
    answer(claim, Wire().i32(0));
    EXPECT_EQ(log.back(), "reward popup 2");
    // The button stays; the server refuses the second claim.
    before = sent();
    tapOn(popup->getActionButton()->getMenuItem());
    // An error code has meaning only together with its request: 20019 says "already claimed" here
    // and "already in an alliance" when it answers a join.
    fail(frameAfter(before), 20019);
    EXPECT_EQ(toastText(), getString("already_claim"));

    before = sent();
    tapButton(popup, "saved");
    LoopbackServer::Frame save = frameAfter(before);
    EXPECT_EQ(save.payload, request(ProtocolSaveMail::kCode, Wire().i32(1).i64(51)));
    fail(save, 20011);
    // The text for a full saved box is a format string, filled with the limit from the game data.
    EXPECT_EQ(toastText(),
              safeFormat(getString("too_much_saved_mails"), GameData::sharedGameData()->getMailSavedMax()));
    before = sent();
    tapButton(popup, "saved");
    answer(frameAfter(before));
    EXPECT_EQ(toastText(), getString("save_success"));
    // A system mail has nobody to reply to.
    before = sent();
    tapButton(popup, "reply");
    settle();
    // The reply button is there but must not open the writing popup when the mail has no sender;
    // the mail itself stays open.
    EXPECT_EQ(popupOf<MailWritePopupLayer>(), nullptr);
    EXPECT_TRUE(popup->isVisible());
}

// The title is parsed as the alliance id, so "12" asks for alliance 12 and a title that is not a
// number asks for -1. The request goes out in either case and the toast depends on the server's
// answer.
TEST_F(MailDetailPopupLayerTest, AnInvitationJoinsTheAllianceItsTitleNames)
{
    struct Case
    {
        std::string title;
        int64_t alliance;
        int32_t error;
        const char* toast;
    };
    const Case cases[] = {
        {"12", 12, 0, "wait_for_accept"},
        {"not a number", -1, 20019, "already_join_alliance"},
        {"7", 7, 20013, "alliance_not_meet_requirement"},
        {"7", 7, 20014, "alliance_is_full"},
    };
    for (const Case& c : cases) {
        MailDetailPopupLayer* popup = open(mail(5, "Bea", c.title, "Wolves"));
        const size_t before = sent();
        tapOn(popup->getActionButton()->getMenuItem());
        LoopbackServer::Frame join = frameAfter(before);
        EXPECT_EQ(join.payload, request(ProtocolAllianceJoin::kCode, Wire().i64(c.alliance))) << c.title;
        // An error of 0 in the table marks the case in which the server accepts the request.
        if (c.error == 0) {
            // Accepted later: the reply names no alliance.
            answer(join, Wire().i32(0));
        } else {
            fail(join, c.error);
        }
        EXPECT_EQ(toastText(), getString(c.toast)) << c.title;
        popup->onCloseButtonClicked();
        settle();
    }
}

// A body may contain percent signs that look like format specifiers and must appear unchanged, so
// it cannot be used as a format string on its way to the label. The second letter is 400 times 28
// characters, 11200 in all, and must be shown uncut.
TEST_F(MailDetailPopupLayerTest, BodiesAreShownAsWrittenWhateverTheirSize)
{
    MailDetailPopupLayer* popup = open(mail(0, "Bea", "Plans", "100% sure: %s %n %d"));
    EXPECT_TRUE(shows(popup, "100% sure: %s %n %d"));
    snapshot("mail_detail_letter");
    popup->onCloseButtonClicked();
    settle();
    std::string huge;
    for (int i = 0; i < 400; ++i) huge += "Line of a very long letter. ";
    popup = open(mail(0, "Bea", "", huge));
    EXPECT_TRUE(shows(popup, huge));
    popup->onCloseButtonClicked();
    settle();
    popup = open(mail(0, "", "", ""));
    // An empty sender name is replaced by the word for the system.
    EXPECT_TRUE(shows(popup, getString("system")));
}

TEST_F(MailDetailPopupLayerTest, BlockingTheSenderClosesTheMailAndMarksHimBlocked)
{
    MailDetailPopupLayer* popup = open(mail(3, "Bea", "", "Surrender."));
    const size_t before = sent();
    tapOn(popup->getActionButton()->getMenuItem());
    LoopbackServer::Frame block = frameAfter(before);
    // 77 is the sender's id, and the same number is looked up in the player's block list after the
    // reply.
    EXPECT_EQ(block.payload, request(ProtocolAddContact::kCode, Wire().i64(77).i32(0)));
    answer(block);
    EXPECT_EQ(popupOf<MailDetailPopupLayer>(), nullptr);
    EXPECT_TRUE(Player::sharedPlayer()->isBlocked(77));
}


// The size is expected to be the same for each reward, whatever shape its own picture has. In a
// popup 1000 points high, the height would be 0.4 * 0.357696 * 1000, about 143 points.
TEST_F(MailDetailPopupLayerTest, RewardIconsOfAnyKindTakeTheBoxOfAQualityFrame)
{
    MailDetailPopupLayer* popup = open(mail(1, "", "", "Spoils", rewards(false)));
    const std::vector<RewardSprite*> pictures = nodesOf<RewardSprite>(popup);
    ASSERT_EQ(pictures.size(), 2u);
    // The body is 0.357696 of the popup high at first; a reward is 0.4 of that high and as wide as a
    // quality frame of that height.
    const float height = 0.4f * 0.357696f * popup->getContentSize().height;
    // textureForKey() only looks in the cache and does not load, so the frame must already have
    // been loaded by the time the popup is open.
    CCTexture2D* frame = CCTextureCache::sharedTextureCache()->textureForKey("frame_quality_0.png");
    ASSERT_NE(frame, nullptr);
    const float width = height * frame->getContentSize().width / frame->getContentSize().height;
    for (RewardSprite* picture : pictures) {
        EXPECT_NEAR(picture->getContentSize().height, height, 0.5f);
        EXPECT_NEAR(picture->getContentSize().width, width, 0.5f);
    }
}

}  // namespace
