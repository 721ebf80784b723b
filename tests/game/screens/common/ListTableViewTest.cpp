/*
 * Places a minimal list on the stage and checks the geometry and settings it ends up with. The
 * small subclass fixes the rectangle and the touch priority, so a test varies just the visible
 * rows, the items per cell and the selection mode. Expected sizes follow from the view of 240 by
 * 160 points.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/DataTestSupport.h"
#include "game/framework/ui/WidgetStageTest.h"
#include "screens/common/ListTableView.h"

namespace {

class PlainList : public ListTableView
{
public:
    static PlainList* create(float visibleRows, CCNode* parent, int itemsPerCell = 1, int selectionMode = 0)
    {
        return place(new PlainList(), CCRect(0.5f, 0.5f, 0.5f, 0.5f), visibleRows, -7, parent, itemsPerCell,
                     selectionMode);
    }
};

// The list covers x 120..360 and y 80..240 of the stage: a view 160 points high.
class ListTableViewTest : public WidgetStageTest
{
};

TEST_F(ListTableViewTest, RowsShareTheViewByTheVisibleRowsWhileTheViewLaysWholeRows)
{
    struct Case
    {
        float visibleRows;
        int wholeRows;
        float rowHeight;
    };
    // A half row shows that more lies below; no rows at all count as one.
    for (const Case& c : {Case{4, 4, 40}, Case{2.5f, 2, 64}, Case{0, 1, 160}, Case{-2, 1, 160}}) {
        PlainList* list = PlainList::create(c.visibleRows, mainLayer);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getVisibleCellCount(), c.wholeRows) << c.visibleRows;
        // The height is 160 divided by the visible rows: 2.5 gives 64, with 2 whole rows, while 0
        // and -2 are taken as 1 and give 160.
        EXPECT_FLOAT_EQ(list->cellSizeForTable(list).height, c.rowHeight) << c.visibleRows;
        EXPECT_FLOAT_EQ(list->cellSizeForTable(list).width, 240) << c.visibleRows;
        list->removeFromParentAndCleanup(true);
    }
}

TEST_F(ListTableViewTest, PlacedInItsParentAsAVerticalListWithTheGivenTouchAndShape)
{
    PlainList* list = PlainList::create(3, mainLayer, 2, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getParent(), mainLayer);
    EXPECT_EQ(list->getDirection(), kCCScrollViewDirectionVertical);
    EXPECT_EQ(list->getTouchPriority(), -7);
    EXPECT_EQ(list->getItemsPerCell(), 2);
    EXPECT_EQ(list->getSelectionMode(), 1);
    // The rectangle is placed by its centre: x 240 less half the width of 240 gives 120.
    EXPECT_FLOAT_EQ(list->boundingBox().getMinX(), 120);
    EXPECT_FLOAT_EQ(list->boundingBox().getMinY(), 80);
}

}  // namespace
