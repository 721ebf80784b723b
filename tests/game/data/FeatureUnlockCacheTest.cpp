#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/FeaturePointer.h"
#include "data/FeatureTip.h"
#include "data/FeatureTipGroup.h"
#include "data/FeatureUnlock.h"
#include "data/FeatureUnlockCache.h"
#include "data/FeatureUnlockLevel.h"
#include "engine.h"
#include "game/data/CacheTestSupport.h"
#include "game/data/DataTestSupport.h"

namespace {

class FeatureUnlockCacheTest : public testing::Test
{
protected:
    void TearDown() override
    {
        FeatureUnlockCache::purgeSharedFeatureUnlockCache();
        CCPoolManager::sharedPoolManager()->pop();
    }

    static FeatureUnlockCache* cache() { return FeatureUnlockCache::sharedFeatureUnlockCache(); }

    // "building@level: feature ..." per entry, then "group id/layer/type/param/sub: tip ..." per
    // group, a tip as "x,y" and "->x,y" for its pointer.
    static std::vector<std::string> contents()
    {
        std::vector<std::string> lines;
        CCArray* levels = cache()->getFeatureUnlockLevels();
        for (unsigned int i = 0; levels != nullptr && i < levels->count(); ++i) {
            auto* level = static_cast<FeatureUnlockLevel*>(levels->objectAtIndex(i));
            std::string line =
                std::to_string(level->getBuildingId()) + "@" + std::to_string(level->getLevel()) + ":";
            for (unsigned int j = 0; j < level->getUnlocks()->count(); ++j)
                line += " " +
                        std::to_string(
                            static_cast<FeatureUnlock*>(level->getUnlocks()->objectAtIndex(j))->getFeature());
            lines.push_back(line);
        }
        CCArray* groups = cache()->getFeatureTipGroups();
        for (unsigned int i = 0; groups != nullptr && i < groups->count(); ++i) {
            auto* group = static_cast<FeatureTipGroup*>(groups->objectAtIndex(i));
            std::string line =
                "group " + std::to_string(group->getId()) + "/" + std::to_string(group->getLayerId()) + "/" +
                std::to_string(group->getRequirementType()) + "/" + std::to_string(group->getParam()) + "/" +
                std::to_string(group->getSubParam()) + ":";
            for (unsigned int j = 0; j < group->getTips()->count(); ++j) {
                auto* tip = static_cast<FeatureTip*>(group->getTips()->objectAtIndex(j));
                line += " " + number(tip->getPosX()) + "," + number(tip->getPosY());
                if (tip->getPointer() != nullptr)
                    line += "->" + number(tip->getPointer()->getPosX()) + "," +
                            number(tip->getPointer()->getPosY());
            }
            lines.push_back(line);
        }
        return lines;
    }

    static std::string number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }

    static const std::string kRoot;
};

const std::string FeatureUnlockCacheTest::kRoot =
    "share_stronghold_level=\"6\" rate_stronghold_level=\"5\" bind_account_stronghold_level=\"4\"";

}  // namespace

TEST_F(FeatureUnlockCacheTest, TheSampleLevelsAndTipGroups)
{
    SampleBundle bundle;
    EXPECT_EQ(cache()->getFeatureUnlockLevels()->count(), 0u);
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(cache()->getShareStrongholdLevel(), 6);
    EXPECT_EQ(cache()->getRateStrongholdLevel(), 5);
    EXPECT_EQ(cache()->getBindAccountStrongholdLevel(), 4);
    const std::vector<std::string> expected{
        "0@3: 0 9",
        "0@5: 6 1 3",
        "0@10: 7 14",
        "group 1/1/3/0/0: 0.5,0.6 0.5,0.4->0.45,0.5",
        "group 2/2/3/0/0: 0.5,0.5",
        "group 3/3/1/0/3: 0.5,0.5->0.8,0.2",
        "group 4/4/4/1001/0: 0.3,0.7",
        "group 5/5/2/1/1: 0.5,0.3",
        "group 6/6/5/2001/0: 0.5,0.5",
    };
    EXPECT_EQ(contents(), expected);
    FeatureUnlock* alliance =
        static_cast<FeatureUnlock*>(cache()->getFeatureUnlockLevel(0, 5)->getUnlocks()->objectAtIndex(0));
    EXPECT_STREQ(alliance->getName()->getCString(), "Alliance");
    EXPECT_STREQ(alliance->getImage()->getCString(), "feature_alliance.png");
    EXPECT_EQ(cache()->getFeatureUnlockLevel(0, 4), nullptr);
    EXPECT_EQ(cache()->getFeatureUnlockLevel(1, 5), nullptr);
    EXPECT_EQ(cache()->findUnlockLevelOf(7), cache()->getFeatureUnlockLevel(0, 10));
    EXPECT_EQ(cache()->findUnlockLevelOf(12), nullptr);
    EXPECT_EQ(cache()->findUnlockLevelOf(-1), nullptr);
    EXPECT_STREQ(static_cast<FeatureTip*>(cache()->getFeatureTipGroup(2)->getTips()->objectAtIndex(0))
                     ->getText()
                     ->getCString(),
                 "This is the world map. Tap a tile to send an army there.");
    EXPECT_EQ(cache()->getFeatureTipGroup(7), nullptr);

    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(contents(), expected);
}

