/*
 * Checks how the shared lair cache turns map_lair.xml into a list of lairs and what a failing load
 * leaves in it. The tests load the sample file or an edited copy of it, then compare the whole
 * list as text or look up single ids. Two kinds of failure are kept apart: a file that does not
 * parse leaves the loaded list alone, while a bad entry in a readable file replaces the list with
 * the lairs before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/StringResCache.h"
#include "data/map/MapLair.h"
#include "data/map/MapLairCache.h"
#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "game/data/RecordTestSupport.h"

namespace {

class MapLairCacheTest : public SampleCacheTest
{
protected:
    void purgeCaches() override { MapLairCache::purgeSharedMapLairCache(); }

    static MapLairCache* cache() { return MapLairCache::sharedMapLairCache(); }

    // Hides the base method of the same name, so the call inside has to be qualified or it would
    // not find the three-argument form.
    int loadVariant(const std::string& xml)
    {
        return SampleCacheTest::loadVariant(cache(), "map_lair.xml", xml);
    }

    // One line for a lair, in list order, so a single comparison catches a changed field, a
    // changed order and a wrong count.
    static std::string snapshot()
    {
        std::string s;
        CCArray* lairs = cache()->getMapLairs();
        for (unsigned int i = 0; i < lairs->count(); ++i) {
            auto* lair = static_cast<MapLair*>(lairs->objectAtIndex(i));
            s += std::to_string(lair->getId()) + "|" + lair->getName()->getCString() + "|" +
                 lair->getDescription()->getCString() + "|" + lair->getImage()->getCString() + "|" +
                 std::to_string(lair->getClearTimesMax()) + "\n";
        }
        return s;
    }

    const std::string sample = SampleBundle::sampleFile("map_lair.xml");
};

TEST_F(MapLairCacheTest, TheSampleLairsWithTheirTextsAndLookups)
{
    EXPECT_EQ(cache()->getMapLairs()->count(), 0u);
    EXPECT_EQ(cache()->getMapLair(1), nullptr);

    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(),
              "1|Goblin Camp|Goblins raiding the roads.|lair_goblin_camp.png|3\n"
              "2|Dragon Nest|A dragon sleeps here.|lair_dragon_nest.png|1\n");
    ASSERT_NE(cache()->getMapLair(2), nullptr);
    EXPECT_STREQ(cache()->getMapLair(2)->getName()->getCString(), "Dragon Nest");
    for (int absent : {0, 3, -1}) EXPECT_EQ(cache()->getMapLair(absent), nullptr) << absent;

    // Loading again gives the same lairs, not more.
    const std::string first = snapshot();
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), first);

    // The texts follow the string table loaded before the lairs.
    bundle.useLanguage(0);
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_STREQ(cache()->getMapLair(1)->getName()->getCString(), "哥布林营地");
}

TEST_F(MapLairCacheTest, ALairLackingAnAttributeEndsTheLoadKeepingTheOnesBefore)
{
    const std::string second = "<map_lair id=\"2\"";
    const auto names = attributeNames(sample, second);
    // The count also proves that the marker matched an entry; with no names the loop below would
    // pass without checking anything.
    ASSERT_EQ(names.size(), 5u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        CapturedLog log;
        EXPECT_EQ(loadVariant(editAttribute(sample, second, name)), 0);
        EXPECT_NE(logLines(log.take()).find("MapLair failed to init\nMapLair failed to init"),
                  std::string::npos);
        // The list holds the lair read before the failing one: id 1 is found and id 2 is not.
        ASSERT_EQ(cache()->getMapLairs()->count(), 1u);
        EXPECT_EQ(cache()->getMapLair(1)->getClearTimesMax(), 3);
        EXPECT_EQ(cache()->getMapLair(2), nullptr);
    }
}

TEST_F(MapLairCacheTest, TheFirstOfTwoLairsWithOneIdIsFound)
{
    // Both records now carry id 1 and both stay in the list; the lookup returns the one that comes
    // first in the file.
    ASSERT_EQ(loadVariant(editAttribute(sample, "<map_lair id=\"2\"", "id", "1")), 1);
    ASSERT_EQ(cache()->getMapLairs()->count(), 2u);
    EXPECT_STREQ(cache()->getMapLair(1)->getImage()->getCString(), "lair_goblin_camp.png");
}

TEST_F(MapLairCacheTest, AMissingOrMalformedFileKeepsTheLairs)
{
    ASSERT_EQ(cache()->load(), 1);
    const std::string loaded = snapshot();
    for (const char* bad :
         {"", "<?xml version=\"1.0\"?>", "<map_lairs><map_lair id=\"1\"", "\xff\xfe garbage"}) {
        SCOPED_TRACE(bad);
        CapturedLog log;
        EXPECT_EQ(loadVariant(bad), 0);
        EXPECT_NE(log.take().find("MapLair failed to init"), std::string::npos);
        // The load returns 0 before the list is touched, so both lairs keep all their fields.
        EXPECT_EQ(snapshot(), loaded);
    }
}

}  // namespace
