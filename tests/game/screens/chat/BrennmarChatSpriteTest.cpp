/*
 * Drives the chat strip with lines that are pushed, fetched by a query or handed over directly,
 * then reads back its text, its counter and the panels on the screen. Pushed and queried lines are
 * built as message bytes and decoded on the way to the label; calls to showChat and
 * handleNetworkResult skip that decoding. The sprite works from shared state, namely the player
 * with his blocked senders and latest lines, the current chat tab and the unread count, so tests
 * put that state in place before the message that depends on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CCString.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "game/screens/common/ThemeInPlace.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/main/HudTestSupport.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/account/ProtocolPlayerChangeNickname.h"
#include "protocol/chat/ProtocolQueryChat.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "screens/GameScreens.h"
#include "screens/chat/BrennmarChatBgSprite.h"
#include "screens/chat/BrennmarChatPanel.h"
#include "screens/chat/BrennmarChatSprite.h"
#include "screens/common/ScreenNames.h"
#include "support/ScreenSnapshot.h"

namespace {

// The body of this message is the channel as a 32-bit integer followed by the line, the layout
// pushChat builds.
constexpr int32_t kNotifyChat = 51000;

class BrennmarChatSpriteTest : public HudScreenTest
{
protected:
    void SetUp() override
    {
        HudScreenTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // sprite would be created on a half-made screen.
        if (HasFatalFailure()) return;
        putThemeInPlace(folders.resourceRoot());
        sprite = BrennmarChatSprite::create(CCRect(0.21f, 0.2f, 0.4f, 0.08f), screen);
    }

    // An absent label and an empty one both read as "", so a test that must tell them apart has to
    // look at the label itself.
    std::string stripText()
    {
        MILabelTTF* label = sprite->getStrip()->getLabel();
        return label != nullptr ? label->getString() : "";
    }

    // Reads the badge as a player sees it: hidden counts as 0. A visible badge without text gives
    // -1, so it cannot pass for a zero, and text that is no number makes std::stoi throw, which
    // fails the test.
    int counter()
    {
        CircleNumSprite* badge = sprite->getCounter();
        if (!badge->isVisible()) return 0;
        std::vector<std::string> texts = textsBelow(badge);
        return texts.empty() ? -1 : std::stoi(texts.front());
    }

    // Channel 0 is the kingdom's and channel 1 the alliance's.
    void pushChat(int32_t channel, const Wire& line) { push(kNotifyChat, Wire().i32(channel).add(line)); }

    // Counts direct children by their type, so a plain node that merely carries the panel's tag is
    // not counted.
    int panelsOnScreen()
    {
        int count = 0;
        CCArray* children = screen->getChildren();
        // The array can be null while a node has no children, so that is tested before count() is
        // called.
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (dynamic_cast<BrennmarChatPanel*>(children->objectAtIndex(i)) != nullptr) ++count;
        }
        return count;
    }

    // The fixture neither retains nor releases the sprite; the pointer is borrowed.
    BrennmarChatSprite* sprite = nullptr;
};

TEST_F(BrennmarChatSpriteTest, APushedLineShowsAndCountsWhileThePanelIsClosedAndTheSenderIsNotBlocked)
{
    EXPECT_EQ(stripText(), "");
    EXPECT_EQ(counter(), 0);
    pushChat(0, chatLine(5, "Ann", "hello"));
    EXPECT_EQ(stripText(), "Ann:hello");
    EXPECT_EQ(counter(), 1);
    // The line slides in from the right edge.
    for (int i = 0; i < 30; ++i) tick();
    writeScreenSnapshot("chat_strip");

    // A blocked sender neither shows nor counts.
    Player::sharedPlayer()->addBlocked(6);
    pushChat(0, chatLine(6, "Bob", "spam"));
    EXPECT_EQ(stripText(), "Ann:hello");
    EXPECT_EQ(counter(), 1);

    // While the panel is open nothing counts, but the strip follows.
    auto* panel = new CCNode();
    // A bare node with the panel's tag has to pass for an open panel, so the sprite must look for
    // the tag and not for the type.
    panel->setTag(BrennmarChatPanel::kTag);
    screen->addChild(panel);
    // new left one reference and addChild took another; this release leaves the screen as the
    // owner.
    panel->release();
    // This line comes on the other channel and still replaces the shown one at once.
    pushChat(1, chatLine(5, "Ann", "again"));
    EXPECT_EQ(stripText(), "Ann:again");
    EXPECT_EQ(counter(), 1);
}

TEST_F(BrennmarChatSpriteTest, APushCutShortLeavesTheStripAndTheCounterAlone)
{
    pushChat(0, chatLine(5, "Ann", "hello"));
    ASSERT_EQ(counter(), 1);
    // The sender's id, then nothing more.
    push(kNotifyChat, Wire().i32(0).i64(6));
    EXPECT_EQ(stripText(), "Ann:hello");
    EXPECT_EQ(counter(), 1);
    // The kept chat is checked as well as the label, since a half-read sender with id 6 could
    // replace Ann there without changing the text.
    EXPECT_EQ(sprite->getKeptChat()->getSender()->getName()->getCString(), std::string("Ann"));
}

TEST_F(BrennmarChatSpriteTest, AnyLineShowsAndCountsWhateverBytesItCarries)
{
    pushChat(0, chatLine(5, "Ann", "fine"));
    ASSERT_EQ(counter(), 1);
    struct Case
    {
        std::string name;
        std::string text;
    };
    // A hex escape runs on while hex digits follow, so the character after it matters: the h in
    // "\x07here" ends the escape, where an a to f would be swallowed. The text with %n would write
    // to memory if it were ever used as a printf format.
    const Case cases[] = {
        {"Eve", "emoji \xF0\x9F\x98\x80"},
        {"Eve", std::string(600, 'x')},
        {"Eve", "bell\x07here"},
        {"E\x1bve", "name with escape"},
        {"Eve", "%s%s%n%d"},
        {"Eve", "cut \xC3"},
        {"Eve", "bad \xC3\x28 pair"},
        {"Eve", "overlong \xC0\xAF"},
        {"Eve", "surrogate \xED\xA0\x80"},
        {"Ev\xFF", "bad name"},
    };
    // Starts at 1 for the line already pushed; the ten cases bring it to 11.
    int count = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        pushChat(0, chatLine(9, c.name, c.text));
        ++count;
        // The bytes must come back unchanged, including the malformed UTF-8.
        EXPECT_EQ(stripText(), c.name + ":" + c.text);
        EXPECT_EQ(counter(), count);
    }
}

TEST_F(BrennmarChatSpriteTest, TheButtonAsksForTheCurrentTabAndTheReplyOpensThePanelOnce)
{
    // Both lines arrive on channel 0 while the tab is 1, so the 1 in the request below can come
    // from the tab but not from the lines.
    ChatChannelCache::sharedChatChannelCache()->setCurrentTab(1);
    pushChat(0, chatLine(5, "Ann", "one"));
    pushChat(0, chatLine(5, "Ann", "two"));
    ASSERT_EQ(counter(), 2);
    // The reply is scripted before the tap, so it is ready when the request goes out.
    script(40103, Wire().i32(0).i32(2).i32(1).add(chatLine(8, "Cid", "latest")));
    const size_t before = server.frames().size();
    // The chat button sits left of the strip, in the sprite's left end.
    const CCPoint left = sprite->convertToWorldSpace(CCPoint(2, sprite->getContentSize().height / 2));
    // World coordinates grow upwards and the tap's y grows downwards, hence the subtraction from
    // the height.
    tap(left.x + 1, kHeight - left.y);
    ASSERT_TRUE(roundTrip(before));
    EXPECT_EQ(lastRequest(40103), Wire().i32(1).bytes());
    EXPECT_EQ(panelsOnScreen(), 1);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(Chat::getUnreadCount(), 0);
    EXPECT_EQ(stripText(), "Cid:latest");

    // The panel's own tab query updates the strip but opens nothing more.
    script(40103, Wire().i32(0).i32(2).i32(1).add(chatLine(8, "Cid", "newer")));
    const size_t sent = server.frames().size();
    // This query has the same code as the button's but does not come from the button, so the
    // sprite must tell the two replies apart or a second panel would open.
    MI::sharedMI()->sendProtocol(new ProtocolQueryChat(0, 1), false);
    ASSERT_TRUE(roundTrip(sent));
    EXPECT_EQ(panelsOnScreen(), 1);
    EXPECT_EQ(stripText(), "Cid:newer");
}

TEST_F(BrennmarChatSpriteTest, TheStripAlternatesBetweenTheTwoChannels)
{
    sprite->showChat(makeChat(5, "Ann", "kingdom"), 0);
    EXPECT_EQ(stripText(), "Ann:kingdom");
    // With no alliance line yet, the kingdom text is followed by itself.
    EXPECT_TRUE(sprite->getStrip()->isKingdomNext());
    const ccColor3B white = sprite->getStrip()->getLabel()->getColor();
    // Blue is enough to tell the colours apart: 255 in white, 17 in the alliance's gold.
    EXPECT_EQ(white.b, 255);
    sprite->showChat(makeChat(6, "Bob", "alliance"), 1);
    EXPECT_EQ(stripText(), "Bob:alliance");
    const ccColor3B gold = sprite->getStrip()->getLabel()->getColor();
    EXPECT_EQ(gold.r, 255);
    EXPECT_EQ(gold.g, 204);
    EXPECT_EQ(gold.b, 17);
    // One pass of the alliance text, then the kingdom text again, then the alliance one.
    std::vector<std::string> shown{stripText()};
    // At most 1800 steps of 0.05 s, or 90 simulated seconds, so a strip that never alternates
    // fails instead of hanging.
    for (int frame = 0; frame < 60 * 30 && shown.size() < 3; ++frame) {
        tick(0.05);
        if (stripText() != shown.back()) shown.push_back(stripText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Bob:alliance", "Ann:kingdom", "Bob:alliance"}));
}

TEST_F(BrennmarChatSpriteTest, APassLastsLongerTheLongerTheLine)
{
    for (const std::string& text : {std::string("hi"), std::string(200, 'w')}) {
        SCOPED_TRACE(text.size());
        sprite->showChat(makeChat(5, "Ann", text), 0);
        MILabelTTF* label = sprite->getStrip()->getLabel();
        ASSERT_NE(label, nullptr);
        // Held so that the next pass's label cannot take its address.
        label->retain();
        const float w = sprite->getStrip()->getContentSize().width;
        // The bounding box includes the label's scale. With a label of 100 points on a strip of
        // 200, a pass takes 0.3 + 1.0 + 3.0 = 4.3 s.
        const float l = label->boundingBox().size.width;
        // In, a second's pause, then out at a hundredth of a second per point of line and strip.
        const double expected = 0.3 + 1.0 + (l + w) * 0.01;
        double elapsed = 0;
        // A new label marks the end of the pass; the extra 5 s end the loop if none comes.
        while (sprite->getStrip()->getLabel() == label && elapsed < expected + 5) {
            tick(0.02);
            elapsed += 0.02;
        }
        label->release();
        EXPECT_NEAR(elapsed, expected, 0.1);
    }
}

TEST_F(BrennmarChatSpriteTest, BlockingTheKeptSenderClearsTheLineAndRenamingUpdatesOwnLines)
{
    Player::sharedPlayer()->setName(CCString::create("Me"));
    // The line counts as the player's own because its sender has the player's id.
    sprite->showChat(makeChat(kPlayerId, "Me", "mine"), 0);
    // The rename count, then the gold it cost.
    script(40009, Wire().i32(1).i32(800000).i32(100));
    const size_t before = server.frames().size();
    MI::sharedMI()->sendProtocol(
        new ProtocolPlayerChangeNickname(Player::sharedPlayer(), CCString::create("Neo")), false);
    ASSERT_TRUE(roundTrip(before));
    EXPECT_EQ(stripText(), "Neo:mine");

    // Another player's line keeps its name.
    sprite->showChat(makeChat(5, "Ann", "hers"), 0);
    const size_t again = server.frames().size();
    MI::sharedMI()->sendProtocol(
        new ProtocolPlayerChangeNickname(Player::sharedPlayer(), CCString::create("Zed")), false);
    ASSERT_TRUE(roundTrip(again));
    EXPECT_EQ(stripText(), "Ann:hers");

    script(40151);
    // Borrowed from the kept chat, which the reply drops, so it must not be used after the round
    // trip.
    Player* ann = sprite->getKeptChat()->getSender();
    const size_t block = server.frames().size();
    MI::sharedMI()->sendProtocol(new ProtocolAddContact(ann, 0), false);
    ASSERT_TRUE(roundTrip(block));
    EXPECT_EQ(stripText(), "");
    EXPECT_EQ(sprite->getKeptChat(), nullptr);
}

TEST_F(BrennmarChatSpriteTest, ARelogShowsThePlayersLatestLinesAgain)
{
    Player::sharedPlayer()->setLatestChatChannel0(makeChat(5, "Ann", "k"));
    Player::sharedPlayer()->setLatestChatChannel1(makeChat(6, "Bob", "a"));
    // The plain login has to run first: it must leave the strip empty, and after the relogin the
    // strip is no longer empty.
    for (bool relogin : {false, true}) {
        auto* login = new ProtocolLogin(nullptr, false, relogin);
        login->setResult(0);
        // The sprite returns false even when it acts on the reply.
        EXPECT_FALSE(sprite->handleNetworkResult(login));
        login->release();
        // After a relogin the alliance line is on show and the kingdom line waits its turn.
        EXPECT_EQ(stripText(), relogin ? "Bob:a" : "") << relogin;
    }
    ASSERT_NE(sprite->getStrip()->getKingdomText(), nullptr);
    EXPECT_STREQ(sprite->getStrip()->getKingdomText()->getCString(), "Ann:k");
}

TEST_F(BrennmarChatSpriteTest, TheSeamMakesAStripInTheCallersPlaceThatShowsThePlayersLatestLines)
{
    Player::sharedPlayer()->setLatestChatChannel0(makeChat(5, "Ann", "k"));
    Player::sharedPlayer()->setLatestChatChannel1(makeChat(6, "Bob", "a"));
    // createPiece finds its maker by name, so the screens are registered first.
    registerWatchedGameScreens();
    const CCRect place(0.21f, 0.3f, 0.4f, 0.08f);
    auto* made = dynamic_cast<BrennmarChatSprite*>(
        ScreenSeams::createPiece(ScreenNames::kBrennmarChatSprite, {place, screen, -2}));
    ASSERT_NE(made, nullptr);
    expectPieceInPlace(made, screen, place);
    EXPECT_EQ(made->getTag(), 700000);
    ASSERT_NE(made->getStrip(), nullptr);
    // A newly made strip begins with the kingdom line, the reverse of what a relogin shows.
    EXPECT_EQ(made->getStrip()->getLabel()->getString(), std::string("Ann:k"));
    ASSERT_NE(made->getStrip()->getAllianceText(), nullptr);
    EXPECT_STREQ(made->getStrip()->getAllianceText()->getCString(), "Bob:a");
}

}  // namespace
