/*
 * Checks the campaign side of the model: progress through a campaign, the layout of floors, which
 * tiles may be touched, and the strength, loot and result of a fight. The tests write server
 * records with Wire, pass them to the model as a socket buffer and inspect what was built. Layouts
 * draw from MIRandom, so the fixture installs a seeded source that counts its draws; this makes
 * layouts repeatable and the number of random choices checkable. A floor consults the shared fight
 * while it is generated, so a fight must be installed first. Cut and impossible records are fed in
 * too, to see that nothing half-read remains.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/Level.h"
#include "framework/MIRandom.h"
#include "game/data/SampleGameData.h"
#include "game/model/ModelTestSupport.h"
#include "model/campaign/CampaignData.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelData.h"
#include "model/campaign/LevelSlot.h"
#include "model/campaign/LevelSlotDrop.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "model/rewards/Reward.h"
#include "model/rewards/RewardItem.h"
#include "model/rewards/RewardResource.h"

namespace {

// Property id of the food in the loot records and rewards below. The loot test uses 800002 beside
// it as a resource that must not be merged with it.
constexpr int32_t kFood = 800001;

// An enemy record: id 1, the given skill ids (counters 0), health 100, big param.
Wire enemy(int64_t bigParam = 40, int32_t skillId = -1)
{
    Wire w;
    w.i32(1);
    // A negative id writes a skill count of 0 and nothing more; any other id, 0 included, writes a
    // count of 1 followed by the id and its two counters.
    if (skillId >= 0) {
        w.i32(1).i32(skillId).i32(0).i32(0);
    } else {
        w.i32(0);
    }
    return w.i64(100).i32(0).i32(0).i64(bigParam);
}

// A floor record: flag, crystal, morale and mana counts, scroll ids (values 1, 2), enemies.
Wire floorRecord(int32_t flags1, int32_t enemies, int32_t scrolls = 0, int32_t flags2 = 0, int32_t others = 0)
{
    Wire w;
    // The one argument others fills the crystal, morale and mana counts alike, so others = 1 asks
    // for three drops, one of each.
    w.i32(flags1).i32(flags2).i32(others).i32(others).i32(others).i32(scrolls);
    for (int32_t i = 0; i < scrolls; ++i) w.i32(0).i32(1).i32(2);
    w.i32(enemies);
    // Big params count up from 40 in list order, so the enemies of one floor differ, while the
    // single enemy of a one-enemy floor has 40.
    for (int32_t i = 0; i < enemies; ++i) w.add(enemy(40 + i));
    return w;
}

// What lies on each tile, row by row: drop type or '.', and 'E' before it for an enemy.
std::string layout(FloorCombatData* floor)
{
    std::string text;
    for (int32_t r = 0; r < FloorCombatData::kRows; ++r) {
        for (int32_t c = 0; c < FloorCombatData::kColumns; ++c) {
            LevelSlot* slot = floor->getSlot(r, c);
            if (slot->getEnemy() != nullptr) text += 'E';
            // The type becomes one digit, which is readable for types 0 to 9. An enemy standing on
            // a drop of type 1 gives "E1", a bare tile gives ".".
            text += slot->getDrop() != nullptr ? static_cast<char>('0' + slot->getDrop()->getType()) : '.';
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

// Counts tiles by their drop alone; an enemy on the same tile makes no difference, and tiles
// without a drop are skipped.
int countDrops(FloorCombatData* floor, int32_t type)
{
    int n = 0;
    for (int32_t r = 0; r < FloorCombatData::kRows; ++r) {
        for (int32_t c = 0; c < FloorCombatData::kColumns; ++c) {
            LevelSlotDrop* drop = floor->getSlot(r, c)->getDrop();
            if (drop != nullptr && drop->getType() == type) ++n;
        }
    }
    return n;
}

// Gives each test the sample data, a random source seeded with 1 and a draw count of 0. Tests that
// compare layouts or counts seed again or reset draws themselves.
class CampaignCombatTest : public ModelTest
{
protected:
    CampaignCombatTest()
    {
        // A constructor cannot use the ASSERT macros, since they return from the function, so a
        // failed load of the sample data is only recorded here and the test still runs.
        EXPECT_FALSE(data.failed);
        seed(1);
    }
    ~CampaignCombatTest() override
    {
        // The shared fight and the random source are global and would outlive the test. The
        // source's lambda also captures this, so it has to be removed before engine and draws are
        // destroyed.
        LevelCombatData::setSharedLevelCombatData(nullptr);
        MIRandom::setSource({});
    }

    // A seeded source that counts its draws.
    void seed(unsigned int value)
    {
        engine.seed(value);
        draws = 0;
        // The distribution is built anew for each draw, so the engine is the only state behind the
        // sequence and the same seed gives the same draws.
        MIRandom::setSource([this] {
            ++draws;
            return std::uniform_real_distribution<float>(0, 1)(engine);
        });
    }
    // Installs a new fight of level 101 with the given campaign skills (id, A, B).
    LevelCombatData* installFight(const Wire& record)
    {
        LevelCombatData* fight = LevelCombatData::create(CampaignCache::sharedCampaignCache()->findLevel(101), 0);
        LevelCombatData::setSharedLevelCombatData(fight);
        // Gives up the reference from create. The fight lives on as the shared one, so the
        // returned pointer is borrowed and must not be used once another fight has been installed.
        fight->release();
        // An empty Wire skips the read and leaves the fight as created, without floors, skills or
        // strength.
        if (record.size() > 0) {
            MISocketBuffer* buffer = record.buffer();
            EXPECT_TRUE(fight->readFromBuffer(buffer));
            // The reader must use up the record exactly; a leftover would mean that the record
            // written here and the reader disagree on the fields.
            EXPECT_EQ(buffer->getRemaining(), 0);
            buffer->release();
        }
        return fight;
    }
    // A fight record: parameters 1-7, strength, the kept value, mana, skills, rewards, floors.
    static Wire fightRecord(const Wire& skills, const Wire& rewards, const Wire& floors)
    {
        Wire w;
        // Each parameter holds its own position, so a getter that returns 6 is shown to read the
        // sixth one and not a neighbour.
        for (int32_t i = 1; i <= 7; ++i) w.i32(i);
        return w.i64(1000).i64(77).i32(5).add(skills).add(rewards).add(floors);
    }
    // A floor read as the fight's reply reads it: with a fight installed (an empty one if none).
    FloorCombatData* generate(const Wire& record, int32_t row, int32_t column, bool isLast, bool expectRead = true)
    {
        // A fight that the test installed is kept, since its campaign skills change what the floor
        // draws.
        if (LevelCombatData::sharedLevelCombatData() == nullptr) installFight(Wire());
        // The floor is returned whether or not the read succeeded, so that refused floors can be
        // inspected too. The caller owns it and has to release it.
        FloorCombatData* floor = FloorCombatData::create();
        MISocketBuffer* buffer = record.buffer();
        EXPECT_EQ(floor->generate(buffer, row, column, isLast), expectRead);
        buffer->release();
        return floor;
    }

    SampleGameData data;
    std::mt19937 engine;
    int draws = 0;
};

TEST_F(CampaignCombatTest, CampaignProgressGivesTheNextChestAndTheCurrentLevel)
{
    CampaignData* campaign = CampaignData::create();
    MISocketBuffer* buffer = Wire().i32(1).i32(4).i32(1).buffer();
    ASSERT_TRUE(campaign->readFromBuffer(buffer));
    buffer->release();
    ASSERT_NE(campaign->getCampaign(), nullptr);
    const unsigned int levels = campaign->getCampaign()->getLevels()->count();
    ASSERT_GE(levels, 2u);

    // Thresholds 3, 6, 9.
    const struct {
        int32_t tier;
        int32_t stars;
    } chests[] = {{-1, 3}, {0, 6}, {1, 9}, {2, 9}};
    // The tier is the last chest taken, with -1 for none, and the next threshold is the one after
    // it: tier 0 leads to 6. Tier 2 has no chest after it and stays at 9. The loop leaves the tier
    // at 2, which the cut reads below rely on.
    for (const auto& c : chests) {
        campaign->setChestTier(c.tier);
        EXPECT_EQ(campaign->getStarsForNextChest(), c.stars) << c.tier;
    }

    EXPECT_EQ(campaign->getCurrentLevelData(), nullptr);
    // Chest tier 1, then three numbers per level: its index, 3 stars, and a challenge count of 1
    // for the first two levels and 0 for the rest. No level count is written.
    Wire progress = Wire().i32(1);
    for (unsigned int i = 0; i < levels; ++i) progress.i32(static_cast<int32_t>(i)).i32(3).i32(i < 2 ? 1 : 0);
    // A cut between two complete level entries must fail as well, so the expected number of levels
    // comes from the campaign and not from the buffer. The tier is the first value in the record,
    // yet it stays 2 until the whole record has been read.
    for (size_t cut = 0; cut < progress.size(); ++cut) {
        buffer = progress.buffer(cut);
        EXPECT_FALSE(campaign->readLevels(buffer));
        buffer->release();
        EXPECT_EQ(campaign->getLevels()->count(), 0u);
        EXPECT_EQ(campaign->getChestTier(), 2);
    }
    buffer = progress.buffer();
    ASSERT_TRUE(campaign->readLevels(buffer));
    buffer->release();
    EXPECT_EQ(campaign->getChestTier(), 1);
    ASSERT_EQ(campaign->getLevels()->count(), levels);
    LevelData* current = campaign->getCurrentLevelData();
    ASSERT_NE(current, nullptr);
    // Of the two levels with a challenge count of 1, the later one is current. The pointers are
    // compared, so the progress entry must refer to the campaign table's own Level object.
    EXPECT_EQ(current->getLevel(), campaign->getCampaign()->getLevels()->objectAtIndex(1));
    EXPECT_EQ(current->getChallengeCount(), 1);
    EXPECT_EQ(current->getStars(), 3);

    // A given campaign supplies the name itself. Without one, the type decides how the id is
    // looked up, and type 1 treats it as a property id.
    EXPECT_STREQ(CampaignData::getDropDisplayName(campaign)->getCString(), campaign->getCampaign()->getName()->getCString());
    EXPECT_STREQ(CampaignData::getDropDisplayName(nullptr, 1, kFood)->getCString(),
                 Player::getPropertyDisplayName(kFood)->getCString());
    EXPECT_STREQ(CampaignData::getDropDisplayName(nullptr, 9, 1)->getCString(), "");
    campaign->release();

    // A campaign the table does not hold has no levels to read.
    CampaignData* unknown = CampaignData::create();
    buffer = Wire().i32(1).i32(0).i32(0).i32(1).buffer();
    EXPECT_FALSE(unknown->readLevels(buffer));
    buffer->release();
    unknown->release();
}

TEST_F(CampaignCombatTest, AFloorIsLaidOutTheSameWayFromTheSameSeed)
{
    // Two flags of the first kind and one of the second, one crystal, morale and mana drop each,
    // two scrolls and four enemies: 3 + 3 + 2 = 8 drops.
    const Wire record = floorRecord(2, 4, 2, 1, 1);
    seed(42);
    FloorCombatData* first = generate(record, 2, 3, false);
    // Without this second seeding the engine would continue its sequence and the floors would be
    // expected to differ.
    seed(42);
    FloorCombatData* second = generate(record, 2, 3, false);
    EXPECT_EQ(layout(first), layout(second));

    EXPECT_EQ(first->getEntranceSlot(), first->getSlot(2, 3));
    EXPECT_EQ(first->getEntranceSlot()->getDrop()->getType(), 7);
    ASSERT_NE(first->getExitSlot(), nullptr);
    // The way down is placed beneath one of the enemies.
    EXPECT_NE(first->getExitSlot()->getEnemy(), nullptr);
    EXPECT_EQ(first->getExitSlot()->getDrop()->getType(), 1);
    EXPECT_EQ(first->getEnemySlots()->count(), 4u);
    EXPECT_EQ(countDrops(first, 4), 3);
    EXPECT_EQ(countDrops(first, 2), 2);
    EXPECT_EQ(countDrops(first, 3) + countDrops(first, 5) + countDrops(first, 6), 3);
    // Every tile but the two stairs and the eight drops is still available for loot.
    EXPECT_EQ(first->getAvailableSlots()->count(), 30u - 2 - 8);
    first->release();
    second->release();
}

TEST_F(CampaignCombatTest, FloorDrawsOncePerPlacementAndTheLastFloorEndsUnderItsLastEnemy)
{
    const Wire record = floorRecord(1, 2, 1);
    FloorCombatData* floor = generate(record, 0, 0, false);
    // Two enemies, the exit, one flag and one scroll make five draws. The empty fight that
    // generate installs adds none.
    EXPECT_EQ(draws, 5);
    floor->release();

    draws = 0;
    floor = generate(record, 0, 0, true);
    // One draw fewer, because the exit of the last floor is not chosen at random but follows the
    // last enemy.
    EXPECT_EQ(draws, 4);
    EXPECT_EQ(floor->getExitSlot()->getDrop()->getType(), 8);
    // The last enemy of the list lies on the exit.
    EXPECT_EQ(floor->getExitSlot()->getEnemy(), floor->getEnemies()->lastObject());
    EXPECT_FALSE(floor->hasSkillCharge4());
    floor->release();

    // With campaign skill 4 one more draw decides the charge.
    installFight(Wire());
    LevelCombatData* fight = LevelCombatData::sharedLevelCombatData();
    // Two campaign skills as id, A and B: skill 4 with B 100, and skill 2 with zeros. There are no
    // rewards and no floors.
    MISocketBuffer* buffer = fightRecord(Wire().i32(2).i32(4).i32(0).i32(100).i32(2).i32(0).i32(0), Wire().i32(0),
                                         Wire().i32(0))
                                 .buffer();
    ASSERT_TRUE(fight->readFromBuffer(buffer));
    buffer->release();
    // Reset after the fight has been read, so that only the draws of the floor are counted.
    draws = 0;
    floor = generate(record, 0, 0, false);
    EXPECT_EQ(draws, 6);
    EXPECT_TRUE(floor->hasSkillCharge4());
    EXPECT_EQ(floor->getSkillCharge2(), 1);
    floor->useSkillCharge2();
    // The second use finds no charge left, and the count must stay at 0 instead of going negative.
    // Skill 5 is not among the fight's skills, so its charge is 0 from the start.
    floor->useSkillCharge2();
    EXPECT_EQ(floor->getSkillCharge2(), 0);
    EXPECT_EQ(floor->getSkillCharge5(), 0);
    floor->release();
}

TEST_F(CampaignCombatTest, FloorsThatCannotBeLaidOutAreRefused)
{
    // The exit needs an enemy to lie under, so a floor without one has no exit. The entrance
    // leaves 29 of the 30 tiles, too few for 30 enemies. With the exit gone as well, 28 tiles
    // remain for 10 + 10 + 9 = 29 drops. The two huge flag counts would add up to -2 in 32 bits
    // and seem to fit, so their sum must not wrap.
    const struct {
        const char* name;
        Wire record;
    } refused[] = {
        {"no enemy", floorRecord(1, 0)},
        {"more enemies than tiles", floorRecord(0, 30)},
        {"more drops than tiles", floorRecord(10, 1, 9, 10)},
        {"huge enemy count", Wire().i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0x7fffffff).add(enemy())},
        {"huge flag count", floorRecord(0x7fffffff, 1, 0, 0x7fffffff)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        FloorCombatData* floor = generate(c.record, 0, 0, false, false);
        // A refused floor holds neither tiles, enemies nor an exit, so nothing can be mistaken for
        // a playable layout.
        EXPECT_EQ(floor->getAvailableSlots()->count(), 0u);
        EXPECT_EQ(floor->getEnemies()->count(), 0u);
        EXPECT_EQ(floor->getExitSlot(), nullptr);
        floor->release();
    }
    const Wire valid = floorRecord(1, 2, 1);
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        // The floor is first filled by a complete read, so the cut read that follows shows that a
        // failure clears the earlier layout instead of keeping it.
        FloorCombatData* floor = generate(valid, 0, 0, false, true);
        MISocketBuffer* buffer = valid.buffer(cut);
        EXPECT_FALSE(floor->generate(buffer, 0, 0, false));
        buffer->release();
        EXPECT_EQ(floor->getAvailableSlots()->count(), 0u);
        EXPECT_EQ(floor->getEntranceSlot(), nullptr);
        floor->release();
    }
}

TEST_F(CampaignCombatTest, TouchesNeedAnOpenOrthogonalNeighbourAndNoAwakeEnemyBeside)
{
    // Draws of 0 put the one enemy and the up stair on (0, 0).
    MIRandom::setSource([] { return 0.0f; });
    // Entrance at (2, 2), no drops and one enemy. The constant source above replaces the seeded
    // one, which fixes the positions the checks below name.
    FloorCombatData* floor = generate(floorRecord(0, 1), 2, 2, false);
    LevelSlot* enemySlot = floor->getSlot(0, 0);
    ASSERT_NE(enemySlot->getEnemy(), nullptr);
    CampaignEnemyData* target = enemySlot->getEnemy();
    // An enemy counts as awake once its tile is revealed and while it carries no mark.
    enemySlot->setRevealed(true);
    floor->getSlot(2, 2)->setRevealed(true);
    floor->getSlot(1, 2)->setRevealed(true);

    EXPECT_FALSE(floor->isTouchBlocked(2, 3)) << "beside the open entrance";
    EXPECT_TRUE(floor->isTouchBlocked(3, 3)) << "only a diagonal open neighbour";
    // (1, 1) touches the open tile (1, 2), so only the enemy can block it, and that enemy sits
    // diagonally at (0, 0). Enemies therefore reach over corners, while opening a tile needs a
    // neighbour along a row or column.
    EXPECT_TRUE(floor->isTouchBlocked(1, 1)) << "beside the awake enemy";
    EXPECT_TRUE(floor->isNextToActiveEnemy(1, 0));
    EXPECT_FALSE(floor->isNextToActiveEnemy(0, 1) && floor->getSlot(0, 1)->isRevealed());
    target->addMark(1);
    EXPECT_FALSE(floor->isTouchBlocked(1, 1)) << "the marked enemy sleeps";
    EXPECT_FALSE(floor->hasActiveEnemy(0, 0));

    // The entrance stays touchable beside an awake enemy; so does a tile beside one of skill 18.
    MISocketBuffer* buffer = enemy(40, 18).buffer();
    auto* sleeper = new CampaignEnemyData();
    ASSERT_TRUE(sleeper->readFromBuffer(buffer));
    buffer->release();
    auto* awake = new CampaignEnemyData();
    buffer = enemy().buffer();
    ASSERT_TRUE(awake->readFromBuffer(buffer));
    buffer->release();
    // (3, 2) lies directly below the entrance and diagonally to (2, 3). The enemy at (0, 0) is
    // already marked, so the results below depend on this tile alone.
    floor->getSlot(3, 2)->setEnemy(awake);
    floor->getSlot(3, 2)->setRevealed(true);
    EXPECT_FALSE(floor->isTouchBlocked(2, 2));
    EXPECT_TRUE(floor->isTouchBlocked(2, 3));
    floor->getSlot(3, 2)->setEnemy(sleeper);
    EXPECT_FALSE(floor->isTouchBlocked(2, 3));
    sleeper->release();
    awake->release();

    // Blocks: only covered tiles in the floor take them.
    auto* blocker = new CampaignEnemySkillData();
    // The third number, 2, becomes the block count of the tile.
    buffer = Wire().i32(7).i32(0).i32(2).buffer();
    blocker->readFromBuffer(buffer);
    buffer->release();
    // Of the tiles around the entrance, (2, 3) is covered and takes the block, while the revealed
    // (1, 2) does not. The call with row -1 must simply do nothing.
    floor->blockNeighbours(2, 2, blocker);
    floor->blockSlot(-1, 0, blocker);
    EXPECT_TRUE(floor->getSlot(2, 3)->isBlocked());
    EXPECT_EQ(floor->getSlot(2, 3)->getBlockCount(), 2);
    EXPECT_EQ(floor->getSlot(1, 2)->getBlockCount(), 0);
    EXPECT_EQ(floor->getSlot(1, 2)->getBlocker(), nullptr);
    // Three passes against a count of 2, so the last one meets a tile whose block has already run
    // out and must leave it free.
    floor->decreaseAllBlocks();
    floor->decreaseAllBlocks();
    floor->decreaseAllBlocks();
    EXPECT_FALSE(floor->getSlot(2, 3)->isBlocked());
    blocker->release();
    // A block value from the server's enemy record as large as it goes: two blocks on one tile
    // stop at the int32 end and do not wrap to a free tile.
    auto* huge = new CampaignEnemySkillData();
    buffer = Wire().i32(7).i32(0).i32(0x7fffffff).buffer();
    ASSERT_TRUE(huge->readFromBuffer(buffer));
    buffer->release();
    floor->blockSlot(2, 3, huge);
    floor->blockSlot(2, 3, huge);
    EXPECT_EQ(floor->getSlot(2, 3)->getBlockCount(), 0x7fffffff);
    EXPECT_TRUE(floor->getSlot(2, 3)->isBlocked());
    huge->release();

    floor->setSelectedSlot(2, 3);
    EXPECT_EQ(floor->getSelectedSlot(), floor->getSlot(2, 3));
    // A position outside the floor does not keep the previous selection but clears it.
    floor->setSelectedSlot(-1, 3);
    EXPECT_EQ(floor->getSelectedSlot(), nullptr);
    floor->release();
}

TEST_F(CampaignCombatTest, AFightLaysOutItsFloorsAndSpreadsItsLootTheSameWayFromTheSameSeed)
{
    // Skill 10 with A 150; loot: 1250 food (pieces of 500), 3 of item 3001 (pieces of 5, so none
    // placed), 4 of gear craft 1 (no single amount: one piece); three floors of one enemy.
    const Wire skills = Wire().i32(1).i32(10).i32(150).i32(0);
    // Each reward starts with its type, and the fields after it depend on that type: the food
    // amount takes 64 bits, the item and gear amounts 32.
    const Wire rewards = Wire().i32(3).i32(1).i32(kFood).i64(1250).i32(2).i32(3001).i32(3).i32(3).i32(1).i32(4);
    const Wire floors = Wire().i32(3).add(floorRecord(0, 1)).add(floorRecord(0, 1)).add(floorRecord(0, 1));
    const Wire record = fightRecord(skills, rewards, floors);

    seed(7);
    LevelCombatData* fight = installFight(record);
    // The 1000 from the record is raised by 150 through skill 10, and the fight starts at that
    // raised maximum.
    EXPECT_EQ(fight->getMaxStrength(), 1150);
    EXPECT_EQ(fight->getStrength(), 1150);
    EXPECT_EQ(fight->getStrengthCounterpart(), 77);
    EXPECT_EQ(fight->getScrollParam(), 6);
    EXPECT_EQ(fight->getParam7(), 7);
    EXPECT_EQ(fight->getMana(), 5);
    EXPECT_EQ(fight->getMorale(), 1000);
    EXPECT_EQ(fight->getTotalEnemyCount(), 3);
    ASSERT_EQ(fight->getFloors()->count(), 3u);
    LevelCombatData* shown = fight;
    // Captures shown by reference, so pointing shown at the replay further down makes the same
    // lambda read the replay's floors.
    auto floorAt = [&shown](unsigned int i) { return static_cast<FloorCombatData*>(shown->getFloors()->objectAtIndex(i)); };
    // Each floor is entered on the tile where the one before was left, so only the first entrance
    // has to be drawn.
    for (unsigned int i = 1; i < 3; ++i) {
        EXPECT_EQ(floorAt(i)->getEntranceSlot()->getRow(), floorAt(i - 1)->getExitSlot()->getRow());
        EXPECT_EQ(floorAt(i)->getEntranceSlot()->getColumn(), floorAt(i - 1)->getExitSlot()->getColumn());
    }
    EXPECT_EQ(floorAt(0)->getExitSlot()->getDrop()->getType(), 1);
    EXPECT_EQ(floorAt(2)->getExitSlot()->getDrop()->getType(), 8);
    std::string loot;
    int pieces = 0;
    for (unsigned int i = 0; i < 3; ++i) {
        pieces += countDrops(floorAt(i), 0);
        loot += layout(floorAt(i));
    }
    // Drops of type 0 are loot pieces: 1250 / 500 gives two of food, with 250 too little for a
    // third, and the gear gives one.
    EXPECT_EQ(pieces, 3);
    // Two entrance draws; per floor one enemy draw and one exit draw (none on the last); one
    // per loot piece.
    EXPECT_EQ(draws, 2 + 2 + 2 + 1 + 3);

    seed(7);
    // Replaces the first fight, which is why its layout was kept as text and fight is not used
    // again.
    LevelCombatData* replay = installFight(record);
    shown = replay;
    std::string again;
    for (unsigned int i = 0; i < 3; ++i) again += layout(floorAt(i));
    EXPECT_EQ(again, loot);

    // The fight's outcome.
    EXPECT_EQ(replay->getProgressPercent(), 0);
    EXPECT_EQ(replay->getStarCount(), 1);
    for (unsigned int i = 0; i < 2; ++i) replay->onEnemyKilled(static_cast<CampaignEnemyData*>(floorAt(i)->getEnemies()->objectAtIndex(0)));
    // Two of three enemies are 200 / 3, cut down to 66. The stars stay at 1 until the last enemy
    // falls and then go to 3.
    EXPECT_EQ(replay->getProgressPercent(), 66);
    EXPECT_EQ(replay->getStarCount(), 1);
    replay->onEnemyKilled(static_cast<CampaignEnemyData*>(floorAt(2)->getEnemies()->objectAtIndex(0)));
    EXPECT_EQ(replay->getStarCount(), 3);
    // The one enemy on each floor has big param 40, and 3 * 40 is 120.
    EXPECT_EQ(replay->getKillValue(), 120);
    replay->addStrength(5000);
    EXPECT_EQ(replay->getStrength(), 1150);
    // Strength is capped at the maximum but has no floor: 1150 - 2000 stays at -850.
    replay->addStrength(-2000);
    EXPECT_EQ(replay->getStrength(), -850);
}

TEST_F(CampaignCombatTest, EveryStrengthChangeMovesTheCounterpartTheOtherWay)
{
    // Strength 1000 of 1000 and the counterpart 77 as sent; one floor of one enemy.
    LevelCombatData* fight = installFight(fightRecord(Wire().i32(0), Wire().i32(0), Wire().i32(1).add(floorRecord(0, 1))));
    struct Step
    {
        int64_t delta;
        int64_t strength;
        int64_t counterpart;
    };
    // The steps build on each other, so their order matters. Strength and counterpart add up to
    // 1077 after each one. The last step asks for INT64_MAX, but from -500 only 1500 fits below
    // the maximum, and just that amount comes off: 1577 - 1500 = 77.
    const Step steps[] = {
        {-300, 700, 377},  // a loss goes onto it
        {200, 900, 177},   // a gain comes off it
        {500, 1000, 77},   // only what was gained below the maximum
        {50, 1000, 77},    // nothing gained at the maximum
        {-1500, -500, 1577},
        {INT64_MAX, 1000, 77},
    };
    for (const Step& step : steps) {
        fight->addStrength(step.delta);
        EXPECT_EQ(fight->getStrength(), step.strength) << step.delta;
        EXPECT_EQ(fight->getStrengthCounterpart(), step.counterpart) << step.delta;
    }
}

TEST_F(CampaignCombatTest, CutOrUnplayableFightsLeaveTheFightAsCreated)
{
    const Wire record = fightRecord(Wire().i32(1).i32(10).i32(150).i32(0), Wire().i32(1).i32(1).i32(kFood).i64(500),
                                    Wire().i32(2).add(floorRecord(0, 1)).add(floorRecord(0, 1)));
    LevelCombatData* fight = installFight(Wire());
    // The same fight is read again for every cut. Strength stands near the start of the record, so
    // a maximum of 0 after late cuts shows that it is not kept when a later part fails.
    for (size_t cut = 0; cut < record.size(); ++cut) {
        MISocketBuffer* buffer = record.buffer(cut);
        EXPECT_FALSE(fight->readFromBuffer(buffer));
        buffer->release();
        EXPECT_EQ(fight->getFloors()->count(), 0u);
        EXPECT_EQ(fight->getCampaignSkills()->count(), 0u);
        EXPECT_EQ(fight->getMaxStrength(), 0);
    }
    // A floor without an enemy, a floor count far beyond the one floor that follows, and a skill
    // count with no such number of skills behind it.
    const Wire unplayable[] = {
        fightRecord(Wire().i32(0), Wire().i32(0), Wire().i32(1).add(floorRecord(0, 0))),
        fightRecord(Wire().i32(0), Wire().i32(0), Wire().i32(0x7fffffff).add(floorRecord(0, 1))),
        fightRecord(Wire().i32(0x7fffffff), Wire().i32(0), Wire().i32(0)),
    };
    for (const Wire& w : unplayable) {
        MISocketBuffer* buffer = w.buffer();
        EXPECT_FALSE(fight->readFromBuffer(buffer));
        buffer->release();
        // With no enemies at all the percentage must come out as 0 and not divide by their count.
        EXPECT_EQ(fight->getProgressPercent(), 0);
        EXPECT_EQ(fight->getCurrentFloor(), nullptr);
    }
}

TEST_F(CampaignCombatTest, LootOfTheSameThingIsAddedUp)
{
    LevelCombatData* fight = installFight(Wire());
    // Each reward comes from new, so the test owns it and releases it after handing it to the
    // fight.
    auto food = [](int64_t amount) {
        auto* reward = new RewardResource();
        reward->setPropertyId(kFood);
        reward->setResourceAmount(amount);
        return reward;
    };
    RewardResource* ten = food(10);
    RewardResource* five = food(5);
    RewardResource* ore = food(3);
    ore->setPropertyId(800002);
    fight->addLoot(ten);
    fight->addLoot(five);
    fight->addLoot(ore);
    ASSERT_EQ(fight->getLoot()->count(), 2u);
    // Both food rewards share a property id and become one entry, 10 + 5 = 15, in the place of the
    // first. The other resource gets its own entry.
    EXPECT_EQ(static_cast<Reward*>(fight->getLoot()->objectAtIndex(0))->getAmount(), 15);
    ten->release();
    five->release();
    ore->release();

    // Item amounts of the server's loot records as large as they go stop at the int32 end.
    Item* item = ItemCache::sharedItemCache()->getItem(100);
    ASSERT_NE(item, nullptr);
    for (int i = 0; i < 2; ++i) {
        auto* most = new RewardItem();
        most->setItem(item);
        most->setItemAmount(0x7fffffff);
        fight->addLoot(most);
        most->release();
    }
    ASSERT_EQ(fight->getLoot()->count(), 3u);
    // Both item rewards went into the third entry, whose amount holds at the limit where a plain
    // sum would wrap to -2.
    EXPECT_EQ(static_cast<Reward*>(fight->getLoot()->objectAtIndex(2))->getAmount(), 0x7fffffff);
}

}  // namespace
