/*
 * Runs the chat panel on a real screen against a loopback server. A test scripts the answer to a
 * request code, opens the panel with ready-made lines, acts by tap or direct call, and waits with
 * roundTrip until the answer has come back before it looks at anything. Pushed lines come in
 * without a request. Results are read from what is displayed, such as the line items, the lit tab
 * and the toast, and in places compared with the shared ChatChannelCache or Player. Scripting has
 * to come before the action, and the frame count has to be taken before it too, since roundTrip
 * works from that count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "core/textures/CCTextureCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIRadioGroup.h"
#include "framework/ui/MIRadioGroupItem.h"
#include "framework/ui/MIScrollView.h"
#include "game/screens/PiecePlace.h"
#include "game/screens/common/ThemeInPlace.h"
#include "game/screens/main/HudTestSupport.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "scene/CCSprite.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/GameScreens.h"
#include "screens/chat/BrennmarChatPanel.h"
#include "screens/chat/ChatContainer.h"
#include "screens/chat/ChatContainerItem.h"
#include "screens/chat/ChatOptionLayer.h"
#include "screens/chat/SelectLanguageLayer.h"
#include "screens/chat/SelectLanguageTableView.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/social/PlayerSprite.h"
#include "support/Patience.h"
#include "support/ScreenSnapshot.h"

namespace {

// Request codes, used both to script the server's answer and to fetch the last request of that
// kind.
constexpr int32_t kSendChat = 40101;
constexpr int32_t kSelectChannel = 40102;
constexpr int32_t kQueryChat = 40103;

// Counts pieces, not bytes: the two-byte piece for an accented e repeated 120 times is 120
// characters but 240 bytes, which is what the length test relies on.
std::string repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

class BrennmarChatPanelTest : public HudScreenTest
{
protected:
    void SetUp() override
    {
        HudScreenTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the theme would be set up on folders that may not exist.
        if (HasFatalFailure()) return;
        putThemeInPlace(folders.resourceRoot());
        registerWatchedGameScreens();
    }

    // Shows a panel with the lines given and waits until it has settled, so that a following tap
    // finds it in place. The last argument makes the language list open by itself; it is off by
    // default to keep that list from covering the panel.
    BrennmarChatPanel* open(CCArray* chats, int32_t channelId = 1, bool choiceNeeded = false)
    {
        panel = BrennmarChatPanel::create(chats, channelId, choiceNeeded);
        screen->showPopup(panel);
        untilLookedOver();
        return panel;
    }

    // Keeps the order of the vector, which is also the order on the panel: the first line is the
    // oldest and stands at the top.
    static CCArray* chats(const std::vector<Chat*>& lines)
    {
        CCArray* list = CCArray::create();
        for (Chat* chat : lines) list->addObject(chat);
        return list;
    }

    // Looks at direct children alone, not deeper, and skips hidden buttons, so a match is one the
    // player could see and press. The first match wins; a parent without children gives null.
    ButtonLabelTTF* buttonWithText(CCNode* parent, const std::string& text)
    {
        CCArray* children = parent->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* button = dynamic_cast<ButtonLabelTTF*>(children->objectAtIndex(i));
            if (button != nullptr && button->isVisible() && button->getLabel()->getString() == text)
                return button;
        }
        return nullptr;
    }

    // Long enough for a refused text to have gone out had it been sent; a sent one is waited for
    // much longer, since a loaded machine can take that long to pass it on.
    static constexpr std::chrono::milliseconds kNothingSent{300};

    // Types the text and presses the send button; true when a line went to the server.
    bool sendText(const std::string& text, std::chrono::milliseconds wait = kPatience)
    {
        panel->getEditBox()->setText(text.c_str());
        // Taken before the tap, so that the wait is for a frame this tap caused: with 3 frames so
        // far it waits for a fourth.
        const size_t before = server.frames().size();
        ButtonLabelTTF* send = buttonWithText(panel, text_("send"));
        EXPECT_NE(send, nullptr);
        if (send == nullptr) return false;
        tapOn(send);
        // Running out of time is a normal outcome here and means that the panel kept the text
        // back. Tests that expect this pass the short wait.
        if (!server.waitForFrames(before + 1, wait)) return false;
        // The line has gone out; this sees its answer through as well, so toast and edit box are
        // in their final state when the caller looks.
        return roundTrip(before);
    }

    // Reads the line items on display rather than the cached chats, so a line that was stored but
    // not drawn would be missed here. A chat without text counts as an empty string.
    std::vector<std::string> shownTexts()
    {
        std::vector<std::string> texts;
        CCArray* lines = panel->getChatContainer()->getLines();
        for (unsigned int i = 0; i < lines->count(); ++i) {
            CCString* text = static_cast<ChatContainerItem*>(lines->objectAtIndex(i))->getChat()->getText();
            texts.emplace_back(text != nullptr ? text->getCString() : "");
        }
        return texts;
    }

    // Tells the tab by its lit picture, as the player does, and not by the cache, so tests can
    // check that the two agree. It gives -1 when no tab is lit.
    int currentRadioTab()
    {
        CCArray* items = panel->getTabGroup()->getItems();
        for (unsigned int i = 0; i < items->count(); ++i) {
            if (static_cast<MIRadioGroupItem*>(items->objectAtIndex(i))->getOnNode()->isVisible())
                return static_cast<int>(i);
        }
        return -1;
    }

    static std::string text_(const char* key) { return getString(key); }

    BrennmarChatPanel* panel = nullptr;
};

TEST_F(BrennmarChatPanelTest, SendingChecksTheTextInOrderAndSendsItFiltered)
{
    open(chats({makeChat(5, "Ann", "hi")}));
    script(kSendChat);
    // The limit of 120 is filled into the text, so the toast is compared with the number in it.
    const std::string tooLong = safeFormat(getString("chat_content_too_long"), 120);
    struct Case
    {
        std::string text;
        std::string toast;  // empty: sent
    };
    // The first check that fails speaks: a control character beats the length, the length the
    // cooldown.
    const std::vector<Case> refused = {
        {"", text_("chat_content_cannot_be_empty")},
        {"tab\there", text_("input_contain_invalid_char")},
        {"smile \xF0\x9F\x98\x80", text_("input_contain_invalid_char")},
        {repeat("x", 130) + "\x01", text_("input_contain_invalid_char")},
        {repeat("\xC3\xA9", 121), tooLong},
    };
    // The fourth text breaks two rules, 131 characters and a control character, and the control
    // character is the one reported. None of these refusals starts the cooldown, or the send right
    // after the loop would fail.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(sendText(c.text, kNothingSent));
        EXPECT_EQ(toastText(), c.toast);
        // The refused text stays for the player to mend.
        EXPECT_EQ(std::string(panel->getEditBox()->getText()), c.text);
    }

    // Exactly the longest line goes, counted in characters, not bytes.
    ASSERT_TRUE(sendText(repeat("\xC3\xA9", 120)));
    // The 0 ahead of the text agrees with the tab that is open, the first one.
    EXPECT_EQ(lastRequest(kSendChat), Wire().i32(0).str(repeat("\xC3\xA9", 120)).bytes());
    // The box is cleared by a send that succeeds, unlike the refused texts above.
    EXPECT_EQ(std::string(panel->getEditBox()->getText()), "");

    // Within the cooldown nothing goes; a too long text still says so first.
    EXPECT_FALSE(sendText(repeat("y", 121), kNothingSent));
    EXPECT_EQ(toastText(), tooLong);
    EXPECT_FALSE(sendText("again", kNothingSent));
    EXPECT_EQ(toastText(), text_("chat_is_not_cooldown"));
    // Counted from the send that succeeded, to the millisecond.
    const int64_t sinceLast = currentTimeMillis() - Player::sharedPlayer()->getLastChatTime();
    // Moves the clock to one millisecond short of the five seconds. If 40 ms have passed since the
    // send, it advances 4959 ms, which makes 4999, still too early. The 2 ms added after the
    // refusal make 5001, and the line may go.
    advance((5000 - sinceLast - 1) / 1000.0);
    EXPECT_FALSE(sendText("again", kNothingSent));
    EXPECT_EQ(toastText(), text_("chat_is_not_cooldown"));
    advance(0.002);
    // A banned word is masked in what is sent.
    ASSERT_TRUE(sendText("you cheat"));
    // The mask is as long as the word: five letters, five stars. The rest of the line is
    // unchanged.
    EXPECT_EQ(lastRequest(kSendChat), Wire().i32(0).str("you *****").bytes());
}

TEST_F(BrennmarChatPanelTest, ASendRefusedForTheStrongholdNamesTheLevel)
{
    open(chats({}));
    // The refusal brings the level needed, 6, in its body, and the toast is built from that
    // number.
    script(kSendChat, Wire().i32(6), 20025);
    ASSERT_TRUE(sendText("hello"));
    EXPECT_EQ(toastText(), safeFormat(getString("no_enough_stronghold_level"), 6));
    // The text did reach the server here, but as it was refused there, it stays in the box just as
    // after a check on the client.
    EXPECT_EQ(std::string(panel->getEditBox()->getText()), "hello");
}

TEST_F(BrennmarChatPanelTest, TabsSwitchOnlyWhenTheQuerySucceeds)
{
    open(chats({makeChat(5, "Ann", "kingdom line")}));
    ASSERT_EQ(currentRadioTab(), 0);
    // The current tab asks for nothing.
    size_t before = server.frames().size();
    panel->onKingdomTabClicked();
    // Gives a request that should not exist a chance to go out before the frames are counted
    // again.
    pumpOnce();
    EXPECT_EQ(server.frames().size(), before);

    // The refused switch comes first, because afterwards cache, lit tab and lines must all still
    // be those of the kingdom tab. A panel that switched on the tap, ahead of the answer, would
    // fail here.
    script(kQueryChat, Wire(), 20009);
    ButtonLabelTTF* allianceTab = buttonWithText(panel, text_("alliance"));
    ASSERT_NE(allianceTab, nullptr);
    tapOn(allianceTab);
    ASSERT_TRUE(roundTrip(before));
    EXPECT_EQ(lastRequest(kQueryChat), Wire().i32(1).bytes());
    EXPECT_EQ(toastText(), text_("please_join_alliance_first"));
    EXPECT_EQ(ChatChannelCache::sharedChatChannelCache()->getCurrentTab(), 0);
    EXPECT_EQ(currentRadioTab(), 0);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"kingdom line"});

    // The 1 before the chat line is the number of lines that follow.
    script(kQueryChat, Wire().i32(0).i32(0).i32(1).add(chatLine(6, "Bob", "alliance line")));
    // Counted anew, since the refused query has added a frame; with the old count the wait could
    // be met by that earlier one.
    before = server.frames().size();
    tapOn(allianceTab);
    ASSERT_TRUE(roundTrip(before));
    EXPECT_EQ(ChatChannelCache::sharedChatChannelCache()->getCurrentTab(), 1);
    EXPECT_EQ(currentRadioTab(), 1);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"alliance line"});
    // Without a language channel the button hides.
    EXPECT_FALSE(panel->getLanguageButton()->isVisible());
}

TEST_F(BrennmarChatPanelTest, PushesOfTheShownTabAppendAndAThirteenthDropsTheOldest)
{
    std::vector<Chat*> lines;
    // Twelve lines fill the list exactly, so the next push has to drop one.
    for (int i = 1; i <= 12; ++i) lines.push_back(makeChat(5, "Ann", "line " + std::to_string(i)));
    open(chats(lines));
    ASSERT_EQ(shownTexts().size(), 12u);
    push(51000, Wire().i32(0).add(chatLine(6, "Bob", "line 13")));
    std::vector<std::string> shown = shownTexts();
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown.front(), "line 2");
    EXPECT_EQ(shown.back(), "line 13");

    // Another tab's line and a blocked sender leave the list alone.
    Player::sharedPlayer()->addBlocked(9);
    // Both pushes have to be turned away for a reason of their own: the first is for tab 1 while
    // tab 0 is shown, the second is for tab 0 but from the blocked sender 9.
    push(51000, Wire().i32(1).add(chatLine(6, "Bob", "alliance")));
    push(51000, Wire().i32(0).add(chatLine(9, "Eve", "blocked")));
    EXPECT_EQ(shownTexts(), shown);

    // A line with malformed bytes is appended and drawn like any other.
    push(51000, Wire().i32(0).add(chatLine(6, "B\xFF" "b", "bad \xFF byte")));
    shown = shownTexts();
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown.front(), "line 3");
    EXPECT_EQ(shown.back(), "bad \xFF byte");
    auto* last = static_cast<ChatContainerItem*>(panel->getChatContainer()->getLines()->lastObject());
    // A height above zero shows that the malformed bytes did not leave the item without a layout.
    EXPECT_GT(last->getContentSize().height, 0);

    // The list starts at the top and grows below; a long line is taller than a short one.
    CCArray* items = panel->getChatContainer()->getLines();
    auto* first = static_cast<ChatContainerItem*>(items->objectAtIndex(0));
    const float containerHeight = panel->getChatContainer()->getContentSize().height;
    // Items are placed by their centre, so the top edge is the position plus half the height, and
    // for the first item that must meet the container's top.
    EXPECT_FLOAT_EQ(first->getPositionY() + first->getContentSize().height / 2, containerHeight);
}

TEST_F(BrennmarChatPanelTest, ALongLineGrowsAndPushesTheLinesBelowDown)
{
    // Ten times eleven characters make 110, enough to wrap and still within the 120 a player may
    // send.
    open(chats({makeChat(5, "Ann", repeat("long words ", 10)), makeChat(5, "Ann", "short")}));
    CCArray* items = panel->getChatContainer()->getLines();
    ASSERT_EQ(items->count(), 2u);
    auto* longLine = static_cast<ChatContainerItem*>(items->objectAtIndex(0));
    auto* shortLine = static_cast<ChatContainerItem*>(items->objectAtIndex(1));
    EXPECT_GT(longLine->getContentSize().height, shortLine->getContentSize().height);
    // The lower edge of the long line equals the upper edge of the short one: no gap and no
    // overlap.
    EXPECT_FLOAT_EQ(longLine->getPositionY() - longLine->getContentSize().height / 2,
                    shortLine->getPositionY() + shortLine->getContentSize().height / 2);
    // The separators under both lines are equally thick, at each line's foot.
    CCTexture2D* line = CCTextureCache::sharedTextureCache()->textureForKey("line_brown.png");
    ASSERT_NE(line, nullptr);
    // The separator is recognised by its texture, since an item holds other sprites too.
    const auto separatorOf = [&](CCNode* item) -> CCNode* {
        for (CCSprite* sprite : nodesOf<CCSprite>(item)) {
            if (sprite->getTexture() == line) return sprite;
        }
        return nullptr;
    };
    CCNode* longSeparator = separatorOf(longLine);
    CCNode* shortSeparator = separatorOf(shortLine);
    ASSERT_NE(longSeparator, nullptr);
    ASSERT_NE(shortSeparator, nullptr);
    EXPECT_NEAR(longSeparator->boundingBox().size.height, shortSeparator->boundingBox().size.height, 0.01f);
    // Zero is the foot of the item in its own coordinates, so the middle of the separator lies on
    // the edge between two lines.
    EXPECT_NEAR(longSeparator->boundingBox().getMinY() + longSeparator->boundingBox().size.height / 2, 0,
                0.01f);
}

TEST_F(BrennmarChatPanelTest, BlockingASenderRemovesItsLines)
{
    Chat* ann = makeChat(5, "Ann", "from ann");
    open(chats({ann, makeChat(6, "Bob", "from bob"), makeChat(5, "Ann", "ann again")}));
    script(40151);
    const size_t before = server.frames().size();
    // The second argument 0 asks for a block, where 1 would add a contact. The request is sent
    // past the panel on purpose: the panel has to react to the block itself and not to a button of
    // its own.
    MI::sharedMI()->sendProtocol(new ProtocolAddContact(ann->getSender(), 0), false);
    ASSERT_TRUE(roundTrip(before));
    // Both of Ann's lines go, though the request was made from the first one alone.
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"from bob"});
}

TEST_F(BrennmarChatPanelTest, TappingAnotherPlayersLineOpensItsOptionsAndOwnLinesDoNothing)
{
    open(chats({makeChat(kPlayerId, "Me", "mine"), makeChat(5, "Ann", "hers")}));
    tick();
    writeScreenSnapshot("chat_panel");
    CCArray* items = panel->getChatContainer()->getLines();
    // A drag that ends on another player's line is a scroll, not a tap.
    auto* hers = static_cast<CCNode*>(items->objectAtIndex(1));
    // World coordinates count up from the bottom while the touch helpers count down from the top,
    // hence kHeight minus y in the calls below.
    const CCPoint centre = hers->convertToWorldSpace(
        CCPoint(hers->getContentSize().width / 2, hers->getContentSize().height / 2));
    press(centre.x, kHeight - centre.y);
    // The finger goes 20 units away and comes back to where it began, so start and end are the
    // same as for a tap and the movement in between is all that tells them apart.
    moveTo(centre.x, kHeight - centre.y - 20);
    moveTo(centre.x, kHeight - centre.y);
    release(centre.x, kHeight - centre.y);
    // Opening the options could take some frames, so their absence is checked after thirty.
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(onlyChildOf<ChatOptionLayer>(screen), nullptr);
    tapOn(static_cast<CCNode*>(items->objectAtIndex(0)));
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(onlyChildOf<ChatOptionLayer>(screen), nullptr);
    tapOn(static_cast<CCNode*>(items->objectAtIndex(1)));
    untilLookedOver();
    ChatOptionLayer* options = onlyChildOf<ChatOptionLayer>(screen);
    ASSERT_NE(options, nullptr);
    EXPECT_STREQ(options->getChat()->getText()->getCString(), "hers");

    // Inviting: each answer has its text; success closes the popup.
    struct Case
    {
        int32_t error;
        const char* key;
    };
    // Success stands last because it closes the popup; the three refusals leave it open, and the
    // same options pointer is used for all four.
    for (const Case& c : {Case{20009, "no_longer_in_alliance"}, Case{20019, "target_already_join_alliance"},
                          Case{20011, "alliance_is_full"}, Case{0, "invitation_sent"}}) {
        SCOPED_TRACE(c.key);
        script(40318, Wire(), c.error);
        const size_t before = server.frames().size();
        options->onInviteClicked();
        ASSERT_TRUE(roundTrip(before));
        EXPECT_EQ(toastText(), text_(c.key));
    }
    stepUntil([&] { return onlyChildOf<ChatOptionLayer>(screen) == nullptr; });
    EXPECT_EQ(onlyChildOf<ChatOptionLayer>(screen), nullptr);
}

TEST_F(BrennmarChatPanelTest, ANineLetterNameStaysOnItsPlateAndTheOptionsKeepTheirFont)
{
    open(chats({makeChat(5, "Ragnhildr", "hello")}));
    auto* line = static_cast<ChatContainerItem*>(panel->getChatContainer()->getLines()->objectAtIndex(0));
    CCTexture2D* plateTexture = CCTextureCache::sharedTextureCache()->textureForKey("bg_text_10.png");
    ASSERT_NE(plateTexture, nullptr);
    CCNode* plate = nullptr;
    CCLabelTTF* name = nullptr;
    for (unsigned int i = 0; i < line->getChildren()->count(); ++i) {
        auto* child = static_cast<CCNode*>(line->getChildren()->objectAtIndex(i));
        // The plate is found by its texture and the name by its text, both among the direct
        // children of the line, so their boxes share one coordinate system and can be compared.
        if (auto* sprite = dynamic_cast<CCSprite*>(child); sprite != nullptr && sprite->getTexture() == plateTexture)
            plate = sprite;
        if (auto* label = dynamic_cast<CCLabelTTF*>(child); label != nullptr && std::string(label->getString()) == "Ragnhildr")
            name = label;
    }
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(name, nullptr);
    EXPECT_LE(name->boundingBox().getMaxX(), plate->boundingBox().getMaxX());
    // Checked along with the edge, so that a name which fits merely because its font was made
    // smaller does not pass.
    EXPECT_FLOAT_EQ(name->getFontSize(), 0.252f * line->getContentSize().height);

    tapOn(line);
    untilLookedOver();
    ChatOptionLayer* options = onlyChildOf<ChatOptionLayer>(screen);
    ASSERT_NE(options, nullptr);
    // The buttons are found by their translated text, and each font has to follow the height of
    // its own button.
    for (const char* key : {"add_contact", "block_contact", "send_mail", "invite_to_join_alliance"}) {
        SCOPED_TRACE(key);
        ButtonLabelTTF* button = buttonWithText(options, text_(key));
        ASSERT_NE(button, nullptr);
        EXPECT_FLOAT_EQ(button->getLabel()->getFontSize(), 0.45f * button->getContentSize().height);
    }
}

TEST_F(BrennmarChatPanelTest, ALongListOpensOnItsNewestLine)
{
    std::vector<Chat*> lines;
    // Ten lines stay below the limit of twelve, so none is dropped and the first one is still
    // there to compare.
    for (int i = 0; i < 10; ++i) lines.push_back(makeChat(5, "Ann", "line " + std::to_string(i)));
    open(chats(lines));
    CCArray* items = panel->getChatContainer()->getLines();
    ASSERT_EQ(items->count(), 10u);
    const CCRect view = panel->getScrollView()->getWorldBoundingBox();
    // Items lie inside the scrolled container, so both corners are converted to world space, where
    // the box of the scroll view is given too.
    const auto worldBox = [](CCNode* node) {
        const CCPoint low = node->convertToWorldSpace(CCPoint(0, 0));
        const CCPoint high =
            node->convertToWorldSpace(CCPoint(node->getContentSize().width, node->getContentSize().height));
        return CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
    };
    const CCRect newest = worldBox(static_cast<CCNode*>(items->lastObject()));
    const CCRect oldest = worldBox(static_cast<CCNode*>(items->objectAtIndex(0)));
    EXPECT_GE(newest.getMinY(), view.getMinY() - 1);
    EXPECT_LE(newest.getMaxY(), view.getMaxY() + 1);
    // The oldest line reaches above the view. That proves the list does not fit as a whole;
    // otherwise a visible newest line would say nothing about scrolling.
    EXPECT_GT(oldest.getMaxY(), view.getMaxY());
}

TEST_F(BrennmarChatPanelTest, TheSendersCardIsLaidOutInItsOwnPlaceOnTheOptions)
{
    open(chats({makeChat(5, "Ann", "hers")}));
    tapOn(static_cast<CCNode*>(panel->getChatContainer()->getLines()->objectAtIndex(0)));
    untilLookedOver();
    ChatOptionLayer* options = onlyChildOf<ChatOptionLayer>(screen);
    ASSERT_NE(options, nullptr);
    std::vector<PlayerSprite*> cards = nodesOf<PlayerSprite>(options);
    ASSERT_EQ(cards.size(), 1u);
    PlayerSprite* card = cards[0];
    // The place is given as fractions, with the width also multiplied by the aspect scale of the
    // options layer while the height is not.
    expectPieceInPlace(card, options, CCRect(0.5f, 0.614f, 0.8f * 0.6f * options->getAspectScale(), 0.18f));
    // The card has to listen at the same touch priority as the layer it lies on.
    EXPECT_EQ(card->getTouchPriority(), options->getTouchPriority());
    // Its pieces follow the card's size, not a default one.
    EXPECT_STREQ(card->getNameLabel()->getString(), "Ann");
    ASSERT_NE(card->getFace(), nullptr);
    EXPECT_NEAR(card->getFace()->boundingBox().size.height, 0.76f * card->getContentSize().height, 0.5f);
}

TEST_F(BrennmarChatPanelTest, AddingOrBlockingTheSenderClosesTheOptionsWithOneText)
{
    Chat* ann = makeChat(5, "Ann", "hers");
    open(chats({ann, makeChat(6, "Bob", "his")}));
    script(40151);
    // Adding is kind 1 and comes first; blocking is kind 0 and comes second, so the check after
    // the loop sees the panel as the block left it.
    for (uint8_t kind : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Built straight from the chat instead of by a tap on the line, and made anew for each
        // kind, because a successful request closes it.
        ChatOptionLayer* options = ChatOptionLayer::create(ann);
        screen->showPopup(options);
        untilLookedOver();
        const size_t before = server.frames().size();
        if (kind == 1) {
            options->onAddContactClicked();
        } else {
            options->onBlockContactClicked();
        }
        ASSERT_TRUE(roundTrip(before));
        // The request holds the sender's id, 5, and then the kind; the answer text is the same for
        // both.
        EXPECT_EQ(lastRequest(40151), Wire().i64(5).i32(kind).bytes());
        EXPECT_EQ(toastText(), text_("add_success"));
        stepUntil([&] { return onlyChildOf<ChatOptionLayer>(screen) == nullptr; });
        EXPECT_EQ(onlyChildOf<ChatOptionLayer>(screen), nullptr);
    }
    // The block reached the panel as well.
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"his"});
}

TEST_F(BrennmarChatPanelTest, TheLanguageListOpensByItselfOnceAndEntersTheChosenChannel)
{
    open(chats({makeChat(5, "Ann", "world line")}), 1, true);
    // The button already carries the name of channel 1, which was passed in, before a choice is
    // made.
    EXPECT_EQ(panel->getLanguageButton()->getLabel()->getString(), std::string("World"));
    // The list hangs on the screen and not on the panel, and it is there without a tap.
    SelectLanguageLayer* list = onlyChildOf<SelectLanguageLayer>(screen);
    ASSERT_NE(list, nullptr);
    // Opening the list uses up the need for a choice, so that it does not come up by itself a
    // second time.
    EXPECT_FALSE(panel->isChannelChoiceNeeded());
    untilLookedOver();
    writeScreenSnapshot("chat_language_list");
    // Four and a half rows in view: the half row shows that more lie below.
    SelectLanguageTableView* rows = list->getTableView();
    EXPECT_NEAR(rows->cellSizeForTable(rows).height, rows->getViewSize().height / 4.5f, 0.01f);

    script(kSelectChannel, Wire().i32(2).i32(1).add(chatLine(6, "Bob", "trade line")));
    const size_t before = server.frames().size();
    // Rows count from 0 while the channels here count from 1, so the row at index 1 is channel 2,
    // as the request below confirms.
    CCTableViewCell* second = list->getTableView()->cellAtIndex(1);
    ASSERT_NE(second, nullptr);
    tapOn(second);
    ASSERT_TRUE(roundTrip(before));
    EXPECT_EQ(lastRequest(kSelectChannel), Wire().i32(2).bytes());
    EXPECT_EQ(panel->getLanguageButton()->getLabel()->getString(), std::string("Trade"));
    // The lines of the answer replace the old ones; nothing of the former channel is left.
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"trade line"});
    stepUntil([&] { return onlyChildOf<SelectLanguageLayer>(screen) == nullptr; });
    EXPECT_EQ(onlyChildOf<SelectLanguageLayer>(screen), nullptr);
}

TEST_F(BrennmarChatPanelTest, TheFoldButtonClosesThePanel)
{
    open(chats({}));
    panel->onFoldClicked();
    // Closing takes some frames, so the test steps until the panel's tag is no longer found on the
    // screen; the last line then fails if that never happened.
    stepUntil([&] { return screen->getChildByTag(BrennmarChatPanel::kTag) == nullptr; });
    EXPECT_EQ(screen->getChildByTag(BrennmarChatPanel::kTag), nullptr);
}

}  // namespace
