/*
 * Tests for the alliance popup and the layers opened from it, driven from the outside: taps on
 * real nodes, replies from a loopback server, then checks on labels, toasts and visibility. A test
 * builds an alliance with a chosen leader and officer list, opens the popup on it, and presses
 * tabs or row buttons. The number of frames sent is noted before a press, so that the request the
 * press causes can be picked out, compared byte for byte and answered or refused. Tabs change page
 * only when their reply arrives, so a page's rows must be filled by answering its tab before they
 * are read. The player is member 1, "Me", throughout, and rights follow from whether 1 is among
 * the officers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIMessageLayer.h"
#include "framework/ui/MIProgressTimerEx.h"
#include "framework/ui/ToastSprite.h"
#include "game/data/DataTestSupport.h"
#include "game/screens/social/AllianceTestSupport.h"
#include "data/items/Shop.h"
#include "data/items/ShopItem.h"
#include "model/Hero.h"
#include "model/alliance/AllianceGift.h"
#include "protocol/alliance/ProtocolAllianceChangeRecruitType.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ListTableView.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/shop/PurchaseItemTableView.h"
#include "screens/social/AllianceApplicationPage.h"
#include "screens/social/AllianceGiftPage.h"
#include "screens/social/AllianceGiftTableView.h"
#include "screens/social/AllianceMemberOptionLayer.h"
#include "screens/social/AllianceMemberPage.h"
#include "screens/social/AlliancePopupLayer.h"
#include "screens/social/AllianceReinforcementPopupLayer.h"
#include "screens/social/AllianceSettingsPopupLayer.h"
#include "screens/social/AllianceSprite.h"
#include "screens/social/AllianceTableView.h"
#include "screens/social/AllianceWarPage.h"
#include "screens/social/NoAlliancePopupLayer.h"
#include "screens/social/PlayerSprite.h"
#include "screens/social/SetAllianceTitlePopupLayer.h"
#include "support/ScreenSnapshot.h"

using namespace AllianceWire;

namespace {

// Helpers for the cases below. They share the server, screen and director of the base fixture and
// keep no state of their own, so a test may open the popup several times as long as it closes the
// one before.
class AlliancePopupLayerTest : public AllianceScreenTest
{
protected:
    // The alliance of the usual members with the player among the officers or not, opened as the
    // heads-up display opens it.
    AlliancePopupLayer* openAlliance(int64_t leader, const std::vector<int64_t>& officers, const Info& i = Info(),
                                     const Wire& badgeCounts = badges(0, 0, 0))
    {
        // The checks here are EXPECT, because the fatal ASSERT macros need a function returning
        // void. A popup that fails to open therefore comes back as null, and callers must test the
        // pointer before they use it.
        Alliance* alliance = allianceOf(i, usualMembers(), leader, officers, badgeCounts);
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kAlliancePopupLayer, 0, alliance));
        settle();
        return shown<AlliancePopupLayer>();
    }

    // Presses the tab and answers its query; the request's code.
    int32_t answerTab(AlliancePopupLayer* popup, const char* tab, const Wire& reply, int32_t error = 0)
    {
        // Counted before the tap: frameAfter looks for the request that follows this number of
        // frames, so counting later would miss it.
        const size_t before = server.frames().size();
        tapOn(popup->getTab(tab)->getMenuItem());
        tick();
        const LoopbackServer::Frame request = frameAfter(before);
        // An error of 0 means success and sends the reply; any other value refuses the request
        // with that code, and the reply is ignored. Callers pass an empty Wire in that case.
        if (error == 0) {
            answer(request, reply);
        } else {
            fail(request, error);
        }
        settle();
        // The code is returned so that a caller can also check which query the tab sent; callers
        // that only want the page filled drop it.
        return request.code;
    }

    // Gives null for a row the table has no cell for, so callers check the result or pass it to
    // labelText, which accepts null.
    CCTableViewCell* rowOf(CCTableView* table, unsigned int index) { return table->cellAtIndex(index); }

    static std::string labelText(CCNode* cell, int tag)
    {
        auto* label = dynamic_cast<MILabelTTF*>(cell != nullptr ? cell->getChildByTag(tag) : nullptr);
        return label != nullptr ? label->getString() : "<none>";
    }

    // Opens the options of the member at the row, as a touch on the row does.
    AllianceMemberOptionLayer* optionsOf(AlliancePopupLayer* popup, unsigned int row)
    {
        // The row is a place in the list as the page sorts it, not a member id: the player comes
        // first, then the officers, then the others. With player 1 as the only officer, row 2 is
        // member 3.
        tapOn(rowOf(popup->getMemberPage(), row));
        settle();
        return shown<AllianceMemberOptionLayer>();
    }

    Wire giftReply(const std::vector<Wire>& gifts, int32_t level = 1, int64_t experience = 2)
    {
        // The gift count goes in twice, as the third badge and as the length in front of the
        // records. Both are taken from the vector, so they cannot disagree: two gifts give
        // badges(0, 0, 2), level, experience, 2 and then the two records.
        Wire w = badges(0, 0, static_cast<int32_t>(gifts.size()));
        w.i32(level).i64(experience).i32(static_cast<int32_t>(gifts.size()));
        for (const Wire& g : gifts) w.add(g);
        return w;
    }

    // A toast lies over the rows for a while; the next step's screen check looks under it.
    void removeToasts()
    {
        // Toasts are children of the running scene rather than of the popup. The loop asks again
        // after each removal, so several toasts lying over each other all go.
        CCNode* scene = director->getRunningScene();
        while (CCNode* toast = scene->getChildByTag(ToastSprite::kTag)) toast->removeFromParentAndCleanup(true);
    }

    // Taps the row's button of the tag; false when the row has none visible.
    bool tapRowButton(CCTableView* table, unsigned int row, int tag)
    {
        // Reports a missing or hidden button by its result instead of failing, so the caller
        // decides with ASSERT_TRUE. The tap goes to the menu item inside the button, which is what
        // takes the touch.
        CCTableViewCell* cell = table->cellAtIndex(row);
        auto* button = dynamic_cast<ButtonLabelTTF*>(cell != nullptr ? cell->getChildByTag(tag) : nullptr);
        if (button == nullptr || !button->isVisible()) return false;
        tapOn(button->getMenuItem());
        return true;
    }

};

TEST_F(AlliancePopupLayerTest, OnlyOfficersSeeTheSettingsAndNoticeButtons)
{
    // The leader's id varies as well, to show that only membership in the officer list counts:
    // with leader 2 the buttons appear for officers {2, 1} and stay hidden for {2}.
    struct Case
    {
        int64_t leader;
        std::vector<int64_t> officers;
        bool buttons;
    };
    for (const Case& c : {Case{1, {1}, true}, Case{2, {2, 1}, true}, Case{2, {2}, false}, Case{2, {}, false}}) {
        SCOPED_TRACE(c.officers.size());
        AlliancePopupLayer* popup = openAlliance(c.leader, c.officers);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getSettingsButton()->isVisible(), c.buttons);
        EXPECT_EQ(popup->getNoticeButton()->isVisible(), c.buttons);
        // Both are buttons on "bg_button_2.png", whose labels are gold.
        for (ButtonLabelTTF* button : {popup->getSettingsButton(), popup->getNoticeButton()}) {
            const ccColor3B colour = button->getLabel()->getColor();
            EXPECT_EQ(std::vector<int>({colour.r, colour.g, colour.b}), std::vector<int>({255, 204, 17}));
        }
        // Closed before the next round, so that shown finds the popup of the new alliance and not
        // this one.
        popup->onCloseButton();
        settle();
    }
}

// Children added later are drawn above earlier ones of the same z order in cocos2d-x, so the tabs
// must come after the pages and the badges after the tabs to lie on top.
TEST_F(AlliancePopupLayerTest, TheTabColumnAndItsBadgesAreMadeAfterThePageArea)
{
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    // The place among the popup's children of the child that holds the node.
    const auto order = [popup](CCNode* node) {
        while (node != nullptr && node->getParent() != popup) node = node->getParent();
        return node != nullptr ? static_cast<int>(popup->getChildren()->indexOfObject(node)) : -1;
    };
    const int pages = order(popup->getMemberPage());
    // Stops at -1, since every real index is greater than that and the comparisons below would
    // then pass without proving anything.
    ASSERT_GE(pages, 0);
    for (const char* tab : {"member", "shop", "war", "application", "alliance_gift"}) {
        SCOPED_TRACE(tab);
        EXPECT_GT(order(popup->getTab(tab)), pages);
    }
    EXPECT_GT(order(popup->getBadge(0)), order(popup->getTab("alliance_gift")));
}

TEST_F(AlliancePopupLayerTest, TheHeaderShowsBadgesAndAFullBarWhereNothingMoreIsNeeded)
{
    // One case for each form of a badge: 0 hides it, 3 shows it, and 120 is too large to be
    // written out and appears as "N".
    AlliancePopupLayer* popup = openAlliance(1, {1}, Info(), badges(0, 3, 120));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getBadge(0)->isVisible());
    EXPECT_TRUE(popup->getBadge(1)->isVisible());
    EXPECT_TRUE(showsText(popup->getBadge(2), "N"));
    // Each badge sits on its tab's upper right: its centre right of the tab's, inside the tab and
    // above its middle.
    const auto worldBox = [](CCNode* node) {
        const CCSize size = node->getContentSize();
        return CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), node->nodeToWorldTransform());
    };
    // In the order of the badge numbers: badge 0 belongs to the war tab, 1 to the applications and
    // 2 to the gifts.
    const char* badgeTabs[] = {"war", "application", "alliance_gift"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(badgeTabs[i]);
        const CCRect tab = worldBox(popup->getTab(badgeTabs[i]));
        const CCRect badge = worldBox(popup->getBadge(i));
        const float x = (badge.getMinX() + badge.getMaxX()) / 2;
        const float y = (badge.getMinY() + badge.getMaxY()) / 2;
        EXPECT_GT(x, (tab.getMinX() + tab.getMaxX()) / 2);
        EXPECT_LE(x, tab.getMaxX());
        EXPECT_GT(y, (tab.getMinY() + tab.getMaxY()) / 2);
        EXPECT_LE(y, tab.getMaxY());
    }
    // Worked out in floating point, so a bar that truncates to whole percent would not match
    // unless the quotient happens to be whole.
    EXPECT_FLOAT_EQ(popup->getExpBar()->getPercentage(), 500.0f * 100 / GameData::sharedGameData()->getAllianceExpToNextLevel(1));
    writeScreenSnapshot("alliance-members");
    popup->onCloseButton();
    settle();

    // A level whose need is 0 must not divide by it; at the top level the bar is full as well.
    setConstants({{"alliance_exp_max", "0,0,0,0"}});
    for (int32_t level : {1, 99}) {
        SCOPED_TRACE(level);
        Info top;
        top.level = level;
        popup = openAlliance(1, {1}, top);
        ASSERT_NE(popup, nullptr);
        EXPECT_FLOAT_EQ(popup->getExpBar()->getPercentage(), 100.0f);
        popup->onCloseButton();
        settle();
    }
}

// The cases form a chain: each one starts from the page that the one before left open. The member
// tab comes last because the popup opens on the member page, and a tab is pressed here only while
// another page is shown.
TEST_F(AlliancePopupLayerTest, EachTabsReplyPicksItsPageAndAMissingAllianceKeepsThePage)
{
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    struct Case
    {
        const char* tab;
        int32_t code;
        Wire reply;
        CCNode* page;
        const char* snapshot;
    };
    // The page pointers are read once from the open popup, so the popup must stay the same through
    // all the cases; a reply only changes which page is visible.
    const Case cases[] = {
        {"war", 40317, badges(1, 0, 0).i32(0).i32(0).i32(0), popup->getWarPage(), "alliance-war"},
        {"application", 40315, badges(0, 0, 0).i32(0), popup->getApplicationPage(), "alliance-applications"},
        {"alliance_gift", 40314, giftReply({}), popup->getGiftPage(), "alliance-gifts"},
        {"member", 40304, Wire().i32(1).add(whole(Info(), usualMembers(), 1, {1})), popup->getMemberPage(),
         "alliance-members-again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        // Collects the visible pages rather than remembering the last case, so that two pages
        // shown at once are noticed by the size check. The shop page is dereferenced too, which
        // relies on the sample shop holding the alliance group.
        std::vector<CCNode*> shownBefore;
        for (CCNode* page : {static_cast<CCNode*>(popup->getMemberPage()), static_cast<CCNode*>(popup->getWarPage()),
                             static_cast<CCNode*>(popup->getApplicationPage()), static_cast<CCNode*>(popup->getGiftPage()),
                             static_cast<CCNode*>(popup->getShopPage())}) {
            if (page->isVisible()) shownBefore.push_back(page);
        }
        // Refused first: the page shown stays, with the text.
        EXPECT_EQ(answerTab(popup, c.tab, Wire(), 20009), c.code);
        EXPECT_EQ(toastText(), text("no_longer_in_alliance"));
        ASSERT_EQ(shownBefore.size(), 1u);
        EXPECT_TRUE(shownBefore.front()->isVisible());
        if (shownBefore.front() != c.page) {
            EXPECT_FALSE(c.page->isVisible());
        }

        // The same tab is pressed a second time, which also shows that a refusal leaves it usable.
        EXPECT_EQ(answerTab(popup, c.tab, c.reply), c.code);
        EXPECT_TRUE(c.page->isVisible());
        writeScreenSnapshot(c.snapshot);
    }
}

TEST_F(AlliancePopupLayerTest, AMemberQueryWithAListOpensTheNoAlliancePopup)
{
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    // The member tab is pressed from another page.
    answerTab(popup, "application", badges(0, 0, 0).i32(0));
    // The leading 0 says that the player has no alliance, and the 1 is the number of alliances
    // listed. The popup must give way to the one for players without an alliance, with that single
    // entry already in its table.
    answerTab(popup, "member", Wire().i32(0).i32(1).add(searchEntry(31, "Yew")));
    EXPECT_EQ(shown<AlliancePopupLayer>(), nullptr);
    NoAlliancePopupLayer* none = shown<NoAlliancePopupLayer>();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getTable()->getData()->count(), 1u);
}

TEST_F(AlliancePopupLayerTest, MemberRowsShowOnlineStateTitlesAndTheOwnQuitButton)
{
    // Boss (2) leads and Pip (3) is an officer, while the player holds no office, so the sorted
    // rows are Me, Boss, Pip and each kind of row appears once.
    AlliancePopupLayer* popup = openAlliance(2, {2, 3});
    ASSERT_NE(popup, nullptr);
    AllianceMemberPage* page = popup->getMemberPage();
    // The player first, then the leader, then the other officers.
    CCTableViewCell* me = rowOf(page, 0);
    CCTableViewCell* boss = rowOf(page, 1);
    CCTableViewCell* pip = rowOf(page, 2);
    ASSERT_NE(pip, nullptr);
    EXPECT_EQ(labelText(me, AllianceMemberPage::kNameTag), "Me");
    EXPECT_FALSE(me->getChildByTag(AllianceMemberPage::kOnlineTag)->isVisible());
    EXPECT_TRUE(me->getChildByTag(AllianceMemberPage::kQuitTag)->isVisible());
    EXPECT_EQ(labelText(boss, AllianceMemberPage::kOnlineTag), text("online"));
    EXPECT_FALSE(boss->getChildByTag(AllianceMemberPage::kQuitTag)->isVisible());
    // A member who is away shows the time since the last visit in front of the same "online" text
    // that Boss shows alone, so the two states differ only in that prefix.
    EXPECT_EQ(labelText(pip, AllianceMemberPage::kOnlineTag),
              safeFormat("%s %s", GameData::formatTimeAgo(90000), text("online").c_str()));
    EXPECT_EQ(labelText(pip, AllianceMemberPage::kPowerTag),
              safeFormat("%s:%s  %s:%s", text("power").c_str(), "1.2K", text("total_loyalty").c_str(), "300"));
    // The title tag is looked up by its existence, not its visibility: a row without an office has
    // no such child.
    auto titleOf = [](CCNode* cell) { return cell->getChildByTag(AllianceMemberPage::kTitleTag) != nullptr; };
    EXPECT_FALSE(titleOf(me));
    EXPECT_TRUE(titleOf(boss));
    EXPECT_TRUE(titleOf(pip));

    // The own row opens nothing; the quit button asks first.
    tapOn(me);
    settle();
    EXPECT_EQ(shown<AllianceMemberOptionLayer>(), nullptr);
    tapButton(me, "quit");
    EXPECT_TRUE(boxShows(ScreenTag::kAllianceQuitPrompt, text("quit_alliance_prompt")));
}

TEST_F(AlliancePopupLayerTest, RowsOfOddMembersAreShownWithoutCrashing)
{
    // Three oddities in one list: leader 99 and officer 42 are not among the members, and member 2
    // has no name. Ids that match nobody must be skipped while the rows are sorted and titled.
    Alliance* alliance = allianceOf(Info(), {{1, "Me"}, {2, ""}, {3, "Pip"}}, 99, {42, 3});
    EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kAlliancePopupLayer, 0, alliance));
    settle();
    AlliancePopupLayer* popup = shown<AlliancePopupLayer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(labelText(rowOf(popup->getMemberPage(), 2), AllianceMemberPage::kNameTag), "");
}

// The refusal is made on the client: the toast appears and no frame goes out, so no server reply
// is involved.
TEST_F(AlliancePopupLayerTest, RightsAreCheckedBeforeAnythingIsSent)
{
    // A plain member: neither titles nor expelling.
    AlliancePopupLayer* popup = openAlliance(2, {2});
    ASSERT_NE(popup, nullptr);
    AllianceMemberOptionLayer* options = optionsOf(popup, 2);
    ASSERT_NE(options, nullptr);
    writeScreenSnapshot("alliance-member-options");
    for (const char* action : {"set_title", "expel"}) {
        SCOPED_TRACE(action);
        const size_t before = server.frames().size();
        tapButton(options, action);
        EXPECT_EQ(toastText(), text("you_have_no_right"));
        EXPECT_TRUE(nothingSentAfter(before));
        // Checked for both buttons, as "set_title" would otherwise open the title popup before any
        // request is made.
        EXPECT_EQ(shown<SetAllianceTitlePopupLayer>(), nullptr);
    }
}

TEST_F(AlliancePopupLayerTest, AnExpelConfirmedRemovesTheMemberFromThePage)
{
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    AllianceMemberOptionLayer* options = optionsOf(popup, 2);
    ASSERT_NE(options, nullptr);
    // Makes sure that row 2 really is member 3, whose id the payload below repeats.
    EXPECT_EQ(options->getMember()->getPlayerId(), 3);

    // Cancelled: nothing goes out.
    size_t before = server.frames().size();
    tapButton(options, "expel");
    ASSERT_TRUE(boxShows(ScreenTag::kAllianceExpelPrompt, text("expel_alliance_member_prompt")));
    // The box is taken away by hand and its result given straight to the screen, which passes it
    // on by the prompt's tag. 1002 serves as the cancelling result; only kOkTag may send the
    // request.
    removeMessageBoxes(screen);
    screen->handleMessageResult(1002, ScreenTag::kAllianceExpelPrompt, nullptr);
    EXPECT_TRUE(nothingSentAfter(before));

    screen->handleMessageResult(MIMessageLayer::kOkTag, ScreenTag::kAllianceExpelPrompt, nullptr);
    const LoopbackServer::Frame request = frameAfter(before);
    // The request is its code followed by the member's id as a 64-bit number.
    EXPECT_EQ(request.payload, Wire().i32(40313).i64(3).bytes());
    answer(request);
    settle();
    EXPECT_EQ(shown<AllianceMemberOptionLayer>(), nullptr);
    // Two of the three members are left: the page drops the row itself once the reply is in,
    // without asking for the member list again.
    EXPECT_EQ(popup->getMemberPage()->getData()->count(), 2u);
}

TEST_F(AlliancePopupLayerTest, HandingOverTheLeadershipNeedsTheConfirmationAndTooManyChancellorsSaySoWithTheMaximumLessOne)
{
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    AllianceMemberOptionLayer* options = optionsOf(popup, 2);
    ASSERT_NE(options, nullptr);
    // The title popup opens on top of the options, and both stay in place until an appointment
    // succeeds.
    tapButton(options, "set_title");
    settle();
    SetAllianceTitlePopupLayer* titles = shown<SetAllianceTitlePopupLayer>();
    ASSERT_NE(titles, nullptr);
    writeScreenSnapshot("alliance-titles");

    size_t before = server.frames().size();
    tapButton(titles, "leader");
    ASSERT_TRUE(boxShows(ScreenTag::kAllianceLeaderPrompt, text("set_alliance_leader_prompt")));
    removeMessageBoxes(screen);
    screen->handleMessageResult(1002, ScreenTag::kAllianceLeaderPrompt, nullptr);
    EXPECT_TRUE(nothingSentAfter(before));
    screen->handleMessageResult(MIMessageLayer::kOkTag, ScreenTag::kAllianceLeaderPrompt, nullptr);
    LoopbackServer::Frame request = frameAfter(before);
    // The last number is the title: 1 for the leader here and 2 for the chancellor below.
    EXPECT_EQ(request.payload, Wire().i32(40311).i64(3).i32(1).bytes());
    // A refusal must leave the title popup open, since the next step presses another of its
    // buttons.
    fail(request, 20009);
    EXPECT_EQ(toastText(), text("no_longer_in_alliance"));

    before = server.frames().size();
    tapButton(titles, "chancellor");
    request = frameAfter(before);
    EXPECT_EQ(request.payload, Wire().i32(40311).i64(3).i32(2).bytes());
    fail(request, 20011);
    // The text names one less than the configured maximum, so a maximum of 5 would be shown as 4.
    // Error 20011 has this meaning for a title request only; the gift claims below read the same
    // code as expired.
    EXPECT_EQ(toastText(),
              safeFormat(getString("too_much_alliance_chancellor"), GameData::sharedGameData()->getAllianceChancellorMax() - 1));

    // Appointed: the page's tags follow the new officer list.
    before = server.frames().size();
    tapButton(titles, "chancellor");
    answer(frameAfter(before));
    settle();
    EXPECT_EQ(toastText(), text("appoint_success"));
    EXPECT_EQ(shown<SetAllianceTitlePopupLayer>(), nullptr);
    // The popup was opened with the player as the only officer, so row 2 had no title tag before.
    // Finding one shows that the row was rebuilt after the reply.
    EXPECT_NE(rowOf(popup->getMemberPage(), 2)->getChildByTag(AllianceMemberPage::kTitleTag), nullptr);
}

TEST_F(AlliancePopupLayerTest, SettingsShowTheRecruitTypeAndAnswerOnlyTheirOwnRequests)
{
    Info byApplication;
    // With type 1 in force the popup offers only the change to the other type: the open item is
    // visible and the apply item is hidden. Once the change is accepted the two swap.
    byApplication.recruitType = 1;
    byApplication.requirement = 40;
    AlliancePopupLayer* popup = openAlliance(1, {1}, byApplication);
    ASSERT_NE(popup, nullptr);
    tapButton(popup, "settings");
    settle();
    AllianceSettingsPopupLayer* settings = shown<AllianceSettingsPopupLayer>();
    ASSERT_NE(settings, nullptr);
    writeScreenSnapshot("alliance-settings");
    EXPECT_FALSE(settings->getApplyItem()->isVisible());
    EXPECT_TRUE(settings->getOpenItem()->isVisible());
    EXPECT_EQ(settings->getDetailLabel()->getString(), safeFormat(getString("open_recruit_detail"), 40LL));

    const size_t before = server.frames().size();
    tapOn(settings->getOpenItem());
    tick();
    const LoopbackServer::Frame request = frameAfter(before);
    // The new type 0 goes out together with the unchanged requirement of 40, so switching the type
    // does not lose the amount.
    EXPECT_EQ(request.payload, Wire().i32(40310).i32(0).i64(40).bytes());
    answer(request);
    EXPECT_EQ(toastText(), text("change_success"));
    EXPECT_TRUE(settings->getApplyItem()->isVisible());
    EXPECT_FALSE(settings->getOpenItem()->isVisible());

    // A requirement edit's reply belongs to the change-content popup.
    auto* edit = new ProtocolAllianceChangeRecruitType(settings->getAlliance(), 0, 7, true);
    EXPECT_FALSE(settings->handleNetworkResult(edit));
    // Gives back the reference that new created; the handler must not have taken it over.
    edit->release();
}

TEST_F(AlliancePopupLayerTest, AReinforcementOfAnEmptyCapacityShowsAnEmptyBarAndReinforcingReplacesThePopup)
{
    std::vector<std::string> opened;
    // Stands in for the attack preparation popup: it notes the value and the player it is opened
    // with and returns null, so nothing is shown. The vector is captured by reference and has to
    // outlive the taps.
    ScreenSeams::setPopup(ScreenNames::kAttackPreparePopupLayer, [&opened](int32_t value, CCObject* object) -> MIPopupLayer* {
        auto* ally = dynamic_cast<Player*>(object);
        opened.push_back(std::to_string(value) + " " + (ally != nullptr ? std::to_string(ally->getPlayerId()) : "-"));
        return nullptr;
    });
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    AllianceMemberOptionLayer* options = optionsOf(popup, 2);
    ASSERT_NE(options, nullptr);
    const size_t before = server.frames().size();
    tapButton(options, "reinforce");
    const LoopbackServer::Frame request = frameAfter(before);
    EXPECT_EQ(request.payload, Wire().i32(40320).i64(3).bytes());
    // Amount 0 of capacity 0. The bar must come out as 0 and not as the result of dividing by
    // zero, which could be neither drawn nor compared.
    answer(request, Wire().i32(0).i32(0));
    settle();
    AllianceReinforcementPopupLayer* reinforcement = shown<AllianceReinforcementPopupLayer>();
    ASSERT_NE(reinforcement, nullptr);
    // The alliance popup, open below the options, takes the reply first: the options stay.
    EXPECT_EQ(shown<AllianceMemberOptionLayer>(), options);
    EXPECT_FLOAT_EQ(reinforcement->getBar()->getPercentage(), 0.0f);
    EXPECT_TRUE(showsText(reinforcement, "0/0"));
    writeScreenSnapshot("alliance-reinforcement");
    tapButton(reinforcement, "reinforce");
    settle();
    // The value 5 with member 3: the ally chosen in the options has been carried through the
    // reinforcement popup to the one that prepares the march.
    EXPECT_EQ(opened, std::vector<std::string>{"5 3"});
}

TEST_F(AlliancePopupLayerTest, TheGarrisonBarShowsTheFractionOfTheCapacityUntruncated)
{
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    struct Case
    {
        int32_t amount;
        int32_t capacity;
        float percent;
    };
    // Values that whole-number arithmetic would spoil: 1 of 3 would become 33 instead of 33.33,
    // and 999 of 1000 would become 99 instead of 99.9.
    for (const Case& c : {Case{1, 3, 100.0f / 3}, Case{2, 3, 200.0f / 3}, Case{999, 1000, 99.9f}}) {
        SCOPED_TRACE(c.amount);
        AllianceMemberOptionLayer* options = optionsOf(popup, 2);
        ASSERT_NE(options, nullptr);
        const size_t before = server.frames().size();
        tapButton(options, "reinforce");
        answer(frameAfter(before), Wire().i32(c.amount).i32(c.capacity));
        AllianceReinforcementPopupLayer* reinforcement = shown<AllianceReinforcementPopupLayer>();
        ASSERT_NE(reinforcement, nullptr);
        EXPECT_FLOAT_EQ(reinforcement->getBar()->getPercentage(), c.percent);
        // Back, as the player goes, once the popup has come in whole.
        untilLookedOver();
        tapButton(reinforcement, "back");
        settle();
        // The options are closed as well, because the next round opens them anew from the row and
        // needs the alliance popup on top.
        options->onCloseButton();
        settle();
        settle();
    }
}

TEST_F(AlliancePopupLayerTest, TheGiftBarIsFullWhenTheLevelNeedsNothingOrIsTheLast)
{
    // Brings the need of gift level 1 down to 0, as the "2/0" expected below shows: the 2 is the
    // default experience of giftReply.
    setConstants({{"alliance_member_max_base", "0"}});
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    struct Case
    {
        int32_t level;
        std::string text;
    };
    const int32_t last = GameData::sharedGameData()->getAllianceGiftLevelMax();
    // Two ways to a full bar: a need of 0 must not be divided by, and a level past the last has no
    // need to show, so its label reads "max" instead of numbers.
    for (const Case& c : {Case{1, "2/0"}, Case{last + 1, text("max")}}) {
        SCOPED_TRACE(c.level);
        answerTab(popup, "alliance_gift", giftReply({}, c.level));
        EXPECT_FLOAT_EQ(popup->getGiftPage()->getBar()->getPercentage(), 100.0f);
        EXPECT_EQ(popup->getGiftPage()->getExpLabel()->getString(), c.text);
        // The gift tab answers again once another page is shown.
        answerTab(popup, "application", badges(0, 0, 0).i32(0));
    }
}

// An army record of the war list at a city, as the server sends it.
Wire warArmy(int32_t own, int32_t total)
{
    // Only the first two numbers vary, so that records can be told apart. The record is not
    // complete on its own: the caller adds 1 and the owner's summary after it, or 0 when there is
    // no owner.
    return Wire().i32(own).i32(total).i32(2).i32(0).i32(10).i32(12).i32(4).add(summary(8, "Host")).i64(0).i64(0);
}

TEST_F(AlliancePopupLayerTest, GiftRowsShowTheirTimeStateAndClaimsRemoveTheRowOrMarkIt)
{
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    // One gift with time left and a buyer, and one with no time left and an empty buyer's name, so
    // that both states of a row stand side by side.
    answerTab(popup, "alliance_gift", giftReply({gift(11, 3600000), gift(12, 0, 0, "")}));
    AllianceGiftTableView* table = popup->getGiftPage()->getTable();
    ASSERT_EQ(table->getData()->count(), 2u);
    writeScreenSnapshot("alliance-gift-rows");

    // Both lambdas fetch the cell anew on each call. A claim changes the table, and a cell kept
    // from before could show the old state or belong to another row.
    const auto timeOf = [&](unsigned int row) { return labelText(rowOf(table, row), AllianceGiftTableView::kTimeTag); };
    const auto claimable = [&](unsigned int row) {
        auto* claim = rowOf(table, row)->getChildByTag(AllianceGiftTableView::kClaimTag);
        return claim != nullptr && claim->isVisible();
    };
    EXPECT_EQ(timeOf(0), GameData::formatTimeRemaining(3600000));
    EXPECT_TRUE(claimable(0));
    EXPECT_EQ(timeOf(1), text("expired"));
    EXPECT_FALSE(claimable(1));
    EXPECT_EQ(labelText(rowOf(table, 0), AllianceGiftTableView::kBuyerTag), safeFormat(text("charge_player").c_str(), "giver"));
    // A gift without a buyer's name still says who it is from, with nothing after.
    EXPECT_EQ(labelText(rowOf(table, 1), AllianceGiftTableView::kBuyerTag), safeFormat(text("charge_player").c_str(), ""));

    // Refused claims stay listed with the state the refusal tells; a claim that succeeds takes
    // the row away and stores the gift box's new level.
    const struct
    {
        const char* name;
        int32_t error;
        const char* toast;
        const char* timeAfter;
    } claims[] = {
        {"claimed already", 20019, "already_claim", "claimed"},
        {"expired meanwhile", 20011, "expired", "expired"},
        {"claimed", 0, nullptr, nullptr},
    };
    for (const auto& c : claims) {
        SCOPED_TRACE(c.name);
        // Leaves the gift page first, so that the gift tab can be pressed again and its reply
        // refills the list. Every claim thus starts with two fresh rows, whatever the one before
        // did.
        answerTab(popup, "member", Wire().i32(1).add(whole(Info(), usualMembers(), 1, {1})));
        answerTab(popup, "alliance_gift", giftReply({gift(21, 60000), gift(22, 60000)}));
        const size_t before = server.frames().size();
        // Presses row 0, which is gift 21; the payload must carry that id.
        ASSERT_TRUE(tapRowButton(table, 0, AllianceGiftTableView::kClaimTag));
        tick();
        const LoopbackServer::Frame request = frameAfter(before);
        EXPECT_EQ(request.payload, Wire().i32(40307).i32(21).bytes());
        if (c.error != 0) {
            fail(request, c.error);
            settle();
            EXPECT_EQ(toastText(), text(c.toast));
            removeToasts();
            EXPECT_EQ(table->getData()->count(), 2u);
            EXPECT_EQ(timeOf(0), text(c.timeAfter));
            // After a refusal the button is gone too, so the same gift cannot be claimed a second
            // time from this row.
            EXPECT_FALSE(claimable(0));
            continue;
        }
        // After the badges the reply starts with the gift box's level, 2, and its experience, 0.
        // The alliance had another level until then, so the check at the end shows that the reply
        // was stored.
        answer(request, badges(0, 0, 1).i32(2).i64(0).i32(1).i32(1).i32(800002).i64(500).i32(0));
        settle();
        ASSERT_EQ(table->getData()->count(), 1u);
        // Gift 22 being the one left proves that the claimed row was removed and not simply the
        // last one.
        EXPECT_EQ(static_cast<AllianceGift*>(table->getData()->objectAtIndex(0))->getId(), 22);
        EXPECT_EQ(popup->getAlliance()->getGiftLevel(), 2);
    }
}

TEST_F(AlliancePopupLayerTest, WarRowsAreRoutedWonderFirstThenRalliesThenTheirOwners)
{
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    // What a tap on the row should cause: a request with this exact payload, or with sent at 0
    // none at all, and a toast where one is named.
    struct Row
    {
        const char* name;
        int32_t sent;  // the request's code; 0 for none
        Wire payload;
        const char* toast;
    };
    struct Case
    {
        const char* name;
        Wire wars;
        std::vector<Row> rows;
    };
    // The war reply holds a number telling whether the wonder is included, the count of defences
    // with their records, then the count of rallies. In the first case 1, 2 and 0 give three rows:
    // the wonder, Pip's defence and the player's own. The second has 0, 1 and 1, so two rows. A
    // defence without an owner does nothing when tapped, and the rally's request repeats the 21 of
    // its record and the id of Boss, 2.
    const std::vector<Case> cases = {
        {"the wonder, a defence and one's own",
         Wire().i32(1).i32(2).add(warArmy(5, 40)).i32(1).add(summary(3, "Pip")).add(warArmy(6, 60)).i32(1).add(summary(1, "Me")).i32(0),
         {{"the wonder", 40516, Wire().i32(40516), nullptr},
          {"an ally's defence", 40320, Wire().i32(40320).i64(3), nullptr},
          {"one's own defence", 0, Wire(), "cannot_reinforce_yourself"}}},
        {"a defence without owner and a rally",
         Wire().i32(0).i32(1).add(warArmy(7, 70)).i32(0).i32(1).add(Wire().i32(9).i32(90).i32(0).i32(3).i32(21).i64(1500).i64(2000).i32(0)
                                                                         .i32(7).i32(0).i32(0).i32(8).i32(9).i64(0).i64(1000).i64(0).i64(1000)
                                                                         .i32(0).i64(0).i32(1).add(summary(2, "Boss"))),
         {{"no owner", 0, Wire(), nullptr}, {"the rally", 40654, Wire().i32(40654).i32(0).i64(2).i32(21), nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case needs the war tab again, and for that another page must be open.
        answerTab(popup, "application", badges(0, 0, 0).i32(0));
        answerTab(popup, "war", badges(1, 0, 0).add(c.wars));
        ASSERT_EQ(popup->getWarPage()->getData()->count(), c.rows.size());
        writeScreenSnapshot(std::string("alliance-war-rows-") + std::to_string(c.rows.size()));
        for (unsigned int i = 0; i < c.rows.size(); ++i) {
            const Row& row = c.rows[i];
            SCOPED_TRACE(row.name);
            EXPECT_NE(labelText(rowOf(popup->getWarPage(), i), AllianceWarPage::kTitleTag), "<none>");
            const size_t before = server.frames().size();
            tapOn(rowOf(popup->getWarPage(), i));
            if (row.sent == 0) {
                EXPECT_TRUE(nothingSentAfter(before));
            } else {
                tick();
                const LoopbackServer::Frame request = frameAfter(before);
                EXPECT_EQ(request.code, row.sent);
                EXPECT_EQ(request.payload, row.payload.bytes());
                // Refused so that no further popup opens over the war page and the next row can
                // still be tapped. The message box that the refusal may bring is cleared for the
                // same reason.
                fail(request, 20004);
                settle();
                removeMessageBoxes(screen);
            }
            if (row.toast != nullptr) {
                EXPECT_EQ(toastText(), text(row.toast));
                removeToasts();
            }
        }
    }
}

TEST_F(AlliancePopupLayerTest, ApplicationsAreAcceptedAndDeclinedWithTheRowRemovedAndAFullAllianceKeepsIt)
{
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    // An application is a player summary followed by a text, empty here, and the player's power as
    // a 64-bit number; 5400 is what the power label below has to show.
    const auto applicant = [](int64_t id, const std::string& name) { return summary(id, name).str("").i64(5400); };
    answerTab(popup, "application",
              badges(0, 2, 0).i32(3).add(applicant(41, "Ash")).add(applicant(42, "")).add(applicant(43, "Birch")));
    AllianceApplicationPage* page = popup->getApplicationPage();
    ASSERT_EQ(page->getData()->count(), 3u);
    EXPECT_EQ(labelText(rowOf(page, 0), AllianceApplicationPage::kNameTag), "Ash");
    EXPECT_EQ(labelText(rowOf(page, 0), AllianceApplicationPage::kPowerTag),
              text("power") + ":" + formatAmount(5400)->getCString());
    writeScreenSnapshot("alliance-application-rows");
    // The row's buttons take touches at the table's own priority.
    for (int tag : {AllianceApplicationPage::kAcceptTag, AllianceApplicationPage::kDeclineTag}) {
        auto* button = dynamic_cast<ButtonLabelTTF*>(rowOf(page, 0)->getChildByTag(tag));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getMenu()->getTouchPriority(), page->getTouchPriority());
    }

    // The steps build on each other, and a row number counts in the list as the earlier steps left
    // it. Refused, 41 stays and the list is 41, 42, 43; declining row 1 removes 42; accepting row
    // 0 then removes 41 and leaves only 43. Accepting sends decision 1 and declining 0.
    const struct
    {
        const char* name;
        unsigned int row;
        int tag;
        int64_t applicant;
        int32_t decision;
        int32_t error;
        Wire reply;
        const char* toast;
        std::vector<int64_t> left;
    } steps[] = {
        {"accepted into a full alliance", 0, AllianceApplicationPage::kAcceptTag, 41, 1, 20014, Wire(), "alliance_is_full",
         {41, 42, 43}},
        {"declined", 1, AllianceApplicationPage::kDeclineTag, 42, 0, 0, badges(0, 1, 0), nullptr, {41, 43}},
        {"accepted", 0, AllianceApplicationPage::kAcceptTag, 41, 1, 0, Wire().add(info(Info())).add(badges(0, 0, 0)), nullptr,
         {43}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const size_t before = server.frames().size();
        ASSERT_TRUE(tapRowButton(page, s.row, s.tag));
        tick();
        const LoopbackServer::Frame request = frameAfter(before);
        EXPECT_EQ(request.payload, Wire().i32(40305).i64(s.applicant).i32(s.decision).bytes());
        if (s.error != 0) {
            fail(request, s.error);
        } else {
            answer(request, s.reply);
        }
        settle();
        if (s.toast != nullptr) {
            EXPECT_EQ(toastText(), text(s.toast));
            removeToasts();
        }
        // The ids are gathered in list order, so the comparison covers the order of the remaining
        // rows as well as their number.
        std::vector<int64_t> left;
        for (unsigned int i = 0; i < page->getData()->count(); ++i)
            left.push_back(static_cast<Player*>(page->getData()->objectAtIndex(i))->getPlayerId());
        EXPECT_EQ(left, s.left);
    }
    // Applicant 43 is still listed, yet the count is 0: it comes from the badges of the last reply
    // and is not worked out from the rows.
    EXPECT_EQ(popup->getAlliance()->getApplicationCount(), 0);
}

TEST_F(AlliancePopupLayerTest, TheShopPageSwapsTheLevelRowForLoyaltyAndLocksItemsOnlyAboveTheAlliancesLevel)
{
    Info second;
    second.level = 2;
    AlliancePopupLayer* popup = openAlliance(1, {1}, second);
    ASSERT_NE(popup, nullptr);
    // The 250 at the end is the player's loyalty, which the header shows in place of the level bar
    // as long as the shop page is open.
    EXPECT_EQ(answerTab(popup, "shop", Wire().add(info(second)).add(badges(0, 0, 0)).i32(800100).i64(250)), 40306);
    ASSERT_TRUE(popup->getShopPage()->isVisible());
    for (int i = 0; i < 5; ++i) tick();
    writeScreenSnapshot("alliance-shop");
    EXPECT_FALSE(popup->getExpBar()->isVisible());
    EXPECT_TRUE(showsText(popup, safeFormat(getString("my_alliance_loyalty"), 250LL)));

    ListTableView* table = popup->getShopPage();
    ASSERT_NE(table, nullptr);
    // The table carries the alliance as its user object, which ties the rows to the alliance whose
    // level locks them.
    EXPECT_EQ(table->getUserObject(), popup->getAlliance());
    // Made in the popup in the member page's place, at the popup's touch priority.
    EXPECT_EQ(table->getParent(), popup);
    EXPECT_TRUE(table->boundingBox().equalsToRect(popup->getMemberPage()->boundingBox()));
    EXPECT_EQ(table->getTouchPriority(), popup->getTouchPriority());
    // Counts the rows really looked at. The table keeps cells only for rows in view, so the others
    // are skipped, and the check after the loop keeps the test from passing on an empty table.
    int checked = 0;
    for (unsigned int i = 0; table->getData() != nullptr && i < table->getData()->count(); ++i) {
        auto* item = static_cast<ShopItem*>(table->getData()->objectAtIndex(i));
        CCTableViewCell* cell = table->cellAtIndex(i);
        if (cell == nullptr) continue;
        const std::string name = labelText(cell, PurchaseItemTableView::kNameTag);
        // The "(Lv:" mark must appear exactly when the item needs more than the alliance's level
        // 2: a requirement of 2 is still open, one of 3 is locked.
        EXPECT_EQ(name.find("(Lv:") != std::string::npos, item->getRequirementFactor() > 2) << name;
        ++checked;
    }
    EXPECT_GT(checked, 1);

    // A reply that raises the alliance's level in place refills the shown rows on the main update
    // after it.
    Info top = second;
    top.level = 99;
    // The info is read into the alliance directly, without a request, so the popup hears nothing
    // of it. The buffer belongs to the test and is released once it has been read.
    MISocketBuffer* buffer = info(top).buffer();
    ASSERT_TRUE(popup->getAlliance()->readInfo(buffer));
    buffer->release();
    // Runs the main update that redraws the shown rows; until then they would still carry the
    // marks for level 2.
    ScreenActions::refreshAll();
    ASSERT_EQ(popup->getAlliance()->getLevel(), 99);
    // No requirement exceeds level 99, so no visible row may keep its mark, whichever item it
    // shows.
    for (unsigned int i = 0; i < table->getData()->count(); ++i) {
        if (CCTableViewCell* cell = table->cellAtIndex(i)) {
            EXPECT_EQ(labelText(cell, PurchaseItemTableView::kNameTag).find("(Lv:"), std::string::npos) << i;
        }
    }

    // Any other page brings the level row back.
    answerTab(popup, "application", badges(0, 0, 0).i32(0));
    EXPECT_TRUE(popup->getExpBar()->isVisible());
}


TEST_F(AlliancePopupLayerTest, AShopFileWithoutTheAllianceGroupLeavesTheShopTabWithoutAPage)
{
    // The update server's shop.xml may come without group 100.
    data->bundle.download("shop.xml", "<shop></shop>");
    // The loaded shop has to be dropped first, so that load reads the file just put in place. The
    // result 1 means that a shop without any group still counts as loaded.
    Shop::sharedShop()->unload();
    ASSERT_EQ(Shop::sharedShop()->load(), 1);
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getShopPage(), nullptr);
    // The tab sends its query and reads the reply as usual even though there is no page to show,
    // so the code that switches pages has to cope with a null shop page.
    EXPECT_EQ(answerTab(popup, "shop", Wire().add(info(Info())).add(badges(0, 0, 0)).i32(800100).i64(250)), 40306);
    // The shop tab is selected over an empty page area; no other page stays.
    EXPECT_FALSE(popup->getTab("shop")->isVisible());
    // The shop page is left out of this list because it is null here.
    for (CCNode* page : {static_cast<CCNode*>(popup->getMemberPage()), static_cast<CCNode*>(popup->getWarPage()),
                         static_cast<CCNode*>(popup->getApplicationPage()), static_cast<CCNode*>(popup->getGiftPage())})
        EXPECT_FALSE(page->isVisible());
    // The level bar gives way to the loyalty only for a real shop page, so it stays in this case.
    EXPECT_TRUE(popup->getExpBar()->isVisible());
    answerTab(popup, "member", Wire().i32(1).add(whole(Info(), usualMembers(), 1, {1})));
    EXPECT_TRUE(popup->getMemberPage()->isVisible());
    popup->onCloseButton();
    settle();
    // The sample shop back for the cases after this one.
    data->bundle.download("shop.xml", SampleBundle::sampleFile("shop.xml"));
    // The shop is shared by the whole test program, so leaving the empty one loaded would make
    // later cases that use the shop page fail.
    Shop::sharedShop()->unload();
    EXPECT_EQ(Shop::sharedShop()->load(), 1);
}


TEST_F(AlliancePopupLayerTest, LongNamesKeepTheFontsTheirScreensGiveAndWrapInTheirBoxes)
{
    // Long enough to need more than one line, so a label that shrinks its font or cuts the text to
    // fit would be caught.
    const std::string longName = "The Most Honourable Company of the Northern Marches";
    Info i;
    i.name = longName;
    AlliancePopupLayer* popup = openAlliance(1, {1}, i);
    ASSERT_NE(popup, nullptr);
    answerTab(popup, "alliance_gift", giftReply({gift(11, 3600000, 0, longName)}));
    CCTableViewCell* giftRow = rowOf(popup->getGiftPage()->getTable(), 0);
    ASSERT_NE(giftRow, nullptr);

    // The list entry and the player card are built directly, with the screen as their last
    // argument, because the alliance popup shows neither of them.
    AllianceSprite* entry = AllianceSprite::create(popup->getAlliance(), CCRect(0.5f, 0.5f, 0.4f, 0.12f), CCRect(), 0, screen);
    Player* member = Player::create();
    member->setName(CCString::create("Pip"));
    member->setAllianceName(CCString::create(longName.c_str()));
    Hero* hero = Hero::create();
    hero->setId(3);
    member->setHero(hero);
    hero->release();
    PlayerSprite* card = PlayerSprite::create(member, CCRect(0.5f, 0.3f, 0.3f, 0.1f), 0, screen);
    // Given up only after the card has been made from it, as the hero was after the member had it;
    // releasing either earlier could destroy it while it is still needed.
    member->release();
    // Every font is a fraction of its parent's height.
    const struct
    {
        const char* name;
        MILabelTTF* label;
        float fraction;
        CCNode* parent;
    } cases[] = {
        {"alliance popup's name", popup->getNameLabel(), 0.0364f, popup},
        {"alliance list entry's name", entry->getNameLabel(), 0.2128f, entry},
        {"player card's alliance line", card->getAllianceLabel(), 0.2f, card},
        {"gift row's buyer", dynamic_cast<MILabelTTF*>(giftRow->getChildByTag(AllianceGiftTableView::kBuyerTag)), 0.1824f, giftRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.label, nullptr);
        // Searches for the name inside the text, as the buyer's line puts words of its own around
        // it. A shortened name would not be found.
        EXPECT_NE(std::string(c.label->getString()).find(longName), std::string::npos) << c.label->getString();
        // The label's height plays no part: a fraction of 0.2 in a parent 100 high gives size 20
        // at a font scale of 1, however many lines the text takes.
        EXPECT_FLOAT_EQ(c.label->getFontSize(), c.fraction * c.parent->getContentSize().height * g_globalFontScale);
    }
}

TEST_F(AlliancePopupLayerTest, GiftWarAndApplicationRowsStandAtTheirRectangles)
{
    AlliancePopupLayer* popup = openAlliance(1, {1});
    ASSERT_NE(popup, nullptr);
    // All three tabs are answered before any row is read. A page keeps its cells when another one
    // takes its place, so the gift and war rows can still be measured while the applications are
    // shown.
    answerTab(popup, "alliance_gift", giftReply({gift(11, 3600000)}));
    answerTab(popup, "war", badges(1, 0, 0).add(Wire().i32(0).i32(1).add(warArmy(7, 70)).i32(0).i32(0)));
    answerTab(popup, "application", badges(0, 1, 0).i32(1).add(summary(41, "Ash").str("").i64(5400)));
    CCTableViewCell* giftRow = rowOf(popup->getGiftPage()->getTable(), 0);
    CCTableViewCell* warRow = rowOf(popup->getWarPage(), 0);
    CCTableViewCell* applicationRow = rowOf(popup->getApplicationPage(), 0);
    ASSERT_NE(giftRow, nullptr);
    ASSERT_NE(warRow, nullptr);
    ASSERT_NE(applicationRow, nullptr);

    // Rectangles in fractions of the row: centre x, width (0 for a label without a box).
    const auto rectOf = [](CCNode* node, CCNode* row) {
        const CCSize size = row->getContentSize();
        CCRect box = node->boundingBox();
        if (auto* label = dynamic_cast<MILabelTTF*>(node)) {
            const float width = label->getDimensions().width;
            const float left = label->getPositionX() - label->getAnchorPoint().x * width;
            box = CCRect(left, box.origin.y, width, box.size.height);
        }
        return std::make_pair((box.getMinX() + box.size.width / 2) / size.width, box.size.width / size.width);
    };
    const auto byTag = [](CCNode* row, int tag) { return row->getChildByTag(tag); };
    // The places depend on the image widths, so they are derived here and not written as fixed
    // numbers. The text box starts 0.05 right of the frame: with q at 0.2 and b at 0.6 its centre
    // x is 0.2 + 0.05 + 0.3 = 0.55, and the text takes 98 % of the box, 0.588.
    const float q = imageWidthRatio("frame_quality_0.png", 0.855f, giftRow);
    const float b = imageWidthRatio("bg_text_1.png", 0.304f, giftRow);
    const float x = q + 0.05f + b / 2;
    const float claim = imageWidthRatio("bg_button_7.png", 0.4408f, giftRow);
    const float face = imageWidthRatio("frame_face.png", 0.76f, applicationRow);
    // The left edge of the applicant's texts: past the face, a gap of 0.03, the image that follows
    // and another 0.01.
    const float n = face + 0.03f + imageWidthRatio("bg_text_9.png", 0.38f, applicationRow) + 0.01f;
    const float button = imageWidthRatio("bg_button_7.png", 0.456f, applicationRow);
    // Right-aligned nodes are given by their right edge less half their width. The gift time ends
    // at 0.97, hence 0.97 - 0.49 b for a width of 0.98 b. The two application buttons stand side
    // by side: with a width of 0.2, decline spans 0.79 to 0.99 and accept, after a gap of 0.01,
    // 0.58 to 0.78, so its centre is 0.98 - 0.3 = 0.68. War rows are held to the x and b of the
    // gift row.
    const struct
    {
        const char* name;
        CCNode* node;
        CCNode* row;
        float centre;
        float width;
    } cases[] = {
        {"gift description", byTag(giftRow, AllianceGiftTableView::kDescriptionTag), giftRow, x, 0.98f * b},
        {"gift time", byTag(giftRow, AllianceGiftTableView::kTimeTag), giftRow, 0.97f - 0.49f * b, 0.98f * b},
        {"gift buyer", byTag(giftRow, AllianceGiftTableView::kBuyerTag), giftRow, x, 0.98f * b},
        {"gift claim", byTag(giftRow, AllianceGiftTableView::kClaimTag), giftRow, 0.97f - claim / 2, claim},
        {"war title", byTag(warRow, AllianceWarPage::kTitleTag), warRow, x, 0.98f * b},
        {"war detail", byTag(warRow, AllianceWarPage::kDetailTag), warRow, x, 0.98f * b},
        {"application decline", byTag(applicationRow, AllianceApplicationPage::kDeclineTag), applicationRow, 0.99f - button / 2,
         button},
        {"application accept", byTag(applicationRow, AllianceApplicationPage::kAcceptTag), applicationRow,
         0.98f - 1.5f * button, button},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.node, nullptr);
        const auto [centre, width] = rectOf(c.node, c.row);
        // Labels take whole points.
        EXPECT_NEAR(centre, c.centre, 3e-3);
        EXPECT_NEAR(width, c.width, 3e-3);
    }
    // The applicant's power starts where the name does.
    auto* power = dynamic_cast<MILabelTTF*>(byTag(applicationRow, AllianceApplicationPage::kPowerTag));
    ASSERT_NE(power, nullptr);
    // Only the left edge is compared, since the label's width depends on the text it shows.
    EXPECT_NEAR(power->boundingBox().getMinX() / applicationRow->getContentSize().width, n, 1e-3);
    // The gift page fills the page area, whose middle 96 % the other pages take.
    const CCRect giftPage = popup->getGiftPage()->boundingBox();
    const CCRect warPage = popup->getWarPage()->boundingBox();
    // Both pages share their middle, and the war page stands for the narrower ones: a gift page
    // 500 wide goes with a war page of 480. Half a point is allowed for rounding.
    EXPECT_NEAR(giftPage.getMinX() + giftPage.size.width / 2, warPage.getMinX() + warPage.size.width / 2, 0.5f);
    EXPECT_NEAR(giftPage.size.width * 0.96f, warPage.size.width, 0.5f);
}

}  // namespace
