/*
 * Checks the event cache and the server records that refer to its events. Loading reads
 * events.xml, keeps the events meant for the profile's login type and for this platform, and stops
 * at the first event that lacks a required attribute. Most tests edit one attribute in a copy of
 * the sample, load the result and look at which events remain. The record tests then feed binary
 * fields to a record, which finds its event in the cache by id, so the cache has to be loaded
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/StringResCache.h"
#include "data/quests/Event.h"
#include "data/quests/EventCache.h"
#include "data/quests/EventData.h"
#include "engine.h"
#include "framework/Profile.h"
#include "game/data/DataTestSupport.h"
#include "game/data/RecordTestSupport.h"
#include "model/rewards/RewardGearCraft.h"
#include "model/rewards/RewardResource.h"

namespace {

// Events whose login_type is "g" are kept under this number.
constexpr int kThisLoginType = 20;

class EventCacheTest : public SampleCacheTest
{
protected:
    void SetUp() override
    {
        SampleCacheTest::SetUp();
        // The login type is read while loading, so it must be set before a test loads the cache.
        Profile::sharedProfile()->setLoginType(kThisLoginType);
    }

    void purgeCaches() override { EventCache::purgeSharedEventCache(); }

    static EventCache* cache() { return EventCache::sharedEventCache(); }

    int loadVariant(const std::string& xml)
    {
        // This function hides the base's one of the same name, so the call has to be qualified.
        return SampleCacheTest::loadVariant(cache(), "events.xml", xml);
    }

    static std::vector<int> ids()
    {
        std::vector<int> ids;
        CCArray* events = cache()->getEvents();
        for (unsigned int i = 0; i < events->count(); ++i)
            ids.push_back(static_cast<Event*>(events->objectAtIndex(i))->getId());
        return ids;
    }

    static std::string snapshot()
    {
        std::string s;
        CCArray* events = cache()->getEvents();
        for (unsigned int i = 0; i < events->count(); ++i) {
            auto* e = static_cast<Event*>(events->objectAtIndex(i));
            // One line per event, with "-" standing for a missing file name, so that a whole cache
            // can be compared as a single string.
            s += std::to_string(e->getId()) + "|" + std::to_string(e->getType()) + "|" +
                 e->getName()->getCString() + "|" +
                 (e->getFileName() != nullptr ? e->getFileName()->getCString() : "-") + "|" +
                 e->getImage()->getCString() + "|" + std::to_string(e->getParam()) + "|" +
                 std::to_string(e->getSubParam()) + "|" + std::to_string(e->getDuration()) + "|" +
                 std::to_string(e->getLoginType()) + "|" + std::to_string(e->getPlatform()) + "|" +
                 std::to_string(e->getRewards()->count()) + "\n";
        }
        return s;
    }

    // One event record as the server sends it.
    static EventData* received(int32_t id, int32_t claimable, int64_t value1, int64_t value2,
                               int64_t value3 = 0)
    {
        // Autoreleased, so callers can use the record within one expression without releasing it.
        auto* data = new EventData();
        data->autorelease();
        // An EXPECT is needed here, since an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(data->readFromBuffer(receivedBuffer(
            LoopbackServer::Fields().int32(id).int32(claimable).int64(value1).int64(value2).int64(value3))));
        return data;
    }

    // The unedited text; each variant is made from it afresh, so edits do not add up from case to
    // case.
    const std::string sample = SampleBundle::sampleFile("events.xml");
};

TEST_F(EventCacheTest, TheSampleKeepsTheEventsOfThisBuild)
{
    EXPECT_EQ(cache()->getEvents()->count(), 0u);
    // The durations are in milliseconds: 30 days are 2592000000, which is already too large for a
    // signed 32-bit number.
    ASSERT_EQ(cache()->load(), 1);
    // 3 is for another channel, 4 for another platform.
    EXPECT_EQ(snapshot(),
              "1|0|Monthly Gold Card|-|event_gold_card.png|300|100|2592000000|-1|-1|1\n"
              "2|0|Weekly Gold Card|-|event_gold_card.png|70|50|604800000|20|2|2\n"
              "5|1|Welcome Letter|event_note_welcome.hlp|event_note.png|0|0|0|-1|-1|1\n");
    EXPECT_EQ(cache()->getEvent(3), nullptr);
    EXPECT_EQ(cache()->getEvent(4), nullptr);

    // The rewards keep the order of the file, first the gold and then the craft item.
    CCArray* rewards = cache()->getEvent(2)->getRewards();
    auto* gold = dynamic_cast<RewardResource*>(rewards->objectAtIndex(0));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getPropertyId(), 800000);
    EXPECT_EQ(gold->getAmount(), 70);
    auto* craft = dynamic_cast<RewardGearCraft*>(rewards->objectAtIndex(1));
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->getGearCraftId(), 2);

    // The note's page is in the bundle.
    const char* page = cache()->getEvent(5)->getFileName()->getCString();
    EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(
        CCFileUtils::sharedFileUtils()->fullPathForFilename(page)));

    const std::string first = snapshot();
    // A second load must replace the events, not append them to the first set.
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), first);

    // Another channel's build sees its own events instead.
    Profile::sharedProfile()->setLoginType(11);
    // The filter runs again on each load. Event 2 belongs to login type 20 and drops out, event 3
    // comes in, and 1 and 5 stay because they are for all.
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 5}));
}

TEST_F(EventCacheTest, EventsAreKeptByLoginTypeAndPlatform)
{
    struct Case
    {
        const char* loginType;
        const char* platform;
        bool kept;
    };
    // Both attributes have to match: "n" with "ios" is dropped although the platform fits, and
    // "all" matches on either side.
    const Case cases[] = {
        {"all", "all", true},
        {"g", "all", true},
        {"all", "ios", true},
        {"g", "ios", true},
        {"tb", "all", false},
        {"n", "ios", false},
        {"all", "android", false},
        {"g", "win32", false},
        // Names this build does not know are some other build's.
        {"newchannel", "all", false},
        {"all", "newplatform", false},
        {"", "all", false},
    };
    const std::string first = "<event id=\"1\"";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.loginType) + " " + c.platform);
        std::string xml = editAttribute(sample, first, "login_type", c.loginType);
        xml = editAttribute(xml, first, "platform", c.platform);
        ASSERT_EQ(loadVariant(xml), 1);
        EXPECT_EQ(cache()->getEvent(1) != nullptr, c.kept);
        // The filter drops one event, never the ones after it.
        EXPECT_NE(cache()->getEvent(5), nullptr);
    }
}

TEST_F(EventCacheTest, AnEventLackingAnAttributeEndsTheLoad)
{
    const std::string second = "<event id=\"2\"";
    // The names are taken from the sample's own element, so an attribute added there is tested as
    // required too. Event 2 has no file_name, so the optional attribute is not among them.
    for (const std::string& name : attributeNames(sample, second)) {
        SCOPED_TRACE(name);
        CapturedLog log;
        EXPECT_EQ(loadVariant(editAttribute(sample, second, name)), 0);
        // The event reports first and the cache after it, since the cache fails because of its
        // event.
        EXPECT_NE(logLines(log.take()).find("Event failed to init\nEventCache failed to init"),
                  std::string::npos);
        // Event 1 was read before the faulty one and stays; event 5 comes after it and is not
        // reached.
        EXPECT_EQ(ids(), (std::vector<int>{1}));
    }
    // "file_name" is the one optional attribute.
    ASSERT_EQ(loadVariant(editAttribute(sample, "<event id=\"5\"", "file_name")), 1);
    EXPECT_EQ(cache()->getEvent(5)->getFileName(), nullptr);
}

TEST_F(EventCacheTest, AFileNameThatLeavesTheDataFoldersIsNotKept)
{
    // Path separators of either kind, a bare ".." and an empty name are covered.
    const char* const unsafe[] = {
        "../secret.hlp", "notes/page.hlp", "/etc/passwd", "..\\page.hlp", "notes\\page.hlp", "..", ""};
    const std::string note = "<event id=\"5\"";
    for (const char* name : unsafe) {
        SCOPED_TRACE(name);
        ASSERT_EQ(loadVariant(editAttribute(sample, note, "file_name", name)), 1);
        // A refused name costs the event only its file name; the event itself stays and the load
        // succeeds.
        ASSERT_NE(cache()->getEvent(5), nullptr);
        EXPECT_EQ(cache()->getEvent(5)->getFileName(), nullptr);
    }
    // Dots inside a plain name are accepted, so the check cannot simply refuse more than one dot.
    ASSERT_EQ(loadVariant(editAttribute(sample, note, "file_name", "page.v2.hlp")), 1);
    EXPECT_STREQ(cache()->getEvent(5)->getFileName()->getCString(), "page.v2.hlp");
}

TEST_F(EventCacheTest, AnUnknownTypeIsKeptAsMinusOne)
{
    CapturedLog log;
    ASSERT_EQ(loadVariant(editAttribute(sample, "<event id=\"1\"", "type", "lottery")), 1);
    EXPECT_NE(log.take().find("[Event] Wrong event type:lottery"), std::string::npos);
    ASSERT_NE(cache()->getEvent(1), nullptr);
    EXPECT_EQ(cache()->getEvent(1)->getType(), -1);
    // The same numbers give "27 days left" for a gold card, but an event of unknown type has no
    // text.
    EXPECT_STREQ(received(1, 0, 3, 30)->getRemainingDaysText(), "");
}

TEST_F(EventCacheTest, TheServersRecordAndTheRemainingDays)
{
    ASSERT_EQ(cache()->load(), 1);
    // The second value lies beyond the 32-bit range and the first is negative, so both must come
    // through as signed 64-bit numbers.
    EventData* data = received(2, 1, -4, 9000000000LL, 77);
    EXPECT_EQ(data->getEvent(), cache()->getEvent(2));
    EXPECT_TRUE(data->isClaimable());
    EXPECT_EQ(data->getValue1(), -4);
    EXPECT_EQ(data->getValue2(), 9000000000LL);
    EXPECT_EQ(data->getValue3(), 77);
    // Only 1 was accepted as claimable above; 2 is not, so the field is more than a yes or no.
    EXPECT_FALSE(received(2, 2, 0, 0)->isClaimable());

    struct Case
    {
        int32_t id;
        int32_t claimable;
        int64_t value1;
        int64_t value2;
        // The text shows value2 - value1, here 30 - 3 = 27. It stays empty when value2 is 0 or
        // less, when the reward can be claimed, or when the event is not a gold card.
        const char* text;
    };
    const Case cases[] = {
        {2, 0, 3, 30, "27 days left"},
        {1, 2, 3, 30, "27 days left"},
        {2, 0, 3, 0, ""},
        {2, 0, 3, -5, ""},
        {2, 1, 3, 30, ""},
        {5, 0, 3, 30, ""},
        // Event 3 is another channel's: the record has no event and no text.
        {3, 0, 3, 30, ""},
        // The difference is taken in 64 bits and cut to 32, wrapping.
        {2, 0, -4294967296LL + 3, 30, "27 days left"},
        {2, 0, INT64_MIN, 30, "30 days left"},
    };
    // In the wrapping row, 30 - (-4294967296 + 3) is 4294967323, or 2^32 + 27, whose low 32 bits
    // are 27. With INT64_MIN the low 32 bits of the difference are 30.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(received(c.id, c.claimable, c.value1, c.value2)->getRemainingDaysText(), c.text);
    }
    EXPECT_EQ(received(3, 0, 3, 30)->getEvent(), nullptr);

    // A text with both numbers gets both.
    bundle.download("stringsRes.xml", "<s><string name=\"day_remain\">%d/%d days</string></s>");
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    // The days left go in first and value2 second.
    EXPECT_STREQ(received(2, 0, 3, 30)->getRemainingDaysText(), "27/30 days");
    // One with other conversions is shown as it stands.
    bundle.download("stringsRes.xml", "<s><string name=\"day_remain\">%s%n</string></s>");
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    // The numbers must not be passed to such a text: %s and %n would take them for pointers, and
    // %n would write through one.
    EXPECT_STREQ(received(2, 0, 3, 30)->getRemainingDaysText(), "%s%n");
}

TEST_F(EventCacheTest, ARecordReadAgainTakesTheNewEventAndASetEventIsKept)
{
    ASSERT_EQ(cache()->load(), 1);
    auto* data = new EventData();
    EXPECT_TRUE(data->readFromBuffer(
        receivedBuffer(LoopbackServer::Fields().int32(2).int32(0).int64(0).int64(0).int64(0))));
    Event* weekly = data->getEvent();
    ASSERT_NE(weekly, nullptr);
    // Setting the event the record already holds must not release it on the way.
    data->setEvent(weekly);
    EXPECT_EQ(data->getEvent(), weekly);
    // An unknown id leaves no event behind.
    EXPECT_TRUE(data->readFromBuffer(
        receivedBuffer(LoopbackServer::Fields().int32(99).int32(0).int64(0).int64(0).int64(0))));
    // The read itself succeeds, but the event of the previous read must not remain.
    EXPECT_EQ(data->getEvent(), nullptr);
    // The record keeps its event across a reload of the cache.
    data->setEvent(cache()->getEvent(5));
    ASSERT_EQ(cache()->load(), 1);
    ASSERT_NE(data->getEvent(), nullptr);
    // Reading the type goes through the old event, so the record needs its own reference to it
    // once the cache has reloaded.
    EXPECT_EQ(data->getEvent()->getType(), Event::kNote);
    // A short record reports it.
    EXPECT_FALSE(data->readFromBuffer(receivedBuffer(LoopbackServer::Fields().int32(2).int32(0))));
    data->release();
}

}  // namespace
