/*
 * Exercises boolean and string preferences held in a plist store while an older XML file, whose
 * entries move into that store when they are looked up, may still lie beside it. Cases write
 * either file straight to disk, go through the shared instance, then check the answer and what is
 * left on disk. The environment points at a temporary home, and the shared objects are reset
 * around each case because they outlive a single test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine.h"
#include "platform/linux/LinuxUserDefaults.h"
#include "support/TemporaryFolder.h"
#include "support/UserDefaultsReset.h"

namespace {

// Caches, preferences and home in a temporary folder.
class CCUserDefaultTest : public testing::Test
{
protected:
    // The guards can take paths from home because members are initialised in declaration order,
    // and home is declared first.
    CCUserDefaultTest()
        : m_cache("XDG_CACHE_HOME", home.file("cache")),
          m_config("XDG_CONFIG_HOME", home.file("config")),
          m_home("HOME", home.path())
    {
        // Done once the variables are set, so shared objects created later in the test are built
        // under the temporary folders.
        CCFileUtils::purgeFileUtils();
        forgetUserDefaults();
    }

    // A destructor's body runs before its members go, so the shared objects are reset while the
    // folder and the variables are still in place.
    ~CCUserDefaultTest() override
    {
        forgetUserDefaults();
        CCFileUtils::purgeFileUtils();
    }

    // Must stay ahead of the guards and the two paths, which are all built from it; it is also
    // destroyed after them.
    TemporaryFolder home;

private:
    ScopedEnvironment m_cache;
    ScopedEnvironment m_config;
    ScopedEnvironment m_home;

protected:
    const std::string legacyPath = home.file("cache/brennmar/UserDefault.xml");
    const std::string storePath = home.file("config/brennmar/preferences.plist");

    // The entries go in as raw XML, so callers escape text themselves. An empty string gives a
    // root without children.
    void writeLegacy(const std::string& entries)
    {
        home.write("cache/brennmar/UserDefault.xml",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>" + entries +
                       "</userDefaultRoot>\n");
    }

    // The marker lets a test tell a deleted file from one that still has an empty root.
    std::string legacy() const { return TemporaryFolder::read(legacyPath).value_or("<gone>"); }

    // What a freshly opened store finds on disk under the key.
    std::optional<std::string> savedString(const std::string& key) const
    {
        // Opened separately from the shared instance, so a value held only in that instance's
        // memory does not show up here. Booleans can be checked this way too: a moved true reads
        // back as "1".
        LinuxUserDefaults saved(storePath);
        std::string value;
        if (!saved.stringForKey(key, value)) return std::nullopt;
        return value;
    }

    // Fetched anew on each call, so tests can go on using it after a purge.
    CCUserDefault* defaults() { return CCUserDefault::sharedUserDefault(); }
};

TEST_F(CCUserDefaultTest, UnknownKeysGiveTheDefaultAndWrittenValuesReadBack)
{
    EXPECT_FALSE(defaults()->getBoolForKey("is_sound_mute"));
    // A fallback is not remembered: had the look-up above stored its false, this one could not
    // give true.
    EXPECT_TRUE(defaults()->getBoolForKey("is_sound_mute", true));
    EXPECT_EQ(defaults()->getStringForKey("iap_receipts"), "");
    EXPECT_EQ(defaults()->getStringForKey("iap_receipts", "none"), "none");

    defaults()->setBoolForKey("is_sound_mute", true);
    defaults()->setStringForKey("iap_receipts", "r1;r2");
    EXPECT_TRUE(defaults()->getBoolForKey("is_sound_mute"));
    EXPECT_EQ(defaults()->getStringForKey("iap_receipts"), "r1;r2");

    // A purge forgets the instance, not the values.
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_TRUE(defaults()->getBoolForKey("is_sound_mute"));
}

TEST_F(CCUserDefaultTest, FlushedValuesSurviveARestart)
{
    // The child process plays the previous run of the program.
    EXPECT_EXIT(
        {
            CCUserDefault* d = CCUserDefault::sharedUserDefault();
            d->setBoolForKey("is_music_mute", true);
            d->setStringForKey("iap_receipts", "receipt");
            d->flush();
            d->setBoolForKey("written_after_flush", true);
            // The program's end as far as the preferences go, without the exit handlers: the GL
            // driver's wakes the threads earlier cases gave it, which a forked child lacks, and
            // can wait for them for good.
            CCUserDefault::purgeSharedUserDefault();
            LinuxUserDefaults::purgeStandardUserDefaults();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");

    // This process has not touched the preferences before, so the values can only come from the
    // file the child wrote.
    EXPECT_TRUE(defaults()->getBoolForKey("is_music_mute"));
    EXPECT_EQ(defaults()->getStringForKey("iap_receipts"), "receipt");
    // Set after the flush, it existed only in the child's memory, and neither purge saves pending
    // values.
    EXPECT_FALSE(defaults()->getBoolForKey("written_after_flush"));
}

TEST_F(CCUserDefaultTest, LegacyValueMovesIntoTheStoreAndWins)
{
    // The store starts with the opposite value, so the true read below can only come from the
    // legacy entry.
    home.write("config/brennmar/preferences.plist",
               "<plist version=\"1.0\"><dict><key>is_music_mute</key><false/></dict></plist>");
    writeLegacy("<is_music_mute>true</is_music_mute><is_sound_mute>false</is_sound_mute>");

    EXPECT_TRUE(defaults()->getBoolForKey("is_music_mute"));
    // Moved and made durable at once; the other entry stays behind.
    EXPECT_EQ(savedString("is_music_mute"), "1");
    EXPECT_EQ(legacy().find("is_music_mute"), std::string::npos);
    EXPECT_NE(legacy().find("<is_sound_mute>false</is_sound_mute>"), std::string::npos);

    // With a fallback of true, the false must come from the legacy entry. Taking this last entry
    // leaves an empty root behind, not yet a deleted file.
    EXPECT_FALSE(defaults()->getBoolForKey("is_sound_mute", true));
    EXPECT_NE(legacy(), "<gone>");
    // The next look-up finds the root empty and deletes the file.
    EXPECT_TRUE(defaults()->getBoolForKey("is_music_mute"));
    EXPECT_EQ(legacy(), "<gone>");
}

TEST_F(CCUserDefaultTest, OnlyExactlyTrueReadsAsTrue)
{
    writeLegacy("<a>true</a><b>TRUE</b><c>1</c><d>yes</d><e> true</e>");
    const struct
    {
        const char* key;
        bool expected;
    } cases[] = {{"a", true}, {"b", false}, {"c", false}, {"d", false}, {"e", false}};
    // The fallback is the opposite of the expected value, so the entry itself has to decide. For
    // b, true is passed and false comes back: other text counts as false, not as a missing key.
    // The leading space in e is not trimmed.
    for (const auto& c : cases) EXPECT_EQ(defaults()->getBoolForKey(c.key, !c.expected), c.expected) << c.key;
}

TEST_F(CCUserDefaultTest, LegacyStringMovesIntoTheStore)
{
    writeLegacy("<iap_receipts>r1, r2 &amp; more</iap_receipts>");
    EXPECT_EQ(defaults()->getStringForKey("iap_receipts"), "r1, r2 & more");
    EXPECT_EQ(savedString("iap_receipts"), "r1, r2 & more");
    // The entry has moved by now, so this answer comes from the store.
    EXPECT_EQ(defaults()->getStringForKey("iap_receipts"), "r1, r2 & more");
}

TEST_F(CCUserDefaultTest, LegacyEntryWithoutTextIsDropped)
{
    // Set before the legacy file is written, because setting a key also removes its legacy entry.
    defaults()->setBoolForKey("is_sound_mute", true);
    writeLegacy("<is_sound_mute/><iap_receipts></iap_receipts><keep>x</keep>");

    // An entry without text must not override the stored value; where the store has nothing
    // either, the next look-up gives the fallback.
    EXPECT_TRUE(defaults()->getBoolForKey("is_sound_mute"));
    EXPECT_EQ(defaults()->getStringForKey("iap_receipts", "default"), "default");
    EXPECT_EQ(legacy().find("is_sound_mute"), std::string::npos);
    EXPECT_EQ(legacy().find("iap_receipts"), std::string::npos);
    // Only the keys looked up are dropped; this one was not asked for.
    EXPECT_NE(legacy().find("keep"), std::string::npos);
}

TEST_F(CCUserDefaultTest, WritingAKeyRemovesItsLegacyEntry)
{
    writeLegacy("<is_music_mute>true</is_music_mute><other>x</other>");
    // If the old entry stayed, the next look-up would move its true over the false written here.
    defaults()->setBoolForKey("is_music_mute", false);
    EXPECT_EQ(legacy().find("is_music_mute"), std::string::npos);
    EXPECT_FALSE(defaults()->getBoolForKey("is_music_mute", true));
}

TEST_F(CCUserDefaultTest, EmptyLegacyFileIsDeletedByAnyAccess)
{
    for (const bool write : {false, true}) {
        // Written again in each round, as the access in the round before deleted it.
        writeLegacy("");
        if (write) {
            defaults()->setStringForKey("unrelated", "v");
        } else {
            defaults()->getStringForKey("unrelated");
        }
        EXPECT_EQ(legacy(), "<gone>") << (write ? "set" : "get");
    }
}

TEST_F(CCUserDefaultTest, UnreadableLegacyFileIsLoggedAndLeftInPlace)
{
    defaults()->setBoolForKey("is_sound_mute", true);

    // The inner tag is not closed, so parsing fails and the false inside is not used; the stored
    // true still answers.
    home.write("cache/brennmar/UserDefault.xml", "<userDefaultRoot><is_sound_mute>false</userDefaultRoot>");
    // Capturing starts right before the look-up and the whole output is compared, so a second
    // message would fail the test too.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(defaults()->getBoolForKey("is_sound_mute"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Engine: read root node error\n");
    EXPECT_NE(legacy(), "<gone>");

    // A folder in its place cannot be read as a file.
    ASSERT_EQ(std::remove(legacyPath.c_str()), 0);
    home.makeFolder("cache/brennmar/UserDefault.xml");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(defaults()->getBoolForKey("is_sound_mute"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Engine: can not read xml file\n");
    EXPECT_TRUE(TemporaryFolder::exists(legacyPath));
}

}  // namespace
