/*
 * Tests the shared ban word cache: reading its words from XML, masking them in a text and telling
 * whether a text holds one. Latin words match as whole tokens between spaces, Chinese ones
 * anywhere, and the mask has one asterisk per byte. The cache is purged after each test, so a test
 * starts without words and loads the sample bundle or a file built in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/chat/BanWordCache.h"
#include "engine.h"
#include "game/data/CacheTestSupport.h"
#include "game/data/DataTestSupport.h"

namespace {

class BanWordCacheTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Purging the singleton keeps its words from reaching the next test; the pool is popped
        // afterwards to let go of what was autoreleased meanwhile.
        BanWordCache::purgeSharedBanWordCache();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static BanWordCache* cache() { return BanWordCache::sharedBanWordCache(); }

    static std::vector<std::string> words()
    {
        std::vector<std::string> result;
        CCArray* words = cache()->getWords();
        for (unsigned int i = 0; words != nullptr && i < words->count(); ++i)
            result.push_back(static_cast<CCString*>(words->objectAtIndex(i))->getCString());
        return result;
    }

    static std::string file(const std::vector<std::string>& banned)
    {
        std::string children;
        // Words go in unescaped, so they must not hold characters that XML reserves, such as & or
        // a double quote.
        for (const std::string& word : banned) children += "<ban_word text=\"" + word + "\"/>";
        return dataFile("ban_words", children);
    }
};

// A Chinese character here takes three bytes in UTF-8, so the two of the sample word give six
// asterisks. "cheat!" is a different token because of its mark, and "Cheat" differs in case, so
// neither matches.
TEST_F(BanWordCacheTest, TheSampleWordsAreFoundLatinAsWholeTokensChineseAnywhere)
{
    SampleBundle bundle;
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(words(), (std::vector<std::string>{"外挂", "cheat"}));
    EXPECT_STREQ(cache()->filter("no cheat here"), "no ***** here");
    EXPECT_STREQ(cache()->filter("cheater cheat!"), "cheater cheat!");
    EXPECT_STREQ(cache()->filter("买外挂吗 ok"), "买******吗 ok");
    EXPECT_TRUE(cache()->containsBanWord("用外挂"));
    EXPECT_TRUE(cache()->containsBanWord("a cheat"));
    EXPECT_FALSE(cache()->containsBanWord("cheats Cheat"));

    // A second load replaces the words instead of adding to them.
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(words(), (std::vector<std::string>{"外挂", "cheat"}));
}

TEST_F(BanWordCacheTest, MatchingCases)
{
    GameFolders folders;
    // Length counts bytes: 坏人 has 6, 坏 and abc have 3 each, ab 2 and x 1. Were 坏 masked before 坏人,
    // the 人 would be left standing.
    ASSERT_EQ(loadFrom(folders, "ban_words.xml", file({"ab", "abc", "坏人", "x", "坏"}), cache()), 1);
    // Longest first; among equals the later word of the file first.
    EXPECT_EQ(words(), (std::vector<std::string>{"坏人", "坏", "abc", "ab", "x"}));

    struct Case
    {
        const char* text;
        const char* filtered;
    };
    // In 坏坏人 the pair takes six asterisks and the single 坏 before it three, which makes nine.
    const Case cases[] = {
        {"abc", "***"},
        {"abcd xabc", "abcd xabc"},
        {"ab", "**"},
        {"ABC", "ABC"},
        {"abc  ab", "***  **"},
        {" x ", " * "},
        {"好坏人们", "好******们"},
        {"坏坏人", "*********"},
        {"坏", "***"},
        {"", ""},
        {"a b c", "a b c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(cache()->filter(c.text), c.filtered);
        // The two calls must agree: a ban word is reported exactly when the filter changes the
        // text.
        EXPECT_EQ(cache()->containsBanWord(c.text), std::string(c.text) != c.filtered);
    }
    EXPECT_STREQ(cache()->filter(nullptr), "");
    EXPECT_FALSE(cache()->containsBanWord(nullptr));
}

TEST_F(BanWordCacheTest, WithoutWordsNothingIsMasked)
{
    // Before the first load the list is empty, not null.
    EXPECT_EQ(cache()->getWords()->count(), 0u);
    EXPECT_STREQ(cache()->filter("cheat 外挂"), "cheat 外挂");
    cache()->unload();
    EXPECT_STREQ(cache()->filter("cheat"), "cheat");
    EXPECT_FALSE(cache()->containsBanWord("cheat"));

    // An empty word would match every empty token: it is left out.
    GameFolders folders;
    ASSERT_EQ(loadFrom(folders, "ban_words.xml", file({"", "z"}), cache()), 1);
    EXPECT_EQ(words(), (std::vector<std::string>{"z"}));
    EXPECT_FALSE(cache()->containsBanWord("a  b"));
    EXPECT_FALSE(cache()->containsBanWord(""));
}

// A readable file drops the old words, then is read up to its first bad entry: "first" stays, the
// unknown tag is passed over, the ban_word without text ends the load with 0, and "never" is not
// reached.
TEST_F(BanWordCacheTest, AWordWithoutTextOrABrokenFileEndsTheLoad)
{
    GameFolders folders;
    ASSERT_EQ(loadFrom(folders, "ban_words.xml", file({"old"}), cache()), 1);
    {
        CapturedLog log;
        EXPECT_EQ(
            loadFrom(folders, "ban_words.xml",
                     dataFile("ban_words",
                              "<ban_word text=\"first\"/><other/><ban_word/><ban_word text=\"never\"/>"),
                     cache()),
            0);
        EXPECT_NE(log.take().find("ban_word failed to init"), std::string::npos);
    }
    EXPECT_EQ(words(), (std::vector<std::string>{"first"}));

    // None of these is a complete document, so the words already held stay.
    for (const char* bad : {"", "<ban_words><ban_word text=\"x\"", "<?xml version=\"1.0\"?>"}) {
        SCOPED_TRACE(bad);
        CapturedLog log;
        EXPECT_EQ(loadFrom(folders, "ban_words.xml", bad, cache()), 0);
        EXPECT_NE(log.take().find("ban_word failed to init"), std::string::npos);
        EXPECT_EQ(words(), (std::vector<std::string>{"first"}));
    }
}

}  // namespace
