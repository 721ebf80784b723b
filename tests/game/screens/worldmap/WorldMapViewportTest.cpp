/*
 * Checks the arithmetic that links scroll offsets, in points, to the map's rows and columns. The
 * tests share one small viewport with a fixed origin, so the expected numbers can be worked out by
 * hand. No map, server or scene is involved.
 */
#include <gtest/gtest.h>

#include "screens/worldmap/WorldMapViewport.h"

namespace {

// A 480 x 320 layer over 3 x 3 blocks of 10 cells, 576 x 384 points each, origin (40, 40).
WorldMapViewport stageViewport(int32_t rowBlocks = 3, int32_t columnBlocks = 3)
{
    // A cell is 57.6 x 38.4 points, and with three blocks each way the container is 1728 x 1152.
    WorldMapViewport view(CCSize(480, 320), CCSize(576, 384), 10, rowBlocks, columnBlocks);
    view.setOrigin(40, 40);
    return view;
}

}  // namespace

TEST(WorldMapViewportTest, CentringACellReadsTheSameCellBackAsTheCentre)
{
    const WorldMapViewport view = stageViewport();
    struct Case
    {
        int32_t row, column;
        float offsetX, offsetY;
    };
    // Column 57 has its middle 17.5 cells in, at 1008 points, and 240 - 1008 = -768. Row 57 has
    // its middle 12.5 cells above the bottom, at 480, and 160 - 480 = -320. Cells at the
    // container's edges give offsets that are not clamped, such as 211.2 for column 40.
    for (const Case& c : {Case{57, 57, -768.0f, -320.0f}, Case{40, 40, 211.2f, -972.8f}, Case{69, 69, -1459.2f, 140.8f},
                          Case{45, 62, -1056.0f, -780.8f}}) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        EXPECT_NEAR(view.offsetXForColumn(c.column), c.offsetX, 0.01f);
        EXPECT_NEAR(view.offsetYForRow(c.row), c.offsetY, 0.01f);
        const CCPoint offset(view.offsetXForColumn(c.column), view.offsetYForRow(c.row));
        EXPECT_EQ(view.centreRow(offset), c.row);
        EXPECT_EQ(view.centreColumn(offset), c.column);
    }
}

TEST(WorldMapViewportTest, TheVisibleRangeCoversTheCellsOnScreenInclusive)
{
    const WorldMapViewport view = stageViewport();
    // Points 768 to 1248 across are cells 13.3 to 21.7, so columns 53 to 61 count, the partly
    // shown ones included.
    const WorldMapViewport::Range range = view.visibleRange(CCPoint(-768, -320));
    EXPECT_EQ(range.firstColumn, 53);
    EXPECT_EQ(range.lastColumn, 61);
    EXPECT_EQ(range.firstRow, 53);
    EXPECT_EQ(range.lastRow, 61);
}

TEST(WorldMapViewportTest, TheViewIsNearAnEdgeWithinHalfABlockOfTheContainersEdges)
{
    const WorldMapViewport view = stageViewport();
    // Inside: x in (-960, -288), y in (-640, -192).
    struct Case
    {
        float x, y;
        bool near;
    };
    // The far limits are the container less the layer less half a block: 1728 - 480 - 288 = 960
    // and 1152 - 320 - 192 = 640. An offset exactly on a limit counts as near.
    for (const Case& c : {Case{-768, -320, false}, Case{-288.5f, -320, false}, Case{-288, -320, true},
                          Case{-959.5f, -320, false}, Case{-960, -320, true}, Case{-768, -192.5f, false},
                          Case{-768, -192, true}, Case{-768, -639.5f, false}, Case{-768, -640, true}}) {
        EXPECT_EQ(view.isNearEdge(CCPoint(c.x, c.y)), c.near) << c.x << "," << c.y;
    }
}

TEST(WorldMapViewportTest, AnOriginChangeShiftsTheOffsetByItsRealSizeInPoints)
{
    const WorldMapViewport view = stageViewport();
    struct Case
    {
        int32_t row, column;
        float dx, dy;
    };
    // A block each way, and five cells where the world's edge clamps the origin.
    for (const Case& c : {Case{50, 40, 0, -384}, Case{30, 40, 0, 384}, Case{40, 50, 576, 0}, Case{40, 30, -576, 0},
                          Case{40, 45, 288, 0}, Case{45, 45, 288, -192}, Case{40, 40, 0, 0}}) {
        const CCPoint shift = view.shiftForOrigin(c.row, c.column);
        EXPECT_NEAR(shift.x, c.dx, 0.01f) << c.row << "," << c.column;
        EXPECT_NEAR(shift.y, c.dy, 0.01f) << c.row << "," << c.column;
    }
}

TEST(WorldMapViewportTest, TheCellHeightFollowsTheRowCount)
{
    // Two block rows and three block columns: a cell is a tenth of a block either way.
    const WorldMapViewport view = stageViewport(2, 3);
    // The height is 2 x 384 = 768 over 20 rows; dividing by the column count's 30 cells would give
    // 25.6.
    EXPECT_FLOAT_EQ(view.getCellHeight(), 38.4f);
    EXPECT_FLOAT_EQ(view.getContainerHeight(), 768.0f);
    EXPECT_FLOAT_EQ(view.getContainerWidth(), 1728.0f);
    EXPECT_FLOAT_EQ(view.getContainerHeight() / (2 * 10), view.getCellHeight());
}
