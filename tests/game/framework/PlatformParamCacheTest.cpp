/*
 * Tests how platform_params.xml is loaded into the shared PlatformParamCache and which entry
 * becomes the current one. A test writes the file into the fixture's resource folder, calls
 * load(), and recognises the entries by their forum URL, which serves as a label. The cache picks
 * by the login type held in the shared Profile, so the fixture sets that type first and purges
 * both singletons afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "framework/PlatformParam.h"
#include "framework/PlatformParamCache.h"
#include "framework/Profile.h"
#include "game/framework/FrameworkTestSupport.h"

namespace {

// Builds one element with the attributes the loader reads. Passing false for versionCode leaves
// out version_code, which gives an entry the loader refuses. The exact spelling of the attributes
// matters, because a later test finds and replaces two of them as text.
std::string entry(const char* loginType, const char* platform, const char* forum, bool versionCode = true)
{
    std::string xml = std::string("<platform_param login_type=\"") + loginType + "\" platform=\"" + platform +
                      "\" forum_url=\"" + forum +
                      "\" rate_url=\"r\" share_url=\"s\" download_url=\"d\" share_image_name=\"i.png\""
                      " share_image_url=\"iu\" pay_url=\"p\" new_feature=\"nf\" contact_ways=\"cw\""
                      " is_ad_available=\"1\"";
    if (versionCode) xml += " version_code=\"3\"";
    return xml + "/>";
}

class PlatformParamCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // 20 is the number of the login type named "g", so the entries written with "g" are the
        // ones that match.
        Profile::sharedProfile()->setLoginType(20);
    }

    void TearDown() override
    {
        // Both objects live for the whole process; without the purge, entries and login type would
        // carry over into the next test.
        PlatformParamCache::purgeSharedCache();
        Profile::purgeSharedProfile();
    }

    void writeParams(const std::string& xml)
    {
        folders.resources.write("platform_params.xml", xml);
        // Tests rewrite the same file name several times, so the file lookups cached by the engine
        // are dropped before the next load.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }

    std::vector<std::string> forums()
    {
        std::vector<std::string> names;
        CCArray* params = PlatformParamCache::sharedCache()->getParams();
        // A cache without a list reads as no entries; the null check has to come before count().
        for (unsigned int i = 0; params != nullptr && i < params->count(); ++i)
            names.emplace_back(static_cast<PlatformParam*>(params->objectAtIndex(i))->getForumUrl()->getCString());
        return names;
    }

    std::string current()
    {
        PlatformParam* param = PlatformParamCache::sharedCache()->getCurrentParam();
        // A missing current entry becomes plain text, so one string comparison covers both
        // outcomes.
        return param != nullptr ? param->getForumUrl()->getCString() : "(none)";
    }

    GameFolders folders;
};

TEST_F(PlatformParamCacheTest, TheBuildsEntryIsCurrent)
{
    struct Case
    {
        std::string entries;
        const char* current;
    };
    // With login type "g" on ios, the full match wins in the first row. The second row shows that
    // login type weighs more than platform: g-android is taken over n-ios. The third shows that a
    // "g" entry beats an "all" entry standing before it, and the fourth that "all" serves when
    // nothing closer exists.
    const Case cases[] = {
        {entry("n", "ios", "n-ios") + entry("g", "ios", "g-ios") + entry("g", "android", "g-android"), "g-ios"},
        {entry("g", "android", "g-android") + entry("n", "ios", "n-ios"), "g-android"},
        {entry("all", "all", "all") + entry("g", "ios", "g-ios"), "g-ios"},
        {entry("all", "ios", "all-ios"), "all-ios"},
        {"", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // The note element is not a parameter entry, and load() is expected to pass over it and
        // still return 1.
        writeParams("<platform_params><note/>" + c.entries + "</platform_params>");
        // The same cache is loaded again for each row, so a load must replace the earlier entries:
        // the last row expects "(none)" right after "all-ios" was current.
        EXPECT_EQ(PlatformParamCache::sharedCache()->load(), 1);
        EXPECT_EQ(current(), c.current);
    }

    writeParams("<platform_params>" + entry("g", "ios", "g-ios") + "</platform_params>");
    PlatformParamCache::sharedCache()->load();
    PlatformParam* param = PlatformParamCache::sharedCache()->getCurrentParam();
    ASSERT_NE(param, nullptr);
    // Names are stored as numbers: "g" as 20 and "ios" as 2.
    EXPECT_EQ(param->getLoginType(), 20);
    EXPECT_EQ(param->getPlatform(), 2);
    EXPECT_STREQ(param->getRateUrl()->getCString(), "r");
    EXPECT_STREQ(param->getShareUrl()->getCString(), "s");
    EXPECT_STREQ(param->getDownloadUrl()->getCString(), "d");
    EXPECT_STREQ(param->getShareImageName()->getCString(), "i.png");
    EXPECT_STREQ(param->getShareImageUrl()->getCString(), "iu");
    EXPECT_STREQ(param->getPayUrl()->getCString(), "p");
    EXPECT_STREQ(param->getNewFeature()->getCString(), "nf");
    EXPECT_STREQ(param->getContactWays()->getCString(), "cw");
    EXPECT_EQ(param->isAdAvailable(), 1);
    EXPECT_EQ(param->getVersionCode(), 3);
}

TEST_F(PlatformParamCacheTest, AMissingAttributeEndsTheLoadKeepingEarlierEntries)
{
    // Only the second entry lacks version_code. Reading stops there, so "first" is kept and
    // "third" is not reached, although it is complete.
    writeParams("<platform_params>" + entry("n", "ios", "first") + entry("g", "ios", "second", false) +
                entry("g", "android", "third") + "</platform_params>");
    testing::internal::CaptureStdout();
    EXPECT_EQ(PlatformParamCache::sharedCache()->load(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("PlatformParam failed to init"), std::string::npos);
    EXPECT_EQ(forums(), (std::vector<std::string>{"first"}));
}

// A number past the int range cannot be converted and reads as 0; the entry and the rest of the
// file still load. Any other text reads as its leading number.
TEST_F(PlatformParamCacheTest, ANumberOutOfRangeReadsAsZeroAndTheFileLoadsOn)
{
    std::string first = entry("g", "ios", "first");
    // 4294967297 is 2^32 + 1, which would read as 1 if cut to 32 bits; expecting 0 tells a range
    // check from a wrap. The 19 and the 16 below are the lengths of the replaced attribute texts.
    first.replace(first.find("is_ad_available=\"1\""), 19, "is_ad_available=\"4294967297\"");
    first.replace(first.find("version_code=\"3\""), 16, "version_code=\"-99999999999\"");
    std::string second = entry("g", "android", "second");
    second.replace(second.find("version_code=\"3\""), 16, "version_code=\"7 \"");
    writeParams("<platform_params>" + first + second + entry("n", "ios", "third") + "</platform_params>");
    EXPECT_EQ(PlatformParamCache::sharedCache()->load(), 1);
    ASSERT_EQ(forums(), (std::vector<std::string>{"first", "second", "third"}));
    CCArray* params = PlatformParamCache::sharedCache()->getParams();
    auto* read = static_cast<PlatformParam*>(params->objectAtIndex(0));
    EXPECT_EQ(read->isAdAvailable(), 0);
    EXPECT_EQ(read->getVersionCode(), 0);
    EXPECT_EQ(static_cast<PlatformParam*>(params->objectAtIndex(1))->getVersionCode(), 7);
}

TEST_F(PlatformParamCacheTest, AFileThatIsNotXmlOrHasNoRootFailsAndKeepsTheEntries)
{
    const char* const bads[] = {"this is < not xml", "<?xml version=\"1.0\"?>", "", nullptr};
    for (const char* bad : bads) {
        SCOPED_TRACE(bad != nullptr ? bad : "(no file)");
        // A good file is loaded first in each round, so that there is an entry to keep when the
        // bad one fails.
        writeParams("<platform_params>" + entry("g", "ios", "kept") + "</platform_params>");
        ASSERT_EQ(PlatformParamCache::sharedCache()->load(), 1);
        if (bad != nullptr) {
            writeParams(bad);
        } else {
            std::remove(folders.resources.file("platform_params.xml").c_str());
            CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        }
        testing::internal::CaptureStdout();
        EXPECT_EQ(PlatformParamCache::sharedCache()->load(), 0);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("PlatformParam failed to init"), std::string::npos);
        // The old list survives a document that cannot be read at all, unlike a bad entry inside a
        // readable document, where the new file's earlier entries are what remains.
        EXPECT_EQ(forums(), (std::vector<std::string>{"kept"}));
        EXPECT_EQ(current(), "kept");
    }
}

}  // namespace
