/*
 * Checks how marches on the map are drawn: the sprite, its trail, its direction and movement, and
 * the battle sound. Each fixture test builds a March record, sends it through enterMap() as a
 * server reply, and then inspects the sprites held by the map's container. The elapsed time and
 * the stage in the record decide which phase is tested, and tick() moves the drawing on from
 * there. The last test needs no map and calls the leg clipping function directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "data/troops/TroopCache.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "screens/worldmap/WorldMapTroopMarchSprite.h"
#include "screens/worldmap/WorldMapTroopTrailSprite.h"

using namespace MapRecords;

namespace {

// Rally 4 s, move 8 s, stay 6 s, return 8 s.
March marchOfAttack(int64_t elapsed, int32_t stage, int32_t fromColumn, int32_t toColumn)
{
    // The durations add up to 26000, so the phases change at 4000, 12000 and 18000 elapsed. For
    // example, 8000 is halfway through the move and 22000 is halfway through the return.
    March m;
    m.kind = 2;
    m.sourceRow = 55;
    m.sourceColumn = fromColumn;
    m.targetRow = 58;
    m.targetColumn = toColumn;
    m.rally = 4000;
    m.move = 8000;
    m.stay = 6000;
    m.back = 8000;
    m.stage = stage;
    m.elapsed = elapsed;
    // Home is the same cell as the source, so a march from column 54 to column 60 returns to
    // 55,54.
    m.homeRow = 55;
    m.homeColumn = fromColumn;
    return m;
}

class WorldMapTroopMarchSpriteTest : public WorldMapScreenTest
{
protected:
    // The container point of a cell position (x column, y row) with the origin at (40, 40).
    static CCPoint pointOf(float row, float column)
    {
        // The container is 30 cells a side and w is one cell's share of it. Rows count downwards
        // while y grows upwards, hence the subtraction from 1. Row 58, column 60 gives a point
        // 20.5 cells from the left and 11.5 cells from the bottom, the middle of that cell.
        const float w = 1.0f / 30;
        return CCPoint(30 * kCellWidth * (w / 2 + w * (column - 40)), 30 * kCellHeight * (1 - w * (row - 40) - w / 2));
    }

    WorldMapTroopMarchSprite* onlyMarchSprite()
    {
        CCArray* sprites = container()->getMarchSprites();
        // Null stands for no sprite and also for more than one, so a duplicate sprite fails the
        // callers' checks too.
        return sprites->count() == 1 ? static_cast<WorldMapTroopMarchSprite*>(sprites->objectAtIndex(0)) : nullptr;
    }
};

TEST_F(WorldMapTroopMarchSpriteTest, EachPhaseDrawsItsSpriteTrailAndMove)
{
    struct Case
    {
        const char* what;
        March march;
        int32_t phase;
        bool sprite, trail, flipped, tappable;
        float toRow, toColumn;  // where the sprite is as its move ends; -1 without a move
        double moveSeconds;
    };
    // Arrived and staying share the same elapsed time and differ only in stage, 1 against 2. The
    // finished case has 30000 elapsed, which is past the total of 26000. The moving and returning
    // cases run in both directions, since the flip follows the direction of travel: set when
    // heading right, clear when heading left.
    const Case cases[] = {
        {"rally", marchOfAttack(1000, 2, 54, 60), 0, true, true, true, false, 55, 54, 3},
        {"moving out right", marchOfAttack(8000, 2, 54, 60), 1, true, true, true, true, 58, 60, 4},
        {"moving out left", marchOfAttack(8000, 2, 60, 54), 1, true, true, false, true, 58, 54, 4},
        {"arrived", marchOfAttack(13000, 1, 54, 60), 2, true, false, true, true, -1, -1, 0},
        {"staying", marchOfAttack(13000, 2, 54, 60), 3, true, false, true, true, -1, -1, 0},
        {"returning left", marchOfAttack(22000, 2, 54, 60), 4, true, true, false, true, 55, 54, 4},
        {"returning right", marchOfAttack(22000, 2, 60, 54), 4, true, true, true, true, 55, 60, 4},
        {"finished", marchOfAttack(30000, 2, 54, 60), 5, false, false, false, false, -1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterMap(cells({}, {march(c.march)}));
        auto* held = static_cast<PendingOrderTroopMarch*>(mapWindow()->getMarches()->objectAtIndex(0));
        ASSERT_EQ(held->getPhase(), c.phase);
        // A finished march stays in the window's list but has no sprite, which is reported as a
        // shown phase of -1.
        EXPECT_EQ(held->getShownPhase(), c.sprite ? c.phase : -1);
        EXPECT_EQ(container()->getTrailSprites()->count(), c.trail ? 1u : 0u);
        WorldMapTroopMarchSprite* sprite = onlyMarchSprite();
        ASSERT_EQ(sprite != nullptr, c.sprite);
        if (sprite == nullptr) continue;
        EXPECT_EQ(sprite->isFlipped(), c.flipped);
        ASSERT_NE(sprite->getButton(), nullptr);
        EXPECT_EQ(sprite->getButton()->isVisible(), c.tappable);
        if (c.toRow < 0) continue;
        // Just before its move ends the sprite is next to where it goes.
        const CCPoint start = sprite->getPosition();
        const CCPoint end = pointOf(c.toRow, c.toColumn);
        // Phases without a move were skipped above, so the last branch is reached only by phase 4.
        const int64_t remaining = c.phase == 0   ? held->getRallyRemainingTime()
                                  : c.phase == 1 ? held->getMoveRemainingTime()
                                                 : held->getReturnRemainingTime();
        // An upper bound and not an exact value, because entering the map has already run frames
        // off the move.
        EXPECT_LE(remaining, static_cast<int64_t>(c.moveSeconds * 1000));
        // Converts milliseconds to frames at 60 a second, so 3000 would be 180 frames.
        const int frames = static_cast<int>(remaining * 60 / 1000);
        // The loop below stops six frames early, so the move must be clearly longer than that for
        // the comparison to mean anything.
        ASSERT_GT(frames, 12);
        for (int i = 0; i < frames - 6; ++i) tick();
        // The same sprite must have travelled the whole way; one replaced midway would make the
        // start position meaningless.
        ASSERT_EQ(onlyMarchSprite(), sprite);
        // About six frames' travel left.
        const float left = std::hypot(sprite->getPosition().x - end.x, sprite->getPosition().y - end.y);
        // Measured from where the sprite was when the ticking began, not from the start of the
        // leg. The limit allows eight frames' share of that distance plus one point, a little more
        // than the six frames left.
        const float whole = std::hypot(start.x - end.x, start.y - end.y);
        EXPECT_LE(left, whole * 8 / frames + 1.0f) << sprite->getPosition().x << "," << sprite->getPosition().y;
    }
}

TEST_F(WorldMapTroopMarchSpriteTest, AnArrivingAttackFlashesABattleAndAHarvestOnlyBesideAnother)
{
    struct Case
    {
        const char* what;
        std::vector<March> marches;
        bool battle;
    };
    March alone = marchOfAttack(13000, 1, 54, 60);
    alone.kind = 0;
    March other = marchOfAttack(13000, 2, 56, 60);
    other.kind = 0;
    // Its own order id keeps it a separate march from the first one, while both share the target
    // 58,60.
    other.orderId = 2;
    const Case cases[] = {
        {"attack", {marchOfAttack(13000, 1, 54, 60)}, true},
        {"harvest alone", {alone}, false},
        {"harvest beside a staying one", {alone, other}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sounds recorded in an earlier case would otherwise count for this one.
        facade->effects.clear();
        std::vector<Wire> wires;
        for (const March& m : c.marches) wires.push_back(march(m));
        enterMap(cells({}, wires));
        EXPECT_EQ(played("combat.mp3"), c.battle);
    }
}

TEST_F(WorldMapTroopMarchSpriteTest, TappingAForeignMarchShowsItsTrailUntilTheNextScroll)
{
    March rival = marchOfAttack(8000, 2, 54, 60);
    rival.ownerId = 7;
    enterMap(cells({}, {march(rival)}));
    EXPECT_EQ(container()->getTrailSprites()->count(), 0u);
    WorldMapTroopMarchSprite* sprite = onlyMarchSprite();
    ASSERT_NE(sprite, nullptr);
    sprite->onTouched(nullptr);
    EXPECT_EQ(container()->getSelectedOwnerId(), 7);
    EXPECT_EQ(container()->getTrailSprites()->count(), 1u);
    // A second tap on the same march neither hides the trail nor adds another.
    sprite->onTouched(nullptr);
    EXPECT_EQ(container()->getTrailSprites()->count(), 1u);
    scrollTo(58, 58);
    EXPECT_EQ(container()->getSelectedOrderId(), -1);
    EXPECT_EQ(container()->getTrailSprites()->count(), 0u);
}

TEST_F(WorldMapTroopMarchSpriteTest, ALegOfNoLengthHasATrailWithoutDots)
{
    March still = marchOfAttack(8000, 2, 56, 56);
    // Source and target are now both 55,56, so the leg has zero length.
    still.targetRow = 55;
    enterMap(cells({}, {march(still)}));
    ASSERT_EQ(container()->getTrailSprites()->count(), 1u);
    auto* trail = static_cast<WorldMapTroopTrailSprite*>(container()->getTrailSprites()->objectAtIndex(0));
    EXPECT_EQ(trail->getDotCount(), 0);
    // Half a second of frames, so that the march is also updated along the leg of no length.
    for (int i = 0; i < 30; ++i) tick();
}

// The sample data and the generated art as the player gets them: a march without troops is
// drawn by the scouts' pattern, and walks.
TEST_F(WorldMapTroopMarchSpriteTest, AScoutingMarchWalksThroughFourFramesOfTheSamplesScouts)
{
    March scouting = marchOfAttack(8000, 2, 54, 60);
    scouting.kind = 4;
    enterMap(cells({}, {march(scouting)}));
    WorldMapTroopMarchSprite* sprite = onlyMarchSprite();
    ASSERT_NE(sprite, nullptr);
    MISprite* troop = nullptr;
    CCArray* children = sprite->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* child = dynamic_cast<MISprite*>(children->objectAtIndex(i))) troop = child;
    }
    ASSERT_NE(troop, nullptr);
    CCString* pattern = TroopCache::sharedTroopCache()->getScoutAnimation();
    ASSERT_NE(pattern, nullptr);
    // Sets, so that a frame found under two names counts once and the size of 4 proves four
    // different pictures.
    std::set<CCSpriteFrame*> frames, shown;
    for (int i = 0; i < 4; ++i) {
        const std::string name = safeFormat(pattern->getCString(), i);
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
        EXPECT_NE(frame, nullptr) << name;
        if (frame != nullptr) frames.insert(frame);
    }
    EXPECT_EQ(frames.size(), 4u) << pattern->getCString();
    for (int i = 0; i < 60; ++i) {
        for (CCSpriteFrame* frame : frames) {
            if (troop->isFrameDisplayed(frame)) shown.insert(frame);
        }
        tick();
    }
    // Only members of frames are ever added to shown, so equality means that each of the four was
    // displayed at some point in the 60 ticks.
    EXPECT_EQ(shown, frames);
}

TEST(WorldMapTrailClipTest, ALegIsCutToTheWindowsEdges)
{
    const CCRect window(40, 40, 30, 30);
    struct Case
    {
        const char* what;
        CCPoint start, end;
        float from, to;
    };
    // The window spans 40 to 70 on both axes, and from and to are fractions of the leg. Crossing
    // runs from x 20 to 80: it enters at (40 - 20) / 60 = 1/3 and leaves at (70 - 20) / 60 = 5/6.
    // A leg wholly outside keeps the full range 0 to 1.
    const Case cases[] = {
        {"inside", CCPoint(45, 45), CCPoint(50, 50), 0, 1},
        {"leaving", CCPoint(60, 50), CCPoint(80, 50), 0, 0.5f},
        {"entering", CCPoint(20, 50), CCPoint(60, 50), 0.5f, 1},
        {"crossing", CCPoint(20, 50), CCPoint(80, 50), 1.0f / 3, 5.0f / 6},
        {"outside", CCPoint(0, 0), CCPoint(10, 10), 0, 1},
        {"through a corner", CCPoint(30, 30), CCPoint(50, 50), 0.5f, 1},
    };
    for (const Case& c : cases) {
        // Neither value is a valid fraction, so a result that clipLeg() fails to write is noticed.
        float from = -1;
        float to = -1;
        WorldMapBackgroundContainer::clipLeg(c.start, c.end, window, from, to);
        EXPECT_NEAR(from, c.from, 1e-4f) << c.what;
        EXPECT_NEAR(to, c.to, 1e-4f) << c.what;
    }
}

}  // namespace
