/*
 * Checks the list of chat channels read from XML, and the selected tab that is stored beside it.
 * The tests load a file, turn the list into short strings and compare these, so order and
 * duplicates show up as well as content. Loading replaces the channels but leaves the tab alone. A
 * file that cannot be parsed keeps the previous list, while a bad record cuts the new list short
 * at that point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/chat/ChatChannel.h"
#include "data/chat/ChatChannelCache.h"
#include "engine.h"
#include "game/data/CacheTestSupport.h"
#include "game/data/DataTestSupport.h"

namespace {

class ChatChannelCacheTest : public testing::Test
{
protected:
    // The tab and the channels live in a shared cache, so without the purge they would carry over
    // into the next test.
    void TearDown() override
    {
        ChatChannelCache::purgeSharedChatChannelCache();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static ChatChannelCache* cache() { return ChatChannelCache::sharedChatChannelCache(); }

    // Gives "id:text" for each channel in list order. A null list gives an empty result, so it can
    // be called whatever state the cache is in.
    static std::vector<std::string> channels()
    {
        std::vector<std::string> result;
        CCArray* list = cache()->getChannels();
        for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
            auto* channel = static_cast<ChatChannel*>(list->objectAtIndex(i));
            result.push_back(std::to_string(channel->getId()) + ":" + channel->getText()->getCString());
        }
        return result;
    }
};

TEST_F(ChatChannelCacheTest, TheSampleChannelsAndTheTabKeptAcrossLoads)
{
    SampleBundle bundle;
    // Before any load this list is empty rather than null.
    EXPECT_EQ(cache()->getChannels()->count(), 0u);
    EXPECT_EQ(cache()->getChatChannel(1), nullptr);
    // Set before the first load on purpose: the value has to survive that load as well as the
    // reload further down.
    cache()->setCurrentTab(1);
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(channels(), (std::vector<std::string>{"1:World", "2:Trade", "3:Newcomers"}));
    EXPECT_STREQ(cache()->getChatChannel(3)->getText()->getCString(), "Newcomers");
    EXPECT_EQ(cache()->getChatChannel(4), nullptr);
    EXPECT_EQ(cache()->getCurrentTab(), 1);

    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(channels(), (std::vector<std::string>{"1:World", "2:Trade", "3:Newcomers"}));
    EXPECT_EQ(cache()->getCurrentTab(), 1);
    cache()->unload();
    EXPECT_EQ(cache()->getChatChannel(1), nullptr);
}

// Ids are not required to be unique: both records stay in the list and a lookup returns the
// earlier one. The room element is skipped without failing the load, even though it has the same
// attributes.
TEST_F(ChatChannelCacheTest, TheFirstOfTwoEqualIdsIsFound)
{
    GameFolders folders;
    ASSERT_EQ(loadFrom(folders, "chat_channels.xml",
                       dataFile("chat_channels",
                                "<chat_channel id=\"5\" text=\"first\"/><room id=\"5\" text=\"no\"/>"
                                "<chat_channel id=\"5\" text=\"second\"/>"),
                       cache()),
              1);
    EXPECT_EQ(channels(), (std::vector<std::string>{"5:first", "5:second"}));
    EXPECT_STREQ(cache()->getChatChannel(5)->getText()->getCString(), "first");
}

TEST_F(ChatChannelCacheTest, AChannelLackingAnAttributeOrABrokenFileEndsTheLoad)
{
    GameFolders folders;
    const std::string second = "<chat_channel id=\"2\" text=\"Trade\"/>";
    // Each pass drops one attribute from the Trade record and puts the result between two good
    // ones. Only World is left afterwards, because loading stops at the broken record and does not
    // go on to the good copy behind it.
    for (const auto& [name, cut] : withoutEachAttribute(second)) {
        SCOPED_TRACE(name);
        CapturedLog log;
        EXPECT_EQ(
            loadFrom(folders, "chat_channels.xml",
                     dataFile("chat_channels", "<chat_channel id=\"1\" text=\"World\"/>" + cut + second),
                     cache()),
            0);
        const std::string lines = log.take();
        // The channel's line, then the cache's.
        EXPECT_NE(lines.find("chat_channel failed to init\nEngine: chat_channel failed to init"),
                  std::string::npos)
            << lines;
        EXPECT_EQ(channels(), (std::vector<std::string>{"1:World"}));
    }
    // None of these can be parsed, so the list left by the loop above, just World, has to survive
    // each of them.
    for (const char* bad : {"", "<chat_channels>", "\x01\x02"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(loadFrom(folders, "chat_channels.xml", bad, cache()), 0);
        EXPECT_EQ(channels(), (std::vector<std::string>{"1:World"}));
    }
    // An attribute that is present but not a number passes: "x9" is read as 0 and the load
    // succeeds.
    ASSERT_EQ(loadFrom(folders, "chat_channels.xml",
                       dataFile("chat_channels", "<chat_channel id=\"x9\" text=\"T\"/>"), cache()),
              1);
    EXPECT_EQ(channels(), (std::vector<std::string>{"0:T"}));
}

}  // namespace
