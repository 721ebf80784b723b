/*
 * Tests how boosts.xml becomes a list of boosts, each with an image, an effect type, a shop group
 * and a description. Tests put their own version of the file into the bundle, load it and compare
 * a text snapshot of the shared cache. A file that cannot be parsed leaves the old list alone,
 * while a bad boost in a readable file ends the load and keeps the boosts before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/Boost.h"
#include "data/BoostCache.h"
#include "data/items/Shop.h"
#include "game/data/ItemTestSupport.h"

namespace {

class BoostCacheTest : public SampleItemsTest
{
protected:
    void TearDown() override
    {
        // The boosts go first, while the caches of the base fixture are still there.
        BoostCache::purgeSharedBoostCache();
        SampleItemsTest::TearDown();
    }

    static BoostCache* cache() { return BoostCache::sharedBoostCache(); }

    int loadVariant(const std::string& xml)
    {
        // The variant takes the place of the sample boosts.xml for this and later loads of the
        // same test.
        bundle.download("boosts.xml", xml);
        return cache()->load();
    }

    static std::string snapshot()
    {
        // Compares by content, so it holds across a reload whatever objects the cache creates. The
        // bar closes each boost, which makes a missing or doubled one show.
        std::string s;
        CCArray* boosts = cache()->getBoosts();
        for (unsigned int i = 0; boosts != nullptr && i < boosts->count(); ++i) {
            auto* boost = static_cast<Boost*>(boosts->objectAtIndex(i));
            s += std::string(boost->getImage()->getCString()) + "," + std::to_string(boost->getEffectType()) +
                 "," + std::to_string(boost->getShopGroupType()) + "," +
                 boost->getDescription()->getCString() + "|";
        }
        return s;
    }

    // One valid boost with the four attributes a boost needs; the variants are made by altering a
    // copy.
    const std::string boost =
        "<boost image=\"b.png\" effect_type=\"troop_attack\" shop_group_type=\"gold_2_effect_troop_attack\" "
        "description_res_id=\"boost_desc_troop_attack\"/>";
};

TEST_F(BoostCacheTest, TheSampleBoosts)
{
    ASSERT_EQ(cache()->load(), 1);
    CCArray* boosts = cache()->getBoosts();
    ASSERT_EQ(boosts->count(), 10u);
    auto* peace = static_cast<Boost*>(boosts->objectAtIndex(0));
    EXPECT_STREQ(peace->getImage()->getCString(), "boost_peace.png");
    EXPECT_EQ(peace->getEffectType(), 34);
    EXPECT_EQ(peace->getShopGroupType(), 13);
    EXPECT_STREQ(peace->getDescription()->getCString(), "Shields your city from attacks.");
    // Every boost names a known effect and a group the shop sells it in.
    for (unsigned int i = 0; i < boosts->count(); ++i) {
        auto* b = static_cast<Boost*>(boosts->objectAtIndex(i));
        // An unknown name reads as -1, so the lower bounds here also catch a misspelt one in the
        // sample.
        EXPECT_GE(b->getEffectType(), 0) << i;
        EXPECT_GE(b->getShopGroupType(), 13) << i;
        EXPECT_LE(b->getShopGroupType(), 27) << i;
    }
    // Equal snapshots show that a second load replaces the ten boosts and does not append ten
    // more.
    const std::string first = snapshot();
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), first);
}

TEST_F(BoostCacheTest, BrokenBoostsAndFiles)
{
    ASSERT_EQ(cache()->load(), 1);
    const std::string loaded = snapshot();
    // An empty file and one whose root is left open: the load gives 0 and the earlier boosts stay.
    for (const std::string& bad : {std::string(), std::string("<boosts>") + boost}) {
        CapturedLog log;
        EXPECT_EQ(loadVariant(bad), 0);
        EXPECT_NE(log.take().find("Boost failed to init"), std::string::npos);
        EXPECT_EQ(snapshot(), loaded);
    }
    for (const char* name : {"image", "effect_type", "shop_group_type", "description_res_id"}) {
        SCOPED_TRACE(name);
        CapturedLog log;
        // The spoilt boost stands between two good ones. A count of 1 shows that the first was
        // kept and that reading stopped before the third.
        EXPECT_EQ(loadVariant("<boosts>" + boost + withAttribute(boost, name, nullptr) + boost + "</boosts>"),
                  0);
        EXPECT_NE(log.take().find("Boost failed to init"), std::string::npos);
        EXPECT_EQ(cache()->getBoosts()->count(), 1u);
    }
    // Unknown names are logged and kept as -1.
    CapturedLog log;
    // Both names are spoilt in one boost, and the load still returns 1: an unknown name, unlike a
    // missing attribute, does not end it.
    std::string unknown = withAttribute(boost, "effect_type", "luck");
    unknown = withAttribute(unknown, "shop_group_type", "gold_2_luck");
    ASSERT_EQ(loadVariant("<boosts>" + unknown + "</boosts>"), 1);
    const std::string logged = log.take();
    EXPECT_NE(logged.find("wrong effect type: luck"), std::string::npos);
    EXPECT_NE(logged.find("wrong shop group type:gold_2_luck"), std::string::npos);
    EXPECT_EQ(snapshot(), "b.png,-1,-1,Raises the attack of every troop.|");
}

}  // namespace
