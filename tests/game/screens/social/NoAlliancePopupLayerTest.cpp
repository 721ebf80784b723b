/*
 * Tests the popup that lists alliances to join and has panes to create one or search for one by
 * number. Each test opens it with two prepared entries, taps or calls a pane, and compares the
 * request that reaches the loopback server. It then replies or fails that request and checks the
 * toast and what is shown. Where a success would lead on to the alliance popup, a hook records the
 * alliance's id instead. Tests that go through several replies either reopen the popup for each
 * row or rely on the state the previous row left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/MISafeFormat.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MIMenu.h"
#include "game/screens/social/AllianceTestSupport.h"
#include "screens/social/AllianceCreateSprite.h"
#include "screens/common/ScreenNames.h"
#include "screens/social/AllianceSearchSprite.h"
#include "screens/social/AllianceSprite.h"
#include "screens/social/AllianceTableView.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/social/NoAlliancePopupLayer.h"
#include "support/ScreenSnapshot.h"

using namespace AllianceWire;

namespace {

class NoAlliancePopupLayerTest : public AllianceScreenTest
{
protected:
    // The alliance popup that a join or a create asks for, by its alliance's id, instead of shown.
    void watchAlliancePopup()
    {
        // Must be set before the reply arrives. Returning null means no popup is made, so the id
        // recorded here is the only trace of the request for one.
        ScreenSeams::setPopup(ScreenNames::kAlliancePopupLayer, [this](int32_t, CCObject* object) -> MIPopupLayer* {
            auto* alliance = dynamic_cast<Alliance*>(object);
            // An object that is not an alliance, or none at all, is recorded as -1 and fails the
            // comparison instead of crashing.
            alliancePopups.push_back(alliance != nullptr ? alliance->getId() : -1);
            return nullptr;
        });
    }
    // Grows with each request for the popup, so a loop has to clear it between rows.
    std::vector<int64_t> alliancePopups;

    // The popup with a list of two alliances: one open, one by application without a leader.
    NoAlliancePopupLayer* openWithList()
    {
        auto* list = new CCArray();
        // The entries are read from wire records, the way a server reply would fill them.
        for (const Wire& entry : {searchEntry(11, "Oak"), searchEntry(12, "Elm", false, 1)}) {
            Alliance* alliance = Alliance::create();
            MISocketBuffer* buffer = entry.buffer();
            EXPECT_TRUE(alliance->readSearchEntry(buffer));
            buffer->release();
            list->addObject(alliance);
            // The array retains what is added to it, so the reference from create() can be
            // dropped.
            alliance->release();
        }
        NoAlliancePopupLayer* popup = open(NoAlliancePopupLayer::create(list));
        list->release();
        return popup;
    }

    std::string nameTooLong() const
    {
        return safeFormat(getString("alliance_name_too_long"), GameData::sharedGameData()->getAllianceNameLengthMax());
    }
};

// Repeats whole pieces, so a multi-byte character stays intact: "\xC3\xA9" taken 3 times is 3
// characters in 6 bytes.
std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST_F(NoAlliancePopupLayerTest, TheListShowsEachAllianceWithItsLeaderAndRecruitment)
{
    NoAlliancePopupLayer* popup = openWithList();
    ASSERT_NE(popup, nullptr);
    // The list is what the popup shows first, before a tab is tapped.
    EXPECT_TRUE(popup->getTable()->isVisible());
    EXPECT_TRUE(showsText(popup, safeFormat("%s:%s", text("leader").c_str(), "Lead")));
    EXPECT_TRUE(showsText(popup, safeFormat("%s%lld", text("recruitment_factor").c_str(), 100LL)));
    // Without a leader the entry says so, and its mail button has no one to write to.
    EXPECT_TRUE(showsText(popup, text("none")));
    EXPECT_TRUE(showsText(popup, text("apply_recruitment")));
    writeScreenSnapshot("alliance-none-list");
}

TEST_F(NoAlliancePopupLayerTest, ANameIsCheckedBeforeTheCreateIsSent)
{
    NoAlliancePopupLayer* popup = openWithList();
    ASSERT_NE(popup, nullptr);
    tapButton(popup, "create_alliance");
    ASSERT_TRUE(popup->getCreatePane()->isVisible());
    settle();
    writeScreenSnapshot("alliance-none-create");
    // Read from the game data, so the rows stay at the edge when the limit changes.
    const int max = GameData::sharedGameData()->getAllianceNameLengthMax();
    struct Case
    {
        std::string name;
        std::string toast;  // empty: sent
        // Kept apart from the toast, because a name can also be turned down without one.
        bool sent;
    };
    // With a limit of 10, ten accented letters (20 bytes) would still be sent while eleven plain
    // ones would be refused. A control character and a four-byte character are both invalid,
    // however short the name.
    const Case cases[] = {
        {"", "", false},
        {"Oak\x01", text("input_contain_invalid_char"), false},
        {"Oak\xF0\x9F\x8C\xB3", text("input_contain_invalid_char"), false},
        {repeated("a", max), "", true},
        // Characters, not bytes, are counted.
        {repeated("\xC3\xA9", max), "", true},
        {repeated("a", max + 1), nameTooLong(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = server.frames().size();
        // Calling the pane directly hands the name to the check without the name box or the
        // button. The result tells whether a request went out.
        EXPECT_EQ(popup->getCreatePane()->tryCreate(c.name), c.sent);
        if (!c.sent) {
            EXPECT_TRUE(nothingSentAfter(before));
            if (!c.toast.empty()) {
                EXPECT_EQ(toastText(), c.toast);
            }
            continue;
        }
        const LoopbackServer::Frame request = frameAfter(before);
        EXPECT_EQ(request.payload, Wire().i32(40301).str(c.name).i32(0).bytes());
        // An error answers the request without giving the player an alliance, so the same popup
        // serves the next row.
        fail(request, 20004);
        // Takes down a message box the error may have raised, so it does not lie over the next
        // row.
        removeMessageBoxes(screen);
    }
}

TEST_F(NoAlliancePopupLayerTest, TheCreateButtonSendsTheTypedNameAndEachReplyIsTold)
{
    struct Case
    {
        int32_t error;  // 0: success
        std::string toast;
        bool allianceShown;
    };
    // Set once before the loop; the success row depends on it to see which alliance is asked for.
    watchAlliancePopup();
    const Case cases[] = {
        {0, text("create_success"), true},
        {20019, text("already_join_alliance"), false},
        {20008, text("name_exist"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Each row gets its own popup, since a success may close it.
        NoAlliancePopupLayer* popup = openWithList();
        ASSERT_NE(popup, nullptr);
        tapButton(popup, "create_alliance");
        popup->getCreatePane()->getNameBox()->setText("Birch");
        const size_t before = server.frames().size();
        tapButton(popup, "create");
        const LoopbackServer::Frame request = frameAfter(before);
        EXPECT_EQ(request.payload, Wire().i32(40301).str("Birch").i32(0).bytes());
        if (c.error == 0) {
            answer(request, Wire().i64(77).i32(800000).i32(0).add(whole(Info(), usualMembers(), 1, {1})));
        } else {
            fail(request, c.error);
        }
        settle();
        EXPECT_EQ(toastText(), c.toast);
        // Only the success may ask for the alliance popup. After a refusal nothing may have been
        // recorded.
        EXPECT_EQ(alliancePopups, c.allianceShown ? std::vector<int64_t>{77} : std::vector<int64_t>{});
        alliancePopups.clear();
        // A refused create leaves the popup open. It is closed here so that the next row does not
        // find two; the check covers the row where it is already gone.
        if (auto* left = shown<NoAlliancePopupLayer>()) left->onCloseButton();
        settle();
    }
}

TEST_F(NoAlliancePopupLayerTest, JoinRepliesOpenTheAllianceOrTellWhyNot)
{
    struct Case
    {
        int32_t error;  // 0: success
        // Splits the replies without an error: true means the player is in at once, false that an
        // application now waits to be accepted.
        bool withAlliance;
        std::string toast;
    };
    watchAlliancePopup();
    const Case cases[] = {
        {0, true, text("join_success")},
        {0, false, text("wait_for_accept")},
        {20019, false, text("already_join_alliance")},
        {20013, false, text("alliance_not_meet_requirement")},
        {20014, false, text("alliance_is_full")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        NoAlliancePopupLayer* popup = openWithList();
        ASSERT_NE(popup, nullptr);
        // The entry's buttons take touches at the table's own priority.
        for (MIMenu* menu : nodesOf<MIMenu>(popup->getTable()->cellAtIndex(0)))
            EXPECT_EQ(menu->getTouchPriority(), popup->getTable()->getTouchPriority());
        const size_t before = server.frames().size();
        tapButton(popup->getTable(), "join");
        const LoopbackServer::Frame request = frameAfter(before);
        // 11 is the id of Oak, the first entry of the list.
        EXPECT_EQ(request.payload, Wire().i32(40303).i64(11).bytes());
        if (c.error != 0) {
            fail(request, c.error);
        } else if (c.withAlliance) {
            // The leading 1 announces the alliance record that follows. The 0 in the other branch
            // stands alone, with no record to read.
            answer(request, Wire().i32(1).add(whole(Info(), usualMembers(), 2, {2})));
        } else {
            answer(request, Wire().i32(0));
        }
        settle();
        EXPECT_EQ(toastText(), c.toast);
        // 77 is the alliance in the reply, not the tapped entry's 11, so the popup is opened from
        // what the server sent.
        EXPECT_EQ(alliancePopups, c.withAlliance ? std::vector<int64_t>{77} : std::vector<int64_t>{});
        alliancePopups.clear();
        // Without an alliance an application was filed and the popup stays.
        if (auto* left = shown<NoAlliancePopupLayer>()) left->onCloseButton();
        settle();
    }
}

TEST_F(NoAlliancePopupLayerTest, ASearchSendsTheTextsLeadingNumberAndKeepsTheLastFind)
{
    NoAlliancePopupLayer* popup = openWithList();
    ASSERT_NE(popup, nullptr);
    tapButton(popup, "search_alliance");
    AllianceSearchSprite* pane = popup->getSearchPane();
    ASSERT_TRUE(pane->isVisible());
    EXPECT_FALSE(pane->getResult()->isVisible());

    // An empty text sends nothing; any other goes out as its leading number, -1 when it has none.
    size_t before = server.frames().size();
    tapButton(popup, "search");
    EXPECT_TRUE(nothingSentAfter(before));
    EXPECT_EQ(toastText(), std::string());
    // Reading stops at the first character that is no digit, so "12a" becomes 12. Zero and
    // negative numbers go out as they are, and a number too large for 64 bits is held at INT64_MAX
    // instead of wrapping round.
    const std::pair<const char*, int64_t> typed[] = {
        {"abc", -1}, {"-5", -5}, {"0", 0}, {"12a", 12}, {"99999999999999999999", INT64_MAX}};
    for (const auto& [entered, id] : typed) {
        SCOPED_TRACE(entered);
        before = server.frames().size();
        pane->getNumberBox()->setText(entered);
        tapButton(popup, "search");
        const LoopbackServer::Frame request = frameAfter(before);
        EXPECT_EQ(request.payload, Wire().i32(40302).i64(id).bytes());
        answer(request, Wire().i32(0));
        EXPECT_EQ(toastText(), text("alliance_not_exist"));
        // Nothing has been found yet, so a miss must not bring up the result.
        EXPECT_FALSE(pane->getResult()->isVisible());
    }

    before = server.frames().size();
    pane->getNumberBox()->setText("42");
    tapButton(popup, "search");
    LoopbackServer::Frame request = frameAfter(before);
    EXPECT_EQ(request.payload, Wire().i32(40302).i64(42).bytes());
    answer(request, Wire().i32(1).add(searchEntry(42, "Ash")));
    ASSERT_TRUE(pane->getResult()->isVisible());
    EXPECT_EQ(pane->getResult()->getAlliance()->getId(), 42);

    struct Case
    {
        Wire reply;
        // When this is not 0 the request is failed with it and the row's reply goes unused.
        int32_t error;
        std::string toast;
    };
    const Case cases[] = {{Wire().i32(0), 0, text("alliance_not_exist")}, {Wire(), 20019, text("already_join_alliance")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        before = server.frames().size();
        // The box still holds 42 from the search above, so each row repeats that search.
        tapButton(popup, "search");
        request = frameAfter(before);
        if (c.error == 0) {
            answer(request, c.reply);
        } else {
            fail(request, c.error);
        }
        EXPECT_EQ(toastText(), c.toast);
        // Neither a miss nor an error clears the pane: the alliance found before stays.
        EXPECT_EQ(pane->getResult()->getAlliance()->getId(), 42);
    }
}

TEST_F(NoAlliancePopupLayerTest, TheJoinTabAsksForAFreshListAndSelectsOnlyWithTheReply)
{
    NoAlliancePopupLayer* popup = openWithList();
    ASSERT_NE(popup, nullptr);
    // Leaves the list first, so that the return to it can be observed.
    tapButton(popup, "create_alliance");
    const size_t before = server.frames().size();
    tapButton(popup, "join_alliance");
    const LoopbackServer::Frame request = frameAfter(before);
    EXPECT_EQ(request.payload, Wire().i32(40304).bytes());
    // The tap alone does not switch panes: the create pane stays until the new list has arrived.
    EXPECT_TRUE(popup->getCreatePane()->isVisible());
    answer(request, Wire().i32(0).i32(1).add(searchEntry(31, "Yew")));
    EXPECT_TRUE(popup->getTable()->isVisible());
    EXPECT_FALSE(popup->getCreatePane()->isVisible());
    // The reply replaces the two entries the popup was opened with; had it been added to them, the
    // count would be 3. Stopping here on a mismatch also keeps the next line from reading an empty
    // list.
    ASSERT_EQ(popup->getTable()->getData()->count(), 1u);
    EXPECT_EQ(static_cast<Alliance*>(popup->getTable()->getData()->objectAtIndex(0))->getId(), 31);
}

}  // namespace