TEST_F(FeatureUnlockCacheTest, NamesOfFeaturesAndRequirements)
{
    const char* const features[] = {"campaign",
                                    "casino",
                                    "harvest",
                                    "lair",
                                    "hostile_player",
                                    "alliance",
                                    "wonder",
                                    "gem_shop",
                                    "gear",
                                    "forge",
                                    "prestige_title",
                                    "hero_skill_point",
                                    "book_of_leadership",
                                    "rally",
                                    "embed_rune"};
    const int numbers[] = {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (size_t i = 0; i < sizeof numbers / sizeof numbers[0]; ++i)
        EXPECT_EQ(FeatureUnlock::featureFromName(features[i]), numbers[i]);
    for (const char* unknown : {"", "Campaign", "castle", "2"}) {
        CapturedLog log;
        EXPECT_EQ(FeatureUnlock::featureFromName(unknown), -1);
        EXPECT_NE(log.take().find(std::string("wrong feature:") + unknown), std::string::npos);
    }
    EXPECT_EQ(FeatureUnlock::featureFromName(nullptr), -1);

    const char* const requirements[] = {"building", "quest", "first_time", "item", "gem"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(FeatureTipGroup::requirementFromName(requirements[i]), i + 1);
    CapturedLog log;
    EXPECT_EQ(FeatureTipGroup::requirementFromName("firsttime"), -1);
    EXPECT_EQ(FeatureTipGroup::requirementFromName(nullptr), -1);
    EXPECT_EQ(log.take(), "");
}

TEST_F(FeatureUnlockCacheTest, ALaterPointerReplacesAnEarlierAndBadNumbersReadAsZero)
{
    GameFolders folders;
    const std::string group =
        "<feature_tip_group id=\"1\" layer_id=\"2\" requirement_type=\"odd\" param=\"x\" "
        "sub_param=\"99999999999\">"
        "<feature_tip text=\"t\" pos_x=\"nan\" pos_y=\"1e99\"><feature_pointer pos_x=\"1\" pos_y=\"2\"/>"
        "<feature_pointer pos_x=\"3\" pos_y=\" 4.5 \"/></feature_tip></feature_tip_group>";
    ASSERT_EQ(loadFrom(folders, "feature_unlock.xml", dataFile("feature_unlock", group, kRoot), cache()), 1);
    EXPECT_EQ(contents(), (std::vector<std::string>{"group 1/2/-1/0/0: 0,0->3,4.5"}));
}

TEST_F(FeatureUnlockCacheTest, EachMissingAttributeFailsItsEntryAndKeepsTheOnesBefore)
{
    GameFolders folders;
    const std::string level =
        "<feature_unlock_level building_id=\"0\" level=\"3\"><feature_unlock image=\"i\" name=\"n\" "
        "feature=\"casino\"/></feature_unlock_level>";
    const std::string group =
        "<feature_tip_group id=\"1\" layer_id=\"2\" requirement_type=\"item\" param=\"5\" "
        "sub_param=\"0\"><feature_tip text=\"t\" pos_x=\"1\" pos_y=\"2\"><feature_pointer "
        "pos_x=\"1\" pos_y=\"2\"/></feature_tip></feature_tip_group>";
    ASSERT_EQ(
        loadFrom(folders, "feature_unlock.xml", dataFile("feature_unlock", level + group, kRoot), cache()),
        1);
    const std::vector<std::string> loaded = contents();

    // A root attribute left out keeps everything.
    for (const auto& [name, cut] : withoutEachAttribute("<x " + kRoot + ">")) {
        SCOPED_TRACE(name);
        CapturedLog log;
        EXPECT_EQ(loadFrom(folders, "feature_unlock.xml",
                           dataFile("feature_unlock", "", cut.substr(3, cut.size() - 4)), cache()),
                  0);
        EXPECT_NE(log.take().find("FeatureUnlock failed to init"), std::string::npos);
        EXPECT_EQ(contents(), loaded);
        EXPECT_EQ(cache()->getShareStrongholdLevel(), 6);
    }
    for (const char* bad : {"", "<feature_unlock share_stronghold_level=\"1\"", "<?xml version=\"1.0\"?>"}) {
        EXPECT_EQ(loadFrom(folders, "feature_unlock.xml", bad, cache()), 0);
        EXPECT_EQ(contents(), loaded);
    }

    // Any attribute of an entry, of a feature, of a tip or of a pointer left out fails that
    // entry: the entry before it stays, nothing after it is read.
    for (const std::string& entry : {level, group}) {
        for (const auto& [name, cut] : withoutEachAttribute(entry)) {
            SCOPED_TRACE(cut);
            CapturedLog log;
            EXPECT_EQ(loadFrom(folders, "feature_unlock.xml",
                               dataFile("feature_unlock", group + cut + level, kRoot), cache()),
                      0);
            EXPECT_NE(log.take().find("Engine: FeatureUnlock failed to init\n"), std::string::npos);
            EXPECT_EQ(contents(), (std::vector<std::string>{loaded[1]}));
        }
    }
}
