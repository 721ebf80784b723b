/*
 * Tests the city's building tables: reading buildings.xml with its levels, costs, prerequisites
 * and visual effects, and the player's building that refers to them by id and level. The string,
 * item and research caches are loaded first, because the buildings read them. Most tests edit the
 * sample XML, load it through the shared cache and look at the records, the log or a snapshot. A
 * second fixture adds a GL context for the sizes that depend on real images.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Cost.h"
#include "data/CostItem.h"
#include "data/Effect.h"
#include "data/StringResCache.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingData.h"
#include "data/city/BuildingLevel.h"
#include "data/city/BuildingPrerequisite.h"
#include "data/city/BuildingPrerequisiteGroup.h"
#include "data/city/ResearchCache.h"
#include "data/items/ItemCache.h"
#include "engine.h"
#include "support/GLTestContext.h"
#include "support/ImageFixtures.h"
#include "framework/Profile.h"
#include "framework/effects/GfxEffectParam.h"
#include "framework/effects/GfxEffectRotateParam.h"
#include "framework/net/MISocketBuffer.h"
#include "game/data/DataTestSupport.h"
#include "game/data/FakePlayer.h"
#include "game/data/LevelsText.h"
#include "game/data/WireBytes.h"
#include "game/data/XmlEdit.h"

namespace {

// The caches the buildings read, loaded from the bundle; and their purge, leaving the singletons
// as the test found them.
void loadCachesBuildingsRead()
{
    // A failed ASSERT returns from this helper only. Called from SetUp, it still counts as fatal
    // there, so gtest skips the test body but runs TearDown.
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    ASSERT_EQ(ItemCache::sharedItemCache()->load(), 1);
    ASSERT_EQ(ResearchCache::sharedResearchCache()->load(), 1);
}

void purgeBuildingCaches()
{
    // The reverse of the loading order: the buildings go before the caches they were read from.
    // The pool is popped last, so objects autoreleased by the test or by the purges go too.
    BuildingCache::purgeSharedBuildingCache();
    ResearchCache::purgeSharedResearchCache();
    ItemCache::purgeSharedItemCache();
    StringResCache::purgeSharedStringResCache();
    Profile::purgeSharedProfile();
    CCPoolManager::sharedPoolManager()->pop();
}

// Each test gets its own bundle and freshly loaded strings, items and research, but must load the
// buildings itself. That lets a test choose the XML first or look at the cache before any load.
class BuildingCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        loadCachesBuildingsRead();
    }
    void TearDown() override
    {
        purgeBuildingCaches();
    }

    static BuildingCache* cache() { return BuildingCache::sharedBuildingCache(); }

    int loadBuildings(const std::string& xml)
    {
        // Only the buildings are read again; the other caches keep what SetUp loaded.
        bundle.download("buildings.xml", xml);
        return cache()->load();
    }

    // Gives null for an unknown id. The helpers that take an id use the result at once, so they
    // need one that the loaded file holds.
    static Building* building(int32_t id) { return cache()->getBuilding(id); }

    static BuildingLevel* level(int32_t id, unsigned int index)
    {
        // The index counts from 0 while level numbers start at 1: index 2 is level 3.
        return static_cast<BuildingLevel*>(building(id)->getLevels()->objectAtIndex(index));
    }

    static BuildingPrerequisiteGroup* group(BuildingLevel* level, unsigned int index)
    {
        // The index is the position in the list, not the number the group carries in the file.
        return static_cast<BuildingPrerequisiteGroup*>(level->getPrerequisiteGroups()->objectAtIndex(index));
    }

    // The kinds of the building's effects, file order.
    static std::vector<int> effectTypes(int32_t id)
    {
        std::vector<int> types;
        CCArray* params = building(id)->getGfxEffectParams();
        for (unsigned int i = 0; i < params->count(); ++i)
            types.push_back(static_cast<GfxEffectParam*>(params->objectAtIndex(i))->getType());
        return types;
    }

    static std::vector<int32_t> groupNumbers(BuildingLevel* level)
    {
        std::vector<int32_t> numbers;
        for (unsigned int i = 0; i < level->getPrerequisiteGroups()->count(); ++i)
            numbers.push_back(group(level, i)->getGroup());
        return numbers;
    }

    // Every building's id, name, level numbers and each level's cost, effect and group counts.
    static std::string snapshot()
    {
        std::string s;
        CCArray* buildings = cache()->getBuildings();
        // Null means that no load has made a list yet. A list without buildings gives an empty
        // string instead, so the two states stay apart.
        if (buildings == nullptr) return "none";
        for (unsigned int b = 0; b < buildings->count(); ++b) {
            auto* building = static_cast<Building*>(buildings->objectAtIndex(b));
            s += std::to_string(building->getId()) + building->getName()->getCString() +
                 levelsText(building->getLevels());
        }
        return s;
    }

    // As a member it exists before SetUp loads the caches and is destroyed after TearDown has
    // purged them.
    SampleBundle bundle;
    // The unedited text. Edits work on copies, so each case starts from the same sample and
    // carries a single fault.
    const std::string sample = SampleBundle::sampleFile("buildings.xml");
};

TEST_F(BuildingCacheTest, TheSampleBuildings)
{
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_FLOAT_EQ(cache()->getNameBgHeight(), 0.156f);
    EXPECT_FLOAT_EQ(cache()->getBuildHeightMax(), 0.3f);
    EXPECT_EQ(cache()->getImageHeightMax(), 256);
    EXPECT_EQ(cache()->getSoldierZOrder(), 6);
    EXPECT_EQ(cache()->getFoodProductionEachFarmerPerHour(), 120);
    EXPECT_EQ(cache()->getMilitiaProductionEachOfficerEveryTenHour(), 25);
    EXPECT_EQ(cache()->getCasinoChipCapacity(), 100);
    EXPECT_EQ(cache()->getWorkerResetCostFactor(), 3600000);
    EXPECT_EQ(cache()->getWorkerResetCost(), 10);

    // Every kind of building the city knows, by its id; the wonder has one level.
    ASSERT_EQ(cache()->getBuildings()->count(), 13u);
    // With 13 buildings in the list and ids 0 to 12 all found, there is no room for a doubled or
    // foreign id.
    for (int32_t id = 0; id < 13; ++id) {
        SCOPED_TRACE(id);
        ASSERT_NE(building(id), nullptr);
        EXPECT_EQ(building(id)->getLevels()->count(), id == 12 ? 1u : 3u);
        EXPECT_STRNE(building(id)->getName()->getCString(), "");
    }
    Building* stronghold = building(0);
    EXPECT_STREQ(stronghold->getName()->getCString(), "Stronghold");
    EXPECT_STREQ(stronghold->getImageName(), "stronghold.png");
    EXPECT_STREQ(stronghold->getNotBuildImage()->getCString(), "empty_lot.png");
    EXPECT_FLOAT_EQ(stronghold->getPosY(), 0.72f);
    EXPECT_EQ(stronghold->getZOrder(), 5);
    EXPECT_EQ(level(0, 1)->getDuration(), 480000);
    ASSERT_EQ(level(0, 1)->getCosts()->count(), 3u);
    auto* ore = static_cast<Cost*>(level(0, 1)->getCosts()->objectAtIndex(2));
    EXPECT_EQ(ore->getId(), 800003);
    EXPECT_EQ(ore->getAmount(), 800);
    EXPECT_EQ(building(99), nullptr);

    // The barracks' top level: the stronghold, and either the academy or the knights' research.
    BuildingLevel* barracks = level(9, 2);
    // Level 3 of building 9. In the texts below a slash joins the members of one group, any of
    // which is enough.
    ASSERT_EQ(groupNumbers(barracks), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(group(barracks, 0)->getText(), "Stronghold Lv3");
    EXPECT_EQ(group(barracks, 1)->getText(), "Academy Lv2/Knighthood Lv1");
    // ... and a hammer besides the resources.
    ASSERT_EQ(barracks->getCosts()->count(), 4u);
    // The dynamic_cast proves that this cost was created as an item cost; a static_cast would
    // accept a plain one as well.
    auto* hammer = dynamic_cast<CostItem*>(barracks->getCosts()->objectAtIndex(3));
    ASSERT_NE(hammer, nullptr);
    ASSERT_NE(hammer->getItem(), nullptr);
    EXPECT_EQ(hammer->getId(), 500);
    EXPECT_EQ(hammer->getAmount(), 1);

    // Loading again gives the same records; the old ones are let go.
    const std::string first = snapshot();
    // The extra hold keeps the old record alive through the reload. Without it the pointer
    // compared below could be dangling, or its address reused for the new record.
    stronghold->retain();
    ASSERT_EQ(cache()->load(), 1);
    EXPECT_EQ(snapshot(), first);
    EXPECT_NE(building(0), stronghold);
    // A count of 1 is the test's own hold, so the cache has let go of the old record.
    EXPECT_EQ(stronghold->retainCount(), 1u);
    stronghold->release();
}

// The first group needs the stronghold at 3, the second the academy at 2 or the knighthood at 1.
// With 3, 1, 0 the first is met, but the academy is one level short and the research absent, so
// the second is not.
TEST_F(BuildingCacheTest, OneMetMemberSatisfiesAGroupAndEveryGroupMustBeMet)
{
    ASSERT_EQ(cache()->load(), 1);
    BuildingLevel* barracks = level(9, 2);
    struct Case
    {
        int32_t stronghold, academy, knighthood;
        bool first, second;
    };
    const Case cases[] = {
        {3, 2, 0, true, true},  {3, 0, 1, true, true},   {3, 1, 0, true, false},
        {2, 5, 5, false, true}, {0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stronghold) + "," + std::to_string(c.academy) + "," +
                     std::to_string(c.knighthood));
        FakePlayer player;
        // The keys are ids of the tables: building 0 is the stronghold, building 7 the academy and
        // research 102 the knighthood.
        player.buildings = {{0, c.stronghold}, {7, c.academy}};
        player.researches = {{102, c.knighthood}};
        EXPECT_EQ(group(barracks, 0)->isSatisfied(player), c.first);
        EXPECT_EQ(group(barracks, 1)->isSatisfied(player), c.second);
    }
}

// The file gives the group numbers 5, 2, 5, 9. The third prerequisite joins the group the first
// one opened, so the groups come out as 5, 2, 9, neither sorted nor doubled.
TEST_F(BuildingCacheTest, PrerequisitesJoinTheGroupOfTheirNumberInOrderOfFirstAppearance)
{
    // Ends without a closing tag because it replaces only the opening tag of a level; the rest of
    // that level follows it in the sample.
    const std::string levelXml =
        "<building_level level=\"1\" duration=\"1000\">"
        "<prerequisite type=\"build_level\" param=\"0\" sub_param=\"2\" group=\"5\"/>"
        "<prerequisite type=\"research_level\" param=\"101\" sub_param=\"1\" group=\"2\"/>"
        "<prerequisite type=\"build_level\" param=\"7\" sub_param=\"3\" group=\"5\"/>"
        "<prerequisite type=\"guild_level\" param=\"7\" sub_param=\"1\" group=\"9\"/>";
    const std::string xml =
        XmlEdit::replaceFirst(sample, "<building_level level=\"1\" duration=\"120000\">", levelXml);
    CapturedLog log;
    // The load succeeds although one prerequisite has an unknown type, which is only logged.
    ASSERT_EQ(loadBuildings(xml), 1);
    EXPECT_NE(log.take().find("wrong building prerequisite type: guild_level"), std::string::npos);

    BuildingLevel* first = level(0, 0);
    ASSERT_EQ(groupNumbers(first), (std::vector<int32_t>{5, 2, 9}));
    EXPECT_EQ(group(first, 0)->getPrerequisites()->count(), 2u);
    EXPECT_EQ(group(first, 0)->getText(), "Stronghold Lv2/Academy Lv3");
    EXPECT_EQ(group(first, 1)->getText(), "Drill Lv1");

    // The unknown kind is kept, shows nothing and is never met.
    auto* unknown = static_cast<BuildingPrerequisite*>(group(first, 2)->getPrerequisites()->objectAtIndex(0));
    EXPECT_EQ(unknown->getType(), -1);
    EXPECT_EQ(unknown->getParam(), 7);
    EXPECT_EQ(unknown->getText(), "");
    // Level 99 for each id below 1000 covers the unknown prerequisite's param 7 both as a building
    // and as a research, so only its type can make it fail.
    FakePlayer everything;
    for (int32_t id = 0; id < 1000; ++id) everything.buildings[id] = everything.researches[id] = 99;
    EXPECT_FALSE(unknown->isSatisfied(everything));
    EXPECT_FALSE(group(first, 2)->isSatisfied(everything));
    // The same player meets a group of known kinds, which shows that the levels above do count.
    EXPECT_TRUE(group(first, 0)->isSatisfied(everything));

    // A prerequisite naming a building or research the tables lack shows an empty name.
    const std::string unknownIds =
        XmlEdit::setAttribute(XmlEdit::setAttribute(xml, "<prerequisite type=\"build_level\"", "param", "77"),
                              "\"research_level\"", "param", "888");
    // The load accepts ids without a record. The level is still shown, so the text begins with the
    // space that would follow the name.
    ASSERT_EQ(loadBuildings(unknownIds), 1);
    EXPECT_EQ(group(level(0, 0), 0)->getText(), " Lv2/Academy Lv3");
    EXPECT_EQ(group(level(0, 0), 1)->getText(), " Lv1");
}

// The building that holds the fault is dropped whole, even when the fault lies in one of its
// levels or prerequisites. As ids follow file order from 0, a fault in building 5 leaves five
// buildings, 0 to 4.
TEST_F(BuildingCacheTest, AMissingAttributeFailsTheLoadAndKeepsTheRecordsBeforeIt)
{
    struct Case
    {
        const char* anchor;
        const char* name;
        size_t kept;
    };
    // Anchors: the root, the third building, its second level, and a prerequisite of it.
    const Case cases[] = {
        {"<buildings", "name_bg_height", 0},
        {"<buildings", "soldier_z_order", 0},
        {"<buildings", "worker_reset_cost", 0},
        {"<building id=\"2\"", "id", 2},
        {"<building id=\"2\"", "pos_y", 2},
        {"<building id=\"2\"", "name_res_id", 2},
        {"<building id=\"2\"", "unlock_level", 2},
        {"<building id=\"2\"", "not_build_height", 2},
        {"<building id=\"2\"", "duration", 2},
        {"<building id=\"5\"", "group", 5},
        {"<building id=\"5\"", "sub_param", 5},
        {"<effect type=\"research_duration_reduction\"", "sub_param", 7},
    };
    // The cases share one cache, so the exact counts also show that records from the case before
    // are gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anchor) + " " + c.name);
        CapturedLog log;
        EXPECT_EQ(loadBuildings(XmlEdit::dropAttribute(sample, c.anchor, c.name)), 0);
        EXPECT_NE(log.take().find("Buildings failed to init"), std::string::npos);
        // Even a fault in the root leaves an empty list, not null.
        ASSERT_NE(cache()->getBuildings(), nullptr);
        EXPECT_EQ(cache()->getBuildings()->count(), c.kept);
    }
}

// Here the file cannot be parsed at all, and the earlier buildings stay untouched. That differs
// from a readable file with a missing attribute, which replaces them with what was read before the
// fault.
TEST_F(BuildingCacheTest, BadFilesKeepTheBuildingsAndBadNumbersReadAsZero)
{
    ASSERT_EQ(cache()->load(), 1);
    const std::string loaded = snapshot();
    for (const std::string& bad : {std::string(), std::string("<?xml version=\"1.0\"?>"),
                                   sample.substr(0, sample.size() / 2), std::string("\xff\xfe<buildings")}) {
        // Half the sample would flood the trace, so it is cut to 30 characters.
        SCOPED_TRACE(bad.substr(0, 30));
        EXPECT_EQ(loadBuildings(bad), 0);
        EXPECT_EQ(snapshot(), loaded);
    }

    // Both values divide something, and their uses check them: the file loads as it reads.
    for (const char* name : {"image_height_max", "worker_reset_cost_factor"}) {
        // Zero, a negative number and no number at all: none of them may fail the load.
        for (const char* value : {"0", "-5", "x"}) {
            SCOPED_TRACE(std::string(name) + "=" + value);
            EXPECT_EQ(loadBuildings(XmlEdit::setAttribute(sample, "<buildings", name, value)), 1);
            // The snapshot covers ids, names and levels but neither of the two edited values, so
            // it must not change.
            EXPECT_EQ(snapshot(), loaded);
        }
    }

    // Four ways to be no usable number: a word, a value beyond 32 bits, digits followed by a
    // letter, and a value beyond the range of a float. Each reads as 0, so "12x" does not become
    // 12 and "1e999" does not become infinity.
    std::string numbers = XmlEdit::setAttribute(sample, "<building id=\"3\"", "pos_x", "left");
    numbers = XmlEdit::setAttribute(numbers, "<building id=\"3\"", "z_order", "99999999999");
    numbers = XmlEdit::setAttribute(numbers, "<building id=\"3\"", "duration", "12x");
    numbers = XmlEdit::setAttribute(numbers, "<building id=\"4\"", "not_build_height", "1e999");
    ASSERT_EQ(loadBuildings(numbers), 1);
    EXPECT_EQ(building(3)->getPosX(), 0.0f);
    EXPECT_EQ(building(3)->getZOrder(), 0);
    // The duration belongs to a level, and the edit reached the first one after the anchor, hence
    // index 0.
    EXPECT_EQ(level(3, 0)->getDuration(), 0);
    EXPECT_EQ(building(4)->getNotBuildHeight(), 0.0f);
}

// Effects are less strict than the rest of a building: one that cannot be read is logged and left
// out, while its building, the building's other effects and the load carry on.
TEST_F(BuildingCacheTest, BuildingsCarryTheirEffectsAndARejectedEffectFailsOnlyItself)
{
    ASSERT_EQ(cache()->load(), 1);
    using Types = std::vector<int>;
    // The pairs are a building id and its effect kinds. Building 3 has none, and its list must
    // then be empty, since effectTypes reads it without a null check.
    const std::pair<int32_t, Types> sampleEffects[] = {
        {0, {GfxEffectParam::kStarShine}}, {1, {GfxEffectParam::kRotate}},
        {7, {GfxEffectParam::kAnimation}}, {3, {}},
        {4, {GfxEffectParam::kShift}},     {10, {GfxEffectParam::kFade}},
    };
    for (const auto& [id, types] : sampleEffects) {
        SCOPED_TRACE(id);
        EXPECT_EQ(effectTypes(id), types);
    }
    // The list of kinds checked above is what justifies this cast.
    auto* wheel = static_cast<GfxEffectRotateParam*>(building(1)->getGfxEffectParams()->objectAtIndex(0));
    EXPECT_EQ(wheel->getZOrder(), 2);
    EXPECT_EQ(wheel->getImage(), "building_1_effect_0.png");
    EXPECT_FLOAT_EQ(wheel->getRotateDuration(), 4);

    // The mine gets a second effect after its wheel; then each of the two is spoilt in turn.
    const std::string wheelXml = "rotate_duration=\"4\"/>";
    const std::string light =
        "<gfx_effect_param type=\"fade\" z_order=\"1\" image=\"mine_light.png\" bounds=\"0.1,0.1,0.2,0.2\" "
        "wait_duration=\"1\" fade_in_duration=\"0.5\" keep_duration=\"1\" fade_out_duration=\"0.5\"/>";
    // The light goes in right behind the wheel's closing characters, which makes it the second
    // effect of building 1.
    const std::string twoEffects = XmlEdit::replaceFirst(sample, wheelXml, wheelXml + light);
    ASSERT_EQ(loadBuildings(twoEffects), 1);
    EXPECT_EQ(effectTypes(1), (Types{GfxEffectParam::kRotate, GfxEffectParam::kFade}));

    // The spoilt file, the message it must log and the kinds that building 1 still has afterwards.
    struct Case
    {
        std::string xml;
        const char* logged;
        Types kept;
    };
    // The first four spoil the wheel: no duration, bounds with two numbers where the light's have
    // four, an unknown type, no type. The last spoils the light, so a fault in the second effect
    // must leave the first in place.
    const Case cases[] = {
        {XmlEdit::dropAttribute(twoEffects, "building_1_effect_0.png", "rotate_duration"),
         "GfxEffectRotateParam failed to init",
         {GfxEffectParam::kFade}},
        {XmlEdit::setAttribute(twoEffects, "building_1_effect_0.png", "bounds", "0.3,0.6"),
         "GfxEffectRotateParam failed to init",
         {GfxEffectParam::kFade}},
        {XmlEdit::setAttribute(twoEffects, "<gfx_effect_param type=\"rotate\"", "type", "smoke"),
         "wrong gfx effect type!!", {GfxEffectParam::kFade}},
        {XmlEdit::dropAttribute(twoEffects, "<gfx_effect_param type=\"rotate\"", "type"), "no gfx effect type!!",
         {GfxEffectParam::kFade}},
        {XmlEdit::dropAttribute(twoEffects, "mine_light.png", "keep_duration"), "GfxEffectFadeParam failed to init",
         {GfxEffectParam::kRotate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        CapturedLog log;
        ASSERT_EQ(loadBuildings(c.xml), 1);
        const std::string logged = log.take();
        EXPECT_NE(logged.find(c.logged), std::string::npos);
        // The message for a failed table must be absent, as the fault ends only the effect.
        EXPECT_EQ(logged.find("Buildings failed to init"), std::string::npos);
        EXPECT_EQ(cache()->getBuildings()->count(), 13u);
        EXPECT_EQ(effectTypes(1), c.kept);
        // A neighbouring building keeps its effect.
        EXPECT_EQ(effectTypes(0), Types{GfxEffectParam::kStarShine});
    }
}

// The player's record arrives as two 32-bit numbers, id then level. The level is kept as received,
// even out of range, and the limit is applied when the current level is asked for.
TEST_F(BuildingCacheTest, ThePlayersBuildingReadsItsRecordAndStaysWithinItsLevels)
{
    ASSERT_EQ(cache()->load(), 1);
    struct Case
    {
        int32_t id, level;
        bool hasBuilding;
        int32_t currentLevel;  // 0 for none
    };
    // Building 5 has three levels, so 1 and 3 find one while 0, 4 and -1 do not. The two extremes
    // must not find one either, though level - 1 would overflow at INT32_MIN. Id 42 is in no
    // table.
    const Case cases[] = {
        {5, 1, true, 1},  {5, 3, true, 3},         {5, 0, true, 0},         {5, 4, true, 0},
        {5, -1, true, 0}, {5, INT32_MIN, true, 0}, {5, INT32_MAX, true, 0}, {42, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " at " + std::to_string(c.level));
        MISocketBuffer* buffer = int32Bytes({c.id, c.level});
        auto* data = new BuildingData();
        data->readFromBuffer(buffer);
        EXPECT_EQ(data->getBuilding() != nullptr, c.hasBuilding);
        EXPECT_EQ(data->getLevel(), c.level);
        BuildingLevel* current = data->getCurrentLevel();
        // Real levels start at 1, so 0 can stand for a null level.
        EXPECT_EQ(current != nullptr ? current->getLevel() : 0, c.currentLevel);
        // Without a building there is nothing to look up, yet both questions must still have an
        // answer: not buildable, and no text.
        if (!c.hasBuilding) {
            EXPECT_FALSE(data->canBuildFirstLevel(FakePlayer()));
            EXPECT_EQ(data->getBuildPrerequisiteText(), "");
        }
        // Both objects were made for this case and are held by the test, so they are released
        // before the next one.
        data->release();
        buffer->release();
    }

    // The effect of the same type at a level, for the level-up popup.
    Building* centre = building(2);
    // The second effect of the third level serves as the pattern for the search.
    auto* defence = static_cast<Effect*>(level(2, 2)->getEffects()->objectAtIndex(1));
    // Three levels make 0 to 2 the valid indexes: -1 and 3 lie just outside them, 1000 far beyond.
    for (int32_t index : {-1, 3, 1000}) EXPECT_EQ(centre->findEffectAtLevel(index, defence), nullptr);
    // The search goes by the type of the effect given, so one taken from level 3 finds its
    // counterpart at level 1, with that level's own param.
    ASSERT_NE(centre->findEffectAtLevel(0, defence), nullptr);
    EXPECT_EQ(centre->findEffectAtLevel(0, defence)->getParam(), 10);
    // The index is valid here, but building 2 has no effect of the academy's type.
    auto* academyEffect = static_cast<Effect*>(level(7, 0)->getEffects()->objectAtIndex(0));
    EXPECT_EQ(centre->findEffectAtLevel(0, academyEffect), nullptr);
}

// Whether a building can be started depends on its building prerequisites alone; the research one
// added here neither blocks it nor appears in the text.
TEST_F(BuildingCacheTest, TheFirstLevelLooksOnlyAtBuildingPrerequisites)
{
    // The prison's first level needs the stronghold; give it a research prerequisite as well.
    const std::string xml = XmlEdit::replaceFirst(
        sample, "<prerequisite type=\"build_level\" param=\"0\" sub_param=\"1\" group=\"1\"/>",
        "<prerequisite type=\"research_level\" param=\"101\" sub_param=\"3\" group=\"0\"/>"
        "<prerequisite type=\"build_level\" param=\"0\" sub_param=\"1\" group=\"1\"/>");
    ASSERT_EQ(loadBuildings(xml), 1);
    auto* prison = new BuildingData();
    // Building 5 at level 0, which is not built yet.
    MISocketBuffer* buffer = int32Bytes({5, 0});
    prison->readFromBuffer(buffer);
    FakePlayer player;
    EXPECT_FALSE(prison->canBuildFirstLevel(player));
    // Only the stronghold is given. The player still lacks research 101, so the answer turning
    // true shows that it was not asked for.
    player.buildings[0] = 1;
    EXPECT_TRUE(prison->canBuildFirstLevel(player));
    EXPECT_EQ(prison->getBuildPrerequisiteText(), "Requires Stronghold Lv1");

    auto* mine = new BuildingData();
    // Building 1 needs no other building for its first level: a player with nothing may start it,
    // and there is no requirement to show.
    MISocketBuffer* mineBuffer = int32Bytes({1, 0});
    mine->readFromBuffer(mineBuffer);
    EXPECT_TRUE(mine->canBuildFirstLevel(FakePlayer()));
    EXPECT_EQ(mine->getBuildPrerequisiteText(), "");

    // A downloaded text that asks for other values than the name and level is shown as it stands.
    bundle.download("stringsRes.xml",
                    "<strings><string name=\"build_building_prerequisite\">%n%s needs %s</string></strings>");
    // Only the strings are loaded again. The prison was read before that and still answers with
    // the new text, so it looks the text up when asked.
    ASSERT_EQ(StringResCache::sharedStringResCache()->load(), 1);
    EXPECT_EQ(prison->getBuildPrerequisiteText(), "%n%s needs %s");

    // The test made these four with a hold of its own. The casts give them one type, so that a
    // single list can take them.
    for (CCObject* object : {static_cast<CCObject*>(prison), static_cast<CCObject*>(buffer),
                             static_cast<CCObject*>(mine), static_cast<CCObject*>(mineBuffer)})
        object->release();
}

// Before any load the list is null, unlike the empty list a failed load leaves, and a lookup by id
// must cope with that.
TEST_F(BuildingCacheTest, WorkerKindsAndLookupsBeforeLoading)
{
    EXPECT_EQ(cache()->getBuildings(), nullptr);
    EXPECT_EQ(building(0), nullptr);
    // Four building ids have a kind of worker. For the others, even ids of real buildings such as
    // 0 and 2, the name is empty and not null, so it can be shown unchecked.
    const std::pair<int32_t, const char*> kinds[] = {
        {1, "Miner"}, {3, "Merchant"}, {4, "Farmer"}, {9, "Officer"}, {2, ""}, {0, ""}, {-1, ""}};
    for (const auto& [id, name] : kinds) EXPECT_STREQ(getWorkerKindName(id), name) << id;
}

// The sample buildings over a GL context, for the sizes of their images.
class BuildingImageTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A fatal failure in the base returns only from the base's SetUp; without this check the
        // calls below would run with no GL context.
        if (HasFatalFailure()) return;
        // Asks GL for its limits, so it needs the context the base has just made.
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        // Made here and not as a plain member, which would exist before the GL setup had run.
        bundle = std::make_unique<SampleBundle>();
        loadCachesBuildingsRead();
    }

    void TearDown() override
    {
        // The GL context goes last, because deleting the cached textures still needs it.
        purgeBuildingCaches();
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeConfiguration();
        bundle.reset();
        GLTest::TearDown();
    }

    std::unique_ptr<SampleBundle> bundle;
};

TEST_F(BuildingImageTest, AnImageIsScaledFromTheTallestOneAndAFileWithoutItGivesNoSize)
{
    BuildingCache* cache = BuildingCache::sharedBuildingCache();
    ASSERT_EQ(cache->load(), 1);
    auto* city = new CCNode();
    // Handed to the pool, which purgeBuildingCaches pops in TearDown, so the test does not release
    // it.
    city->autorelease();
    city->setContentSize(CCSize(400, 300));
    bundle->download("mine.png", fixtures::pngBytes(64, 128, fixtures::solid(64, 128, {90, 90, 90, 255}), true));
    // Loading the image ahead makes a failure to read it show here and not as a wrong size below.
    ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage("mine.png"), nullptr);

    // 128 of the tallest 256 at 0.3 of the city: 0.15 of its height; as wide as the aspect keeps it.
    const CCSize size = cache->getBuilding(1)->getRelativeImageSize(city);
    // Of the city's 300, 0.15 is 45 high. The image is half as wide as it is high, so 22.5 wide,
    // and 22.5 of the city's 400 is 0.05625.
    EXPECT_FLOAT_EQ(size.height, 0.15f);
    EXPECT_FLOAT_EQ(size.width, 0.05625f);

    // A downloaded file without a tallest height still gives its buildings, drawn at no size
    // rather than at a size divided by zero.
    const std::string sample = SampleBundle::sampleFile("buildings.xml");
    // A negative height counts as missing just like zero; dividing by it would give a negative
    // size.
    for (const char* value : {"0", "-256"}) {
        SCOPED_TRACE(value);
        bundle->download("buildings.xml", XmlEdit::setAttribute(sample, "<buildings", "image_height_max", value));
        // The image and the city are unchanged, so the missing height alone makes the size zero.
        ASSERT_EQ(cache->load(), 1);
        const CCSize none = cache->getBuilding(1)->getRelativeImageSize(city);
        EXPECT_EQ(none.width, 0.0f);
        EXPECT_EQ(none.height, 0.0f);
    }
}

}  // namespace
