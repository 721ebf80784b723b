/*
 * Drives a table view with a counting data source and a recording delegate, and checks which rows
 * have cells, where those sit and which events touches cause. The fixture lays out each table over
 * a Rows object; the tests then scroll, reload, hide or touch it. Expected positions are computed
 * separately from the row heights and compared with the table's cells after a scroll or reload.
 * The counters on both helpers show whether cells are recycled instead of created. The delegate
 * belongs to the fixture and is shared by all tables of a test, so its counts are compared with
 * earlier readings or its log is cleared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine.h"
#include "engine/scene/WindowTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// Rows of 20 points, or of 12 to 34 points; counts the cells it makes and takes back.
class Rows : public CCTableViewDataSource
{
public:
    Rows(unsigned int count, bool varying) : count(count), varying(varying) {}

    // Static, so that the expected layout uses the same heights as the data source. Index 4 gives
    // 12 + 28 % 23 = 17 and index 13 gives 12 + 91 % 23 = 34, the tallest. As 7 and 23 share no
    // factor, every 23 consecutive rows take each height from 12 to 34 once.
    static float heightOf(unsigned int idx, bool varying)
    {
        return varying ? static_cast<float>(12 + (idx * 7) % 23) : 20.0f;
    }

    CCSize cellSizeForTable(CCTableView*) override { return CCSize(100, 20); }
    CCSize tableCellSizeForIndex(CCTableView*, unsigned int idx) override
    {
        return CCSize(100, heightOf(idx, varying));
    }
    // Asks the table for a recycled cell first and creates one only when there is none, so made +
    // reused equals asked. The index is not set here: a recycled cell must arrive without one, and
    // the table assigns it after this returns.
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override
    {
        highestAsked = std::max(highestAsked, idx);
        ++asked;
        CCTableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
            EXPECT_EQ(cell->getIdx(), CCTableViewCell::kNoIndex);
        } else {
            cell = new CCTableViewCell();
            cell->autorelease();
            ++made;
        }
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return count; }

    // Public because one test changes it behind the table's back, without a reload.
    unsigned int count;
    bool varying;
    int made = 0;
    int reused = 0;
    int asked = 0;
    // Tells whether the table ever asked for a row beyond the count it knows.
    unsigned int highestAsked = 0;
};

struct RecordingTableDelegate : CCTableViewDelegate
{
    void scrollViewDidScroll(CCScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(CCScrollView*) override {}
    void tableCellTouched(CCTableView*, CCTableViewCell* cell) override { add("touched", cell); }
    void tableCellHighlight(CCTableView*, CCTableViewCell* cell) override { add("highlight", cell); }
    void tableCellUnhighlight(CCTableView*, CCTableViewCell* cell) override { add("unhighlight", cell); }
    // Counted but kept out of the log, so the log holds touch events only and can be compared as a
    // whole.
    void tableCellWillRecycle(CCTableView*, CCTableViewCell*) override { ++recycled; }

    // The index is read during the callback. A cell already stripped of its index would be logged
    // as "none", so an entry such as "unhighlight 0" also proves that the event comes before the
    // index is cleared.
    void add(const char* what, CCTableViewCell* cell)
    {
        const unsigned int idx = cell->getIdx();
        log.push_back(std::string(what) + " " + (idx == CCTableViewCell::kNoIndex ? "none" : std::to_string(idx)));
    }

    Log log;
    int scrolls = 0;
    int recycled = 0;
};

constexpr float kViewWidth = 100;
constexpr float kViewHeight = 80;

struct Layout
{
    const char* name;
    bool varying;
    CCTableViewVerticalFillOrder fill;
};

const Layout kLayouts[] = {
    {"fixed, top down", false, kCCTableViewFillTopDown},
    {"fixed, bottom up", false, kCCTableViewFillBottomUp},
    {"varying, top down", true, kCCTableViewFillTopDown},
    {"varying, bottom up", true, kCCTableViewFillBottomUp},
};

class TableViewTest : public WindowTest
{
protected:
    // A 100 x 80 table at (20, 20).
    CCTableView* addTable(Rows& rows, CCTableViewVerticalFillOrder fill)
    {
        // The data source, delegate and fill order are all in place before reloadData, so the
        // first layout already uses them and its callbacks are counted.
        auto* table = new CCTableView();
        EXPECT_TRUE(table->initWithViewSize(CCSize(kViewWidth, kViewHeight)));
        table->autorelease();
        table->setDataSource(&rows);
        table->setDelegate(&delegate);
        table->setVerticalFillOrder(fill);
        table->setPosition(CCPoint(20, 20));
        scene->addChild(table);
        table->reloadData();
        return table;
    }

    // Start of each row along the container, as the table should lay them out.
    static std::vector<float> starts(const Rows& rows)
    {
        // Has one entry more than there are rows: the last is the total height, and no rows give
        // just {0}. Heights are whole numbers and the sums stay small enough for a float to hold
        // exactly.
        std::vector<float> result;
        float running = 0;
        for (unsigned int i = 0; i < rows.count; ++i) {
            result.push_back(running);
            running += Rows::heightOf(i, rows.varying);
        }
        result.push_back(running);
        return result;
    }

    // The container holds exactly a run of rows that covers the view: every row inside the
    // view is shown, each shown row at least touches it, and the rows around the run do not
    // reach into it.
    static void expectShowsTheVisibleRows(CCTableView* table, const Rows& rows, const std::vector<float>& start)
    {
        const float total = start.back();
        // The container's offset is negative while it hangs below the view, so its negation is the
        // lowest container y in sight. With 200000 points of rows scrolled to the top, the offset
        // is -199920 and the view covers 199920 to 200000.
        const float low = -table->getContentOffset().y;
        const float high = low + kViewHeight;
        // Container y grows upwards, so filling from the top mirrors the running start: row 0 of
        // 200000 points spans 199980 to 200000. Filling from the bottom uses the start unchanged.
        auto span = [&](unsigned int i, float* bottom, float* top) {
            const float h = Rows::heightOf(i, rows.varying);
            *bottom = table->getVerticalFillOrder() == kCCTableViewFillTopDown ? total - start[i] - h : start[i];
            *top = *bottom + h;
        };

        CCArray* used = table->getUsedCells();
        // Fatal assertions leave only this function, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_GT(used->count(), 0u);
        // Equal counts mean that recycled cells have left the container rather than staying behind
        // as children.
        ASSERT_EQ(table->getContainer()->getChildren()->count(), used->count());
        const unsigned int first = static_cast<CCTableViewCell*>(used->objectAtIndex(0))->getIdx();
        for (unsigned int k = 0; k < used->count(); ++k) {
            auto* cell = static_cast<CCTableViewCell*>(used->objectAtIndex(k));
            // Used cells are kept in index order without gaps, which lets the two neighbours below
            // stand for all rows outside the run.
            ASSERT_EQ(cell->getIdx(), first + k);
            ASSERT_EQ(cell->getParent(), table->getContainer());
            float bottom = 0;
            float top = 0;
            span(cell->getIdx(), &bottom, &top);
            ASSERT_FLOAT_EQ(cell->getPositionY(), bottom);
            // The bounds are inclusive here and in the neighbour checks, so a row that only
            // touches the view's edge may be shown or left out.
            ASSERT_TRUE(bottom <= high && top >= low) << "row " << cell->getIdx() << " is out of sight";
        }
        const unsigned int last = first + used->count() - 1;
        float bottom = 0;
        float top = 0;
        // The index is unsigned, so first - 1 would wrap round for row 0; the guard also skips a
        // neighbour that does not exist.
        if (first > 0) {
            span(first - 1, &bottom, &top);
            ASSERT_TRUE(top <= low || bottom >= high) << "row " << first - 1 << " is visible but not shown";
        }
        if (last + 1 < rows.count) {
            span(last + 1, &bottom, &top);
            ASSERT_TRUE(top <= low || bottom >= high) << "row " << last + 1 << " is visible but not shown";
        }
    }

    RecordingTableDelegate delegate;
};

// The offset at which the container's top meets the view's top: 80 - 200000 = -199920. It is the
// lowest offset in range when the content is taller than the view.
float topOffset(float contentHeight)
{
    return kViewHeight - contentHeight;
}

// Inserts 5, 2 and 9 out of order and expects 2, 5, 9. Reading the IDs back through getIdx also
// shows that a cell's index is its object ID.
TEST(CCArrayForObjectSortingTest, KeepsObjectsInIdOrder)
{
    auto* array = new CCArrayForObjectSorting();
    for (unsigned int id : {5u, 2u, 9u}) {
        auto* cell = new CCTableViewCell();
        cell->setObjectID(id);
        array->insertSortedObject(cell);
        // The array holds its own reference, so the one from new is given up here.
        cell->release();
    }
    std::vector<unsigned int> ids;
    for (unsigned int i = 0; i < array->count(); ++i)
        ids.push_back(static_cast<CCTableViewCell*>(array->objectAtIndex(i))->getIdx());
    EXPECT_EQ(ids, (std::vector<unsigned int>{2, 5, 9}));
    EXPECT_EQ(array->objectWithObjectID(4), nullptr);
    ASSERT_NE(array->objectWithObjectID(9), nullptr);
    EXPECT_EQ(array->objectWithObjectID(9)->getObjectID(), 9u);

    // Removal matches by ID, not by address, so a bare key object finds the cell with ID 5. An ID
    // that is absent, such as 6, changes nothing.
    CCSortedObject key;
    key.setObjectID(5);
    array->removeSortedObject(&key);
    EXPECT_EQ(array->count(), 2u);
    key.setObjectID(6);
    array->removeSortedObject(&key);
    EXPECT_EQ(array->count(), 2u);
    array->release();
}

TEST_F(TableViewTest, TenThousandRowsKeepOnlyTheVisibleCellsWhileScrollingThroughAll)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Rows rows(10000, layout.varying);
        CCTableView* table = addTable(rows, layout.fill);
        const std::vector<float> start = starts(rows);
        const float total = start.back();
        EXPECT_FLOAT_EQ(table->getContainer()->getContentSize().height, total);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, topOffset(total));
        ASSERT_NO_FATAL_FAILURE(expectShowsTheVisibleRows(table, rows, start));
        // The top row is shown first: index 0 when filled top-down, the last index otherwise.
        const unsigned int topRow = layout.fill == kCCTableViewFillTopDown ? 0u : rows.count - 1;
        EXPECT_NE(table->cellAtIndex(topRow), nullptr);

        // Down to the bottom in steps that fall on every kind of boundary.
        unsigned int mostShown = 0;
        // A step of 7 shares no factor with the fixed height of 20, so 20 steps meet every
        // whole-point alignment of rows and view, including exact boundaries.
        for (float y = topOffset(total); y <= 0; y += 7) {
            table->setContentOffset(CCPoint(0, y));
            ASSERT_NO_FATAL_FAILURE(expectShowsTheVisibleRows(table, rows, start)) << "at " << y;
            mostShown = std::max(mostShown, table->getUsedCells()->count());
        }
        // With varying heights the last step may stop short of 0, so the very end is checked
        // separately.
        table->setContentOffset(CCPoint(0, 0));
        ASSERT_NO_FATAL_FAILURE(expectShowsTheVisibleRows(table, rows, start));

        // As many rows as the view can show in part, plus the one each boundary may add.
        const float shortest = layout.varying ? 12.0f : 20.0f;
        // Gives 80 / 20 + 1 = 5 for fixed rows and 7 + 1 = 8 for varying ones, since 80 / 12
        // rounds up to 7. At most 6 or 9 cells may therefore be shown, and 7 or 10 made, for 10000
        // rows.
        const auto fit = static_cast<int>(std::ceil(kViewHeight / shortest)) + 1;
        EXPECT_LE(static_cast<int>(mostShown), fit + 1);
        EXPECT_LE(rows.made, fit + 2);
        EXPECT_GT(rows.reused, 1000);
        table->removeFromParentAndCleanup(true);
    }
}

TEST_F(TableViewTest, ScrollingOneRowRecyclesOneCellThatTheDataSourceGetsBack)
{
    for (CCTableViewVerticalFillOrder fill : {kCCTableViewFillTopDown, kCCTableViewFillBottomUp}) {
        SCOPED_TRACE(fill);
        Rows rows(10000, false);
        CCTableView* table = addTable(rows, fill);
        // Off the rows' boundaries, so exactly one row leaves and one enters.
        const float y = topOffset(200000) + 105;
        // The view now covers 199815 to 199895, which five rows reach into. Scrolling by 20 moves
        // it to 199795 to 199875, again five rows, with one replaced.
        table->setContentOffset(CCPoint(0, y));
        const int made = rows.made;
        const int reused = rows.reused;
        const int recycled = delegate.recycled;
        const unsigned int shown = table->getUsedCells()->count();

        table->setContentOffset(CCPoint(0, y + 20));
        EXPECT_EQ(delegate.recycled, recycled + 1);
        EXPECT_EQ(rows.made, made);
        EXPECT_EQ(rows.reused, reused + 1);
        EXPECT_EQ(table->getUsedCells()->count(), shown);

        // A steady scroll makes a cell only when more rows are in sight than ever before: every
        // cell that leaves is the next one shown.
        unsigned int mostShown = table->getUsedCells()->count();
        for (int i = 0; i < 400; ++i) {
            table->setContentOffset(CCPoint(0, y + 20 + 3.5f * i));
            mostShown = std::max(mostShown, table->getUsedCells()->count());
        }
        EXPECT_EQ(rows.made, static_cast<int>(mostShown));
        // One more cell is allowed because some steps land exactly on a boundary: at i = 10 the
        // view starts at 199760, where rows that merely touch its edges can count as shown.
        EXPECT_LE(rows.made, made + 1);
        table->removeFromParentAndCleanup(true);
    }
}

TEST_F(TableViewTest, ReloadShowsTheTopAgain)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Rows rows(10000, layout.varying);
        CCTableView* table = addTable(rows, layout.fill);
        const std::vector<float> start = starts(rows);
        // Starts halfway down the content, so returning to the top is a real change.
        table->setContentOffset(CCPoint(0, -start.back() / 2));

        const int recycled = delegate.recycled;
        const unsigned int shown = table->getUsedCells()->count();
        table->reloadData();
        // Each shown cell is handed back exactly once, even though the same rows may be needed
        // again.
        EXPECT_EQ(delegate.recycled, recycled + static_cast<int>(shown));
        EXPECT_FLOAT_EQ(table->getContentOffset().y, topOffset(start.back()));
        ASSERT_NO_FATAL_FAILURE(expectShowsTheVisibleRows(table, rows, start));
        table->removeFromParentAndCleanup(true);
    }
}

TEST_F(TableViewTest, ATableWithoutRowsIsEmptyAndSilent)
{
    Rows rows(0, false);
    CCTableView* table = addTable(rows, kCCTableViewFillTopDown);
    EXPECT_TRUE(table->getContainer()->getContentSize().equals(CCSize(0, 0)));
    EXPECT_EQ(rows.asked, 0);
    EXPECT_EQ(delegate.scrolls, 0);
    // Neither moving the container nor updating row 0, which does not exist, may reach the data
    // source or the scroll callback.
    table->setContentOffset(CCPoint(0, -10));
    table->updateCellAtIndex(0);
    EXPECT_EQ(rows.asked, 0);
    EXPECT_EQ(delegate.scrolls, 0);
}

TEST_F(TableViewTest, ATapTouchesTheCellAndADragDoesNot)
{
    // Row 0 at the top: world y 80 to 100.
    Rows rows(50, false);
    // The table's top is at 20 + 80 = 100, so row 1 lies at world y 60 to 80, where the drag below
    // begins.
    addTable(rows, kCCTableViewFillTopDown);

    press(70, 90);
    release(70, 90);
    EXPECT_EQ(delegate.log, (Log{"highlight 0", "unhighlight 0", "touched 0"}));

    delegate.log.clear();
    press(70, 70);
    // The 15 point move turns the press into a drag, which takes the highlight away at once; the
    // later release then reports no touch.
    moveTo(70, 85);
    moveTo(70, 86);
    release(70, 86);
    EXPECT_EQ(delegate.log, (Log{"highlight 1", "unhighlight 1"}));

    // Released outside the table: neither.
    for (int i = 0; i < 60; ++i) frame();
    // The frames before this let any sliding left over from the drag finish, so the next press
    // meets a resting table.
    delegate.log.clear();
    press(70, 90);
    release(150, 110);
    EXPECT_EQ(delegate.log, (Log{"highlight 0"}));
}

TEST_F(TableViewTest, AHiddenTableLetsGoOfThePressedCellAndTakesTouchesWhenShown)
{
    Rows rows(50, false);
    CCTableView* table = addTable(rows, kCCTableViewFillTopDown);
    press(70, 90);
    table->setVisible(false);
    // The release comes while the table is hidden: the highlight is withdrawn, but no touch is
    // reported and the finger is let go.
    release(70, 90);
    EXPECT_EQ(delegate.log, (Log{"highlight 0", "unhighlight 0"}));
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    EXPECT_EQ(table->heldTouches(), 0u);

    table->setVisible(true);
    delegate.log.clear();
    press(70, 90);
    release(70, 90);
    EXPECT_EQ(delegate.log, (Log{"highlight 0", "unhighlight 0", "touched 0"}));
}

TEST_F(TableViewTest, APressedCellThatIsRecycledOrReloadedIsNoLongerTouched)
{
    Rows rows(50, false);
    CCTableView* table = addTable(rows, kCCTableViewFillTopDown);
    const float top = table->getContentOffset().y;

    // Scrolled away under the finger.
    press(70, 90);
    // 200 points are ten rows, more than the view shows, so the pressed row 0 is recycled while
    // the finger is still down. The log shows one unhighlight carrying its index, and the release
    // adds nothing.
    table->setContentOffset(CCPoint(0, top + 200));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->getTouchedCell(), nullptr);
    release(70, 90);
    EXPECT_EQ(delegate.log, (Log{"highlight 0", "unhighlight 0"}));

    // Reloaded under the finger.
    table->setContentOffset(CCPoint(0, top));
    delegate.log.clear();
    press(70, 90);
    // The reload recycles the pressed cell too. Row 0 is shown again under the finger, but the
    // release must not count as a tap on it.
    table->reloadData();
    release(70, 90);
    EXPECT_EQ(delegate.log, (Log{"highlight 0", "unhighlight 0"}));
}

TEST_F(TableViewTest, ARowCountChangedWithoutReloadIsNotReadUntilTheReload)
{
    Rows rows(10, false);
    CCTableView* table = addTable(rows, kCCTableViewFillBottomUp);
    rows.count = 10000;
    // Ten rows are 200 points high, so the valid offsets are -120 to 0; the loop runs far past
    // both ends to tempt the table into asking for rows 10 and up.
    for (float y = -400; y <= 400; y += 5) table->setContentOffset(CCPoint(0, y));
    // Row 500 exists for the data source but not for the table, which still works with the count
    // from its last reload.
    table->updateCellAtIndex(500);
    EXPECT_LT(rows.highestAsked, 10u);
    EXPECT_EQ(table->numberOfCells(), 10u);

    table->reloadData();
    EXPECT_EQ(table->numberOfCells(), 10000u);
    // Filled from the bottom, the last index is the top row, and a reload scrolls to the top, so
    // row 9999 must have a cell.
    EXPECT_NE(table->cellAtIndex(9999), nullptr);
}

}  // namespace
