/*
 * Checks the table of texts behind getString, getStringResource and getRandomTip: loading,
 * lookups, language, and what survives a failed load. The tests put a stringsRes.xml in place,
 * from the sample bundle or built by the table helper, load the shared cache and read texts back
 * through the free functions. The cache is a process-wide singleton, so a test relies on the purge
 * done after the one before it. The last test collects keys from the game's sources and looks them
 * up in two sample languages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/SourceTree.h"
#include "data/Effect.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "engine.h"
#include "framework/AppDelegate.h"
#include "framework/PlatformParamCache.h"
#include "framework/Profile.h"
#include "game/data/DataTestSupport.h"
#include "game/framework/FrameworkTestSupport.h"
#include "model/Player.h"

namespace {

class StringResCacheTest : public testing::Test
{
protected:
    // The loader list is emptied before the caches are purged, so that it holds no pointer to a
    // cache that is gone. The autorelease pool is popped last, as no frame loop runs here to drain
    // it.
    void TearDown() override
    {
        getDataLoaders()->removeAllObjects();
        StringResCache::purgeSharedStringResCache();
        GameData::purgeSharedGameData();
        PlatformParamCache::purgeSharedCache();
        Profile::purgeSharedProfile();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static StringResCache* cache() { return StringResCache::sharedStringResCache(); }
};

std::string table(const std::string& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><strings>" + children + "</strings>";
}

TEST_F(StringResCacheTest, TheSampleBundleLoadsInRegistrationOrder)
{
    SampleBundle bundle;
    MICanLoad* const loaders[] = {PlatformParamCache::sharedCache(), StringResCache::sharedStringResCache(),
                                  GameData::sharedGameData()};
    for (MICanLoad* loader : loaders) {
        dynamic_cast<CCObject*>(loader)->retain();
        addDataLoader(loader);
    }
    CCArray* registered = getDataLoaders();
    ASSERT_EQ(registered->count(), 3u);
    for (unsigned int i = 0; i < registered->count(); ++i) {
        // The array hands out CCObject pointers, and it takes a dynamic_cast to cross from that
        // base to the loader interface of the same object.
        auto* loader = dynamic_cast<MICanLoad*>(registered->objectAtIndex(i));
        ASSERT_EQ(loader, loaders[i]);
        EXPECT_EQ(loader->load(), 1) << i;
    }
    EXPECT_EQ(PlatformParamCache::sharedCache()->getParams()->count(), 3u);
    EXPECT_STREQ(getString("sec_ago"), "%d sec ago");
    // Texts written after a name keep their blank: the reader drops a plain one at either end.
    EXPECT_STREQ(getString("build_complete"), " construction complete");
    EXPECT_STREQ(getString("recruitment_factor"), "Min ");
    EXPECT_EQ(GameData::sharedGameData()->getHeroLevelCount(), 5);
    // 125000 ms is 125 seconds: two whole minutes, with the other 5 seconds dropped.
    EXPECT_STREQ(GameData::formatTimeAgo(125000), "2 min ago");

    // Simplified Chinese reads the language folder's table.
    bundle.useLanguage(0);
    // The texts in memory come from the earlier load, so the switch of language shows after
    // loading again.
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_STREQ(getString("sec_ago"), "%d秒前");
    EXPECT_STREQ(GameData::formatTimeAgo(125000), "2分钟前");
}

TEST_F(StringResCacheTest, LookupsGiveTheLaterDuplicateAndNeverNull)
{
    EXPECT_STREQ(getString("hot"), "");
    EXPECT_STREQ(getRandomTip(), "");
    EXPECT_EQ(cache()->getDictionary(), nullptr);
    EXPECT_EQ(cache()->getTips(), nullptr);

    GameFolders folders;
    folders.resources.write("stringsRes.xml",
                            table("<string name=\"hot\">first</string><string name=\"hot\">Hot</string>"
                                  "<string name=\"empty\"></string><string>nameless</string>"
                                  "<other name=\"recommend\">ignored</other><tip>one</tip><tip></tip><tip>two</tip>"
                                  "<string name=\"zh\">热门</string>"));
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_STREQ(getString("hot"), "Hot");
    EXPECT_STREQ(getString("zh"), "热门");
    EXPECT_STREQ(getStringResource("hot"), "Hot");
    for (const char* absent : {"", "empty", "recommend", "missing"}) {
        ASSERT_NE(getString(absent), nullptr);
        EXPECT_STREQ(getString(absent), "") << absent;
    }
    EXPECT_STREQ(getString(nullptr), "");
    // Two entries remain, hot and zh: the duplicates share one key, and the empty, nameless and
    // <other> elements add nothing. The empty tip is dropped too, which leaves two tips.
    EXPECT_EQ(cache()->getDictionary()->count(), 2u);
    ASSERT_EQ(cache()->getTips()->count(), 2u);
    std::set<std::string> tips;
    // Fifty draws make it very unlikely that one of the two tips stays unseen, and the set must
    // hold nothing else, such as an empty tip.
    for (int i = 0; i < 50; ++i) tips.insert(getRandomTip());
    EXPECT_EQ(tips, (std::set<std::string>{"one", "two"}));
}

TEST_F(StringResCacheTest, ACopyInTheWritableFolderWins)
{
    SampleBundle bundle;
    bundle.download("stringsRes.xml", table("<string name=\"sec_ago\">%d s (downloaded)</string>"));
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_STREQ(getString("sec_ago"), "%d s (downloaded)");
    // The downloaded table lacks min_ago, and the empty result shows that the two files are not
    // merged: a download has to carry the whole table.
    EXPECT_STREQ(getString("min_ago"), "");
}

TEST_F(StringResCacheTest, AMissingEmptyOrBrokenFileKeepsTheTexts)
{
    GameFolders folders;
    const char* const bads[] = {nullptr, "", "<?xml version=\"1.0\"?>", "<strings><string name=\"a\">x</strings>",
                                "not xml at all"};
    for (const char* bad : bads) {
        SCOPED_TRACE(bad != nullptr ? bad : "(no file)");
        folders.resources.write("stringsRes.xml", table("<string name=\"kept\">yes</string><tip>t</tip>"));
        // CCFileUtils remembers the paths it has resolved, so its entries are purged after each
        // change on disk; otherwise a removed file could still be taken for present.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        ASSERT_EQ(cache()->load(), 1);
        if (bad == nullptr) {
            std::filesystem::remove(folders.resources.file("stringsRes.xml"));
        } else {
            folders.resources.write("stringsRes.xml", bad);
        }
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        CapturedLog log;
        EXPECT_EQ(cache()->load(), 0);
        EXPECT_NE(log.take().find("StringRes failed to init"), std::string::npos);
        EXPECT_STREQ(getString("kept"), "yes");
        EXPECT_STREQ(getRandomTip(), "t");
    }
}

// Every key the game's code asks for, as a literal or through its key tables, has a text in
// both sample tables.
TEST_F(StringResCacheTest, EveryKeyTheCodeNamesIsInTheSampleTables)
{
    std::set<std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceTree::gameSources())) {
        if (!entry.is_regular_file()) continue;
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        // Matching up to the opening quote picks out literal keys and passes over calls with a
        // variable. From getString("hot") the key runs from behind that quote to the next one,
        // giving hot.
        for (const std::string call : {"getString(\"", "getStringResource(\""}) {
            for (size_t at = source.find(call); at != std::string::npos; at = source.find(call, at + 1)) {
                const size_t start = at + call.size();
                keys.insert(source.substr(start, source.find('"', start) - start));
            }
        }
    }
    // Guards against a scan that found nothing, for example in a wrong folder, which would let the
    // lookups below pass with hardly a key to check.
    EXPECT_TRUE(keys.count("sec_ago") == 1 && keys.count("minute") == 1) << "the scan found the literals";
    for (int type = 0; type < Effect::kTypeCount; ++type) keys.insert(Effect::typeName(type));
    for (int id = 800000; id < 802000; ++id) {
        const char* key = Player::getPropertyKey(id);
        if (*key != '\0') keys.insert(key);
    }
    keys.insert("rmb_currency");

    for (int language : {2, 0}) {
        SCOPED_TRACE(language);
        SampleBundle bundle(language);
        ASSERT_EQ(cache()->load(), 1);
        EXPECT_GE(cache()->getTips()->count(), 2u);
        // An absent key reads as an empty string, so that marks a gap; EXPECT instead of ASSERT
        // lets one run report every missing key.
        for (const std::string& key : keys) EXPECT_STRNE(getString(key.c_str()), "") << key;
    }
}

}  // namespace
