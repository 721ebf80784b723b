/*
 * Tests the event list popup: which parts of a row show for an event's type and flag, what a press
 * on them does, and how the list is replaced by a claim's reply. Entries are built either from
 * wire bytes, which name an event by id, or from XML, which gives the entry its own event object.
 * The list goes in when the popup is shown and is later read back from the table by row and tag.
 * Claims run against the loopback server, while purchases are only looked up in the inherited
 * opened list.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <vector>

#include "data/help/Help.h"
#include "data/quests/Event.h"
#include "data/quests/EventCache.h"
#include "data/quests/EventData.h"
#include "framework/ui/MILabelTTF.h"
#include "game/data/DataTestSupport.h"
#include "game/screens/other/QuestScreensTestSupport.h"
#include "protocol/quests/ProtocolEventReward.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/other/EventListPopupLayer.h"
#include "screens/other/EventTableView.h"
#include "screens/other/HelpPopupLayer.h"
#include "screens/other/RewardLineSprite.h"

namespace {

class EventListPopupLayerTest : public QuestScreensTest
{
protected:
    // The events travel as the popup's object argument, so the list must be complete before this
    // call.
    EventListPopupLayer* openList(CCArray* events)
    {
        EXPECT_TRUE(ScreenSeams::showPopup(ScreenNames::kEventListPopupLayer, 0, events));
        settle();
        return keep(topPopup<EventListPopupLayer>());
    }

    // An event record as the server sends it.
    static EventData* record(int32_t id, bool flag, int64_t used, int64_t days)
    {
        // Autoreleased at once: the array given to openList has to keep the entry alive.
        auto* data = new EventData();
        data->autorelease();
        // Field order on the wire: id, flag as 1 or 0, used, days and a closing zero. The replies
        // further down spell out the same five fields by hand.
        MISocketBuffer* buffer = Wire().i32(id).i32(flag ? 1 : 0).i64(used).i64(days).i64(0).buffer();
        EXPECT_TRUE(data->readFromBuffer(buffer));
        buffer->release();
        return data;
    }
    // An entry of an event the data file describes so.
    static EventData* entryOf(const char* xml)
    {
        TiXmlDocument document;
        document.Parse(xml);
        // The event is attached directly and not looked up in the event cache, so an id or file
        // name the game data does not have can be used.
        auto* event = new Event();
        EXPECT_TRUE(event->initWithXml(document.RootElement()));
        auto* data = new EventData();
        data->autorelease();
        data->setEvent(event);
        event->release();
        return data;
    }
    // Builds a new entry on each call, so no two lists share one.
    static EventData* note() { return entryOf(kNote); }

    // The event ids of the table's rows, in order.
    static std::vector<int32_t> rowIds(EventListPopupLayer* list)
    {
        std::vector<int32_t> ids;
        CCArray* rows = list->getTable()->getData();
        for (unsigned int i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* entry = static_cast<EventData*>(rows->objectAtIndex(i));
            // An entry without an event gives -1 instead of being skipped, so the positions still
            // match the rows.
            ids.push_back(entry->getEvent() != nullptr ? entry->getEvent()->getId() : -1);
        }
        return ids;
    }
    static CCNode* part(EventListPopupLayer* list, unsigned int row, int tag)
    {
        CCTableViewCell* cell = list->getTable()->cellAtIndex(row);
        return cell != nullptr ? cell->getChildByTag(tag) : nullptr;
    }
    // False for a part that is hidden and for one that is not there. Where a part must not exist
    // at all, the tests ask part() for null instead.
    static bool shows(EventListPopupLayer* list, unsigned int row, int tag)
    {
        CCNode* node = part(list, row, tag);
        return node != nullptr && node->isVisible();
    }

    // Id 5 is what a claim of this note must send, and its one reward is what makes the reward
    // line show.
    static constexpr const char* kNote =
        "<event id=\"5\" type=\"note\" name_res_id=\"event_note_welcome\" file_name=\"event_note_welcome.hlp\""
        " image=\"event_note.png\" param=\"0\" sub_param=\"0\" duration=\"0\" login_type=\"all\" platform=\"all\">"
        "<reward type=\"resource\" status=\"food\" amount=\"5000\"/></event>";
};

TEST_F(EventListPopupLayerTest, EachRowShowsWhatItsFlagAndTypeAllow)
{
    // The same gold card is listed twice, with and without its flag, so the difference between
    // rows 0 and 2 comes from the flag alone.
    EventListPopupLayer* list = openList(listOf({record(1, true, 3, 30), note(), record(1, false, 3, 30)}));
    ASSERT_NE(list, nullptr);
    snapshot("event-list");
    const EventTableView::Tags& t = EventTableView::kTags;
    struct Case
    {
        unsigned int row;
        bool highlighted, days, claim, goTo;
    };
    // The note is highlighted although its flag is not set, and it offers go-to instead of claim.
    // The day counter belongs only to the card that is running.
    const Case cases[] = {
        {0, true, false, true, false},   // a gold card to claim
        {1, true, false, false, true},   // a note
        {2, false, true, false, true},   // a gold card running
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(shows(list, c.row, t.highlightedBackground), c.highlighted);
        // The two backgrounds exclude each other: a row shows exactly one.
        EXPECT_EQ(shows(list, c.row, t.plainBackground), !c.highlighted);
        EXPECT_EQ(shows(list, c.row, t.counter), c.days);
        EXPECT_EQ(shows(list, c.row, t.claim), c.claim);
        EXPECT_EQ(shows(list, c.row, t.goTo), c.goTo);
        EXPECT_TRUE(shows(list, c.row, t.rewards));
    }
    auto* days = dynamic_cast<MILabelTTF*>(part(list, 2, t.counter));
    ASSERT_NE(days, nullptr);
    // The expected text comes from a second record with the same numbers, so the test does not fix
    // its wording.
    EXPECT_STREQ(days->getString(), record(1, false, 3, 30)->getRemainingDaysText());
}

TEST_F(EventListPopupLayerTest, AnEventWithoutRewardsHidesItsRewardLine)
{
    // The event element has no reward child, unlike kNote.
    EventListPopupLayer* list = openList(listOf({entryOf(
        "<event id=\"77\" type=\"gold_card\" name_res_id=\"event_gold_card_month\" image=\"event_gold_card.png\""
        " param=\"0\" sub_param=\"0\" duration=\"0\" login_type=\"all\" platform=\"all\"/>")}));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(shows(list, 0, EventTableView::kTags.rewards));
}

TEST_F(EventListPopupLayerTest, AnEventTheCacheLacksShowsAnEmptyRowThatSendsAndOpensNothing)
{
    // The server may name an event of another platform, or one the downloaded events.xml lacks.
    ASSERT_EQ(EventCache::sharedEventCache()->getEvent(999), nullptr);
    // One record for each flag value, as the flag alone decides between go-to and claim when there
    // is no event to ask.
    EventListPopupLayer* list = openList(listOf({record(999, false, 3, 30), record(999, true, 3, 30)}));
    ASSERT_NE(list, nullptr);
    const EventTableView::Tags& t = EventTableView::kTags;
    // Counts the claim requests among all frames so far, so other traffic cannot fail the test.
    const auto claims = [this] {
        size_t count = 0;
        for (const LoopbackServer::Frame& frame : server.frames()) count += frame.code == ProtocolEventReward::kCode;
        return count;
    };
    // The row still waiting shows its go-to button; the flagged one its claim stamp.
    EXPECT_TRUE(shows(list, 0, t.goTo));
    EXPECT_TRUE(shows(list, 1, t.claim));
    for (unsigned int row : {0u, 1u}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(part(list, row, t.icon), nullptr);
        EXPECT_FALSE(shows(list, row, t.rewards));
        // The cell itself is pressed in both rows; the go-to button only in row 0, where it shows.
        press(list->getTable()->cellAtIndex(row));
        if (shows(list, row, t.goTo)) press(part(list, row, t.goTo));
        EXPECT_EQ(claims(), 0u);
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(topPopup<EventListPopupLayer>(), list);
    }
}

TEST_F(EventListPopupLayerTest, ANoteNotYetClaimableToastsAndTakesTheListItIsSent)
{
    EventListPopupLayer* list = openList(listOf({note(), record(1, false, 3, 30)}));
    ASSERT_NE(list, nullptr);
    const size_t before = server.frames().size();
    // Pressing the highlighted background of a note is a claim too, although the row shows no
    // claim stamp.
    press(part(list, 0, EventTableView::kTags.highlightedBackground));
    const LoopbackServer::Frame claim = expectRequest(before, ProtocolEventReward::kCode, Wire().i32(5));
    // The event status, then the server's list of one card.
    answerError(claim, 20013, Wire().i32(0).i32(0).i32(1).i32(1).i32(0).i64(3).i64(30).i64(0));
    // The last five values of the reply are the card in record() order: id 1, flag 0, 3 used, 30
    // days, 0. The 1 ahead of them is the length of the list.
    settle();
    EXPECT_EQ(toastText(), text("event_reward_not_available"));
    EXPECT_EQ(topPopup<EventListPopupLayer>(), list);
    // The server's list as it came: the note the table showed before is not added back.
    EXPECT_EQ(rowIds(list), (std::vector<int32_t>{1}));
    // A refused claim still replaces the list, but must not open a reward popup.
    EXPECT_EQ(topPopup<RewardPopupLayer>(), nullptr);
}

TEST_F(EventListPopupLayerTest, AClaimShowsItsRewardsOverTheListTheReplySent)
{
    EventListPopupLayer* list = openList(listOf({record(1, true, 3, 30), note()}));
    ASSERT_NE(list, nullptr);
    const size_t before = server.frames().size();
    press(part(list, 0, EventTableView::kTags.claim));
    const LoopbackServer::Frame claim = expectRequest(before, ProtocolEventReward::kCode, Wire().i32(1));
    // The rewards come first and the new list last: one card with id 1, flag 0, 4 used, 30 days,
    // 0. The note is left out on purpose, so that a list merged instead of replaced would show up
    // in rowIds.
    answer(claim, Wire().add(goldRewards(1)).i32(0).i32(0).i32(0).i32(1).i32(1).i32(0).i64(4).i64(30).i64(0));
    settle();
    RewardPopupLayer* reward = topPopup<RewardPopupLayer>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getShownCount(), 1);
    // Only the card the reply lists, now running.
    EXPECT_EQ(rowIds(list), (std::vector<int32_t>{1}));
    // The card's flag went from 1 to 0, so its row changes from the claim stamp to the day
    // counter.
    EXPECT_TRUE(shows(list, 0, EventTableView::kTags.counter));
}

TEST_F(EventListPopupLayerTest, GoToReadsANoteOrBuysAGoldCardAndANoteWithoutItsFileShowsAnEmptyPage)
{
    // One row for each outcome of go-to: a note with a file, a gold card, and a note whose file
    // name has a folder in it.
    EventListPopupLayer* list = openList(listOf({note(), record(1, false, 3, 30),
                                                 entryOf("<event id=\"6\" type=\"note\" name_res_id=\"x\""
                                                         " file_name=\"../secret.hlp\" image=\"event_note.png\" param=\"0\""
                                                         " sub_param=\"0\" duration=\"0\" login_type=\"all\" platform=\"all\"/>")}));
    ASSERT_NE(list, nullptr);
    press(part(list, 0, EventTableView::kTags.goTo));
    HelpPopupLayer* help = topPopup<HelpPopupLayer>();
    ASSERT_NE(help, nullptr);
    // The list is hidden, not closed, while the help is open; the same object is shown again
    // afterwards.
    EXPECT_FALSE(list->isVisible());
    help->onCloseButton();
    settle();
    EXPECT_TRUE(list->isVisible());

    press(part(list, 1, EventTableView::kTags.goTo));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, ScreenNames::kPurchasePopupLayer);
    // The value is 0 here, where the boost popup's purchase passes 1.
    EXPECT_EQ(opened[0].value, 0);

    // The file name with a folder is dropped with the data: a missing file, so the viewer opens
    // with a page without title or items, and the list comes back when it closes.
    CapturedLog log;
    // The log must be captured before the press, because the message is written while the viewer
    // opens.
    press(part(list, 2, EventTableView::kTags.goTo));
    EXPECT_NE(log.take().find("Help failed to init"), std::string::npos);
    HelpPopupLayer* empty = topPopup<HelpPopupLayer>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getHelp()->getTitle(), nullptr);
    // The help object and its item array must both exist even for a missing file; only the title
    // is null.
    EXPECT_EQ(empty->getHelp()->getItems()->count(), 0u);
    EXPECT_FALSE(list->isVisible());
    empty->onCloseButton();
    settle();
    EXPECT_EQ(topPopup<HelpPopupLayer>(), nullptr);
    EXPECT_TRUE(list->isVisible());
}

}  // namespace
