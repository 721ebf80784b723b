/*
 * Checks the lists of names and surnames read from random_name.xml and the nickname drawn from
 * them. A nickname takes one entry from each list, and the profile's language decides which part
 * comes first. The draws are scripted through ScopedDataRandom, so the expected text is exact. The
 * last test separates a bad entry, which leaves the new entries before it, from a file that does
 * not parse, which leaves the old lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/RandomNameCache.h"
#include "engine.h"
#include "framework/Profile.h"
#include "game/data/CacheTestSupport.h"
#include "game/data/DataTestSupport.h"

namespace {

class RandomNameCacheTest : public testing::Test
{
protected:
    // The profile is dropped too, since the tests set its language and it would carry over to the
    // next one.
    void TearDown() override
    {
        RandomNameCache::purgeSharedRandomNameCache();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static RandomNameCache* cache() { return RandomNameCache::sharedRandomNameCache(); }

    static std::vector<std::string> texts(CCArray* array)
    {
        std::vector<std::string> result;
        // A null array gives an empty vector, the same as an empty array.
        for (unsigned int i = 0; array != nullptr && i < array->count(); ++i)
            result.push_back(static_cast<CCString*>(array->objectAtIndex(i))->getCString());
        return result;
    }
};

TEST_F(RandomNameCacheTest, TheNicknameJoinsADrawnNameAndSurnameInTheLanguagesOrder)
{
    SampleBundle bundle;
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(texts(cache()->getNames()), (std::vector<std::string>{"Alda", "Bero", "Cyra"}));
    EXPECT_EQ(texts(cache()->getSurnames()), (std::vector<std::string>{"Stone", "Vale", "Marsh"}));

    struct Case
    {
        int language;
        std::vector<unsigned int> draws;
        const char* nickname;
    };
    // The first draw indexes the names and the second the surnames, whatever the order in the
    // result. Draws 2 and 1 pick Cyra and Vale; language 2 puts the name first, while 0 and 1 put
    // the surname first and give "ValeCyra".
    const Case cases[] = {
        {2, {1, 2}, "BeroMarsh"},
        {2, {0, 0}, "AldaStone"},
        {0, {2, 1}, "ValeCyra"},
        {1, {0, 2}, "MarshAlda"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nickname);
        Profile::sharedProfile()->setLanguage(c.language);
        ScopedDataRandom random(c.draws);
        EXPECT_STREQ(cache()->getRandomNickname(), c.nickname);
        // The given name is drawn among the names first, then the surname among the surnames.
        EXPECT_EQ(random.counts, (std::vector<unsigned int>{3, 3}));
    }

    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(texts(cache()->getNames()), (std::vector<std::string>{"Alda", "Bero", "Cyra"}));
}

TEST_F(RandomNameCacheTest, AnEmptyListGivesAnEmptyPart)
{
    Profile::sharedProfile()->setLanguage(2);
    // Nothing has been loaded yet, so both parts are empty; the result is still a string and not
    // null.
    EXPECT_STREQ(cache()->getRandomNickname(), "");
    GameFolders folders;
    ASSERT_EQ(
        loadFrom(folders, "random_name.xml",
                 dataFile("random_names", "<random_surname text=\"Stone\"/><random_surname text=\"Vale\"/>"),
                 cache()),
        1);
    // The file has no names, and the single draw of 1 picks the second surname, so an empty list
    // does not use up a draw.
    ScopedDataRandom random({1});
    EXPECT_STREQ(cache()->getRandomNickname(), "Vale");
    cache()->unload();
    EXPECT_STREQ(cache()->getRandomNickname(), "");
}

TEST_F(RandomNameCacheTest, AnEntryWithoutTextOrABrokenFileEndsTheLoad)
{
    GameFolders folders;
    const std::string good =
        dataFile("random_names", "<random_name text=\"A\"/><random_surname text=\"B\"/>");
    for (const char* entry : {"<random_name/>", "<random_surname name=\"x\"/>"}) {
        SCOPED_TRACE(entry);
        // Loaded afresh in each round, so that there is an old name and surname for the failing
        // file to replace.
        ASSERT_EQ(loadFrom(folders, "random_name.xml", good, cache()), 1);
        CapturedLog log;
        // The unknown element "name" is passed over without failing. The load ends at the bad
        // entry after it, so the surname "never" is not read.
        EXPECT_EQ(
            loadFrom(folders, "random_name.xml",
                     dataFile("random_names", "<random_name text=\"N\"/><name text=\"skipped\"/>" +
                                                  std::string(entry) + "<random_surname text=\"never\"/>"),
                     cache()),
            0);
        EXPECT_NE(log.take().find("random_name failed to init"), std::string::npos);
        EXPECT_EQ(texts(cache()->getNames()), (std::vector<std::string>{"N"}));
        // The surname "B" of the earlier file is gone as well: both lists were replaced, not just
        // the one that had new entries.
        EXPECT_TRUE(texts(cache()->getSurnames()).empty());
    }
    ASSERT_EQ(loadFrom(folders, "random_name.xml", good, cache()), 1);
    CapturedLog log;
    // The root is not closed, so the file does not parse and both old lists stay.
    EXPECT_EQ(loadFrom(folders, "random_name.xml", "<random_names>", cache()), 0);
    EXPECT_NE(log.take().find("random_name failed to init"), std::string::npos);
    EXPECT_EQ(texts(cache()->getNames()), (std::vector<std::string>{"A"}));
    EXPECT_EQ(texts(cache()->getSurnames()), (std::vector<std::string>{"B"}));
}

}  // namespace
