#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/ui/MISprite.h"
#include "framework/ui/MITableView.h"
#include "game/data/DataTestSupport.h"
#include "game/framework/ui/WidgetStageTest.h"

namespace {

int g_liveMarkers = 0;

// A node whose lifetime shows whether the cells it sits in were freed.
class CellMarker : public CCNode
{
public:
    CellMarker() { ++g_liveMarkers; }
    ~CellMarker() override { --g_liveMarkers; }
};

// A table that colours each row by its item and records what the base class asks of it.
class RecordingTable : public MITableView
{
public:
    static RecordingTable* create(int visible, CCNode* parent, int mode, int perCell, bool withItems,
                                  int fillOrder = 0, const CCRect& rect = CCRect(0.5f, 0.5f, 0.5f, 0.5f))
    {
        auto* table = new RecordingTable();
        table->m_withItems = withItems;
        table->initWithParams(rect, visible, parent, mode, perCell, 1, fillOrder);
        table->setTouchPriority(-5);
        table->autorelease();
        parent->addChild(table);
        return table;
    }

    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override
    {
        ++made;
        auto* marker = new CellMarker();
        cell->addChild(marker);
        marker->release();
        auto* colour = CCLayerColor::create(ccColor4B{0, 0, 0, 255}, cell->getContentSize().width,
                                            cell->getContentSize().height - 2);
        colour->setTag(7);
        cell->addChild(colour);
        if (!m_withItems) return;
        const float width = cell->getContentSize().width / static_cast<float>(getItemsPerCell());
        for (int i = 0; i < getItemsPerCell(); ++i) {
            CCMenuItem* item = CCMenuItem::create(this, menu_selector(RecordingTable::onActivated));
            item->setContentSize(CCSize(width, cell->getContentSize().height));
            item->setPosition(CCPoint(width * (static_cast<float>(i) + 0.5f), cell->getContentSize().height / 2));
            itemNodes->addObject(item);
            madeItems.push_back(item);
        }
    }
    void fillCell(CCTableViewCell* cell, CCObject* item) override
    {
        ++fills;
        const int value = static_cast<CCInteger*>(item)->getValue();
        static_cast<CCLayerColor*>(cell->getChildByTag(7))
            ->setColor(ccColor3B{static_cast<GLubyte>(value * 10), 255, 0});
    }
    void fillCellItem(CCTableViewCell*, CCObject* item, int position, CCArray*) override
    {
        ++fills;
        filledItems.push_back(item != nullptr ? static_cast<CCInteger*>(item)->getValue() : -1);
        (void)position;
    }
    void onItemTouched(CCNode*, CCObject* item) override
    {
        events.push_back("touched " + std::to_string(static_cast<CCInteger*>(item)->getValue()));
    }
    void onItemDoubleTapped(CCObject* item) override
    {
        events.push_back("double " + std::to_string(static_cast<CCInteger*>(item)->getValue()));
    }
    void onPullBeyondStart() override { events.push_back("pull start"); }
    void onPullBeyondEnd() override { events.push_back("pull end"); }
    void onActivated(CCObject*) { events.push_back("activated"); }

    std::vector<int> selected()
    {
        std::vector<int> values;
        for (unsigned int i = 0; i < getSelectedItems()->count(); ++i)
            values.push_back(static_cast<CCInteger*>(getSelectedItems()->objectAtIndex(i))->getValue());
        return values;
    }

    // How many item nodes are drawn pressed.
    int pressedItems() const
    {
        int pressed = 0;
        for (CCMenuItem* item : madeItems) pressed += item->isSelected() ? 1 : 0;
        return pressed;
    }

    int made = 0;
    int fills = 0;
    std::vector<CCMenuItem*> madeItems;  // held by their cells
    std::vector<int> filledItems;
    std::vector<std::string> events;

private:
    bool m_withItems = false;
};

CCArray* items(int count)
{
    CCArray* array = CCArray::create();
    for (int i = 0; i < count; ++i) array->addObject(CCInteger::create(i));
    return array;
}

// The table covers x 120..360 and y 80..240 of the stage (view points, y down, alike).
class MITableViewTest : public WidgetStageTest
{
protected:
    void TearDown() override
    {
        MITableView::setClickSound("");
        WidgetStageTest::TearDown();
        EXPECT_EQ(g_liveMarkers, 0);
    }

    void run(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) tick(1.0 / 60);
    }

    void drag(float x, float fromY, float toY)
    {
        press(x, fromY);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            moveTo(x, fromY + (toY - fromY) * static_cast<float>(i) / steps);
            tick();
        }
        release(x, toY);
    }
};

TEST_F(MITableViewTest, CellsFillTheViewAndHoldSeveralItems)
{
    RecordingTable* table = RecordingTable::create(4, mainLayer, 1, 3, true);
    EXPECT_FLOAT_EQ(table->getViewSize().width, 240);
    EXPECT_FLOAT_EQ(table->boundingBox().getMinX(), 120);
    EXPECT_FLOAT_EQ(table->boundingBox().getMinY(), 80);
    EXPECT_FLOAT_EQ(table->cellSizeForTable(table).height, 40);
    table->setData(items(7), 1);
    // 7 items, 3 a cell: 3 cells; the last one's third place is empty.
    EXPECT_EQ(table->numberOfCellsInTableView(table), 3u);
    EXPECT_EQ(table->made, 3);
    EXPECT_EQ(table->filledItems, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, -1, -1}));

    struct Case
    {
        int count, perCell;
        unsigned int cells;
    };
    for (const Case& c : {Case{0, 3, 0}, Case{1, 3, 1}, Case{3, 3, 1}, Case{4, 3, 2}, Case{5, 0, 0}, Case{5, 1, 5}}) {
        table->setItemsPerCell(c.perCell);
        table->setData(items(c.count), 0);
        EXPECT_EQ(table->numberOfCellsInTableView(table), c.cells) << c.count << " by " << c.perCell;
    }
    table->setData(nullptr, 1);
    EXPECT_EQ(table->numberOfCellsInTableView(table), 0u);
    tap(240, 100);
    run(1);
    EXPECT_TRUE(table->events.empty());
}

TEST_F(MITableViewTest, RowsAreDrawnFromTheTopAndCellsAreReusedWhileScrolling)
{
    RecordingTable* table = RecordingTable::create(4, mainLayer, 1, 1, false);
    table->setData(items(50), 1);
    tick();
    // Row 0 at the top of the view, row 3 at its bottom; nothing outside it.
    EXPECT_EQ(pixel(240, 220), (GLPixel{0, 255, 0, 255}));
    EXPECT_EQ(pixel(240, 100), (GLPixel{30, 255, 0, 255}));
    EXPECT_EQ(pixel(240, 60), (GLPixel{0, 0, 0, 255}));
    EXPECT_EQ(pixel(240, 260), (GLPixel{0, 0, 0, 255}));
    const int madeAtStart = table->made;
    EXPECT_LE(madeAtStart, 5);
    // Down the whole list and back, a row at a time.
    for (int row = 1; row <= 46; ++row) {
        table->setContentOffset(CCPoint(0, table->minContainerOffset().y + 40.0f * static_cast<float>(row)));
        tick();
    }
    // Row 46 on top (its red channel 460 wraps to 204).
    EXPECT_EQ(pixel(240, 220), (GLPixel{204, 255, 0, 255}));
    EXPECT_LE(table->made, 6);
    EXPECT_LE(table->getUsedCells()->count(), 5u);
}

TEST_F(MITableViewTest, ArrowsShowOnlyWhileRowsLieBeyondTheView)
{
    loadImage("arrow_up.png", 8, 4, kWhite);
    loadImage("arrow_down.png", 8, 4, kWhite);
    RecordingTable* table = RecordingTable::create(4, mainLayer, 1, 1, false);
    table->addScrollArrows("arrow_up.png", "arrow_down.png");
    ASSERT_NE(table->getUpArrow(), nullptr);
    EXPECT_FALSE(table->getUpArrow()->isVisible());
    EXPECT_FALSE(table->getDownArrow()->isVisible());
    // Just above and just below the view.
    EXPECT_NEAR(table->getUpArrow()->getPositionY(), 241 - 6.4f, 0.01f);
    EXPECT_NEAR(table->getDownArrow()->getPositionY(), 79 + 6.4f, 0.01f);

    table->setData(items(10), 1);
    EXPECT_FALSE(table->getUpArrow()->isVisible());
    EXPECT_TRUE(table->getDownArrow()->isVisible());
    table->setContentOffset(CCPoint(0, table->minContainerOffset().y + 100));
    EXPECT_TRUE(table->getUpArrow()->isVisible());
    EXPECT_TRUE(table->getDownArrow()->isVisible());
    table->setContentOffset(CCPoint(0, 0));
    EXPECT_TRUE(table->getUpArrow()->isVisible());
    EXPECT_FALSE(table->getDownArrow()->isVisible());
    table->setVisible(false);
    EXPECT_FALSE(table->getUpArrow()->isVisible());
    table->setVisible(true);
    EXPECT_TRUE(table->getUpArrow()->isVisible());

    // Rows that all fit: no arrows.
    table->setData(items(3), 1);
    EXPECT_FALSE(table->getUpArrow()->isVisible());
    EXPECT_FALSE(table->getDownArrow()->isVisible());

    // Rows of a fractional height: at the top of the list only the down arrow shows.
    RecordingTable* uneven = RecordingTable::create(3, mainLayer, 1, 1, false);
    uneven->addScrollArrows("arrow_up.png", "arrow_down.png");
    uneven->setData(items(10), 1);
    EXPECT_FALSE(uneven->getUpArrow()->isVisible());
    EXPECT_TRUE(uneven->getDownArrow()->isVisible());
}

TEST_F(MITableViewTest, VisibleCellsAreRefilledWhenScrollingStartsAndAfterItStops)
{
    RecordingTable* table = RecordingTable::create(4, mainLayer, 1, 1, false);
    table->setData(items(50), 1);
    // The reload was a scroll of its own: its refills are over within a second.
    run(1.5);
    const float top = table->minContainerOffset().y;
    table->fills = 0;
    table->setContentOffset(CCPoint(0, top + 5));
    const int atStart = table->fills;
    EXPECT_GE(atStart, 4);
    // Keep moving for a second: no further full refills beyond the new rows.
    for (int i = 0; i < 60; ++i) {
        table->setContentOffset(CCPoint(0, top + 5 + static_cast<float>(i) * 0.1f));
        tick();
    }
    EXPECT_LT(table->fills - atStart, 4);
    const int stopped = table->fills;
    run(0.45);
    EXPECT_EQ(table->fills, stopped);
    run(0.6);
    EXPECT_GE(table->fills - stopped, 4);
    const int after = table->fills;
    run(2);
    EXPECT_EQ(table->fills, after);
}

TEST_F(MITableViewTest, TapsSelectItemsAndTwoQuickTapsAreADoubleTap)
{
    MITableView::setClickSound("");
    // Three items a row: item columns x 120..200, 200..280, 280..360; rows of 40 from y 80.
    RecordingTable* single = RecordingTable::create(4, mainLayer, 1, 3, true);
    single->setData(items(9), 1);
    tick();
    tap(160, 100);
    tap(240, 100);
    EXPECT_EQ(single->selected(), (std::vector<int>{1}));
    EXPECT_EQ(single->events, (std::vector<std::string>{"activated", "touched 0", "activated", "touched 1"}));

    // Item 4 twice, 250 ms apart: one double tap before the second activation; 350 ms: none.
    single->events.clear();
    tap(240, 140);
    advance(0.25);
    tap(240, 140);
    EXPECT_EQ(single->events,
              (std::vector<std::string>{"activated", "touched 4", "double 4", "activated", "touched 4"}));
    single->events.clear();
    advance(0.35);
    tap(240, 140);
    EXPECT_EQ(single->events, (std::vector<std::string>{"activated", "touched 4"}));
    // A press that slides off the item before release does not act.
    single->events.clear();
    press(240, 140);
    release(240, 230);
    EXPECT_TRUE(single->events.empty());
    single->removeFromParentAndCleanup(true);

    // At most two: the third item does not act, a selected one still does.
    RecordingTable* two = RecordingTable::create(4, mainLayer, 2, 3, true);
    two->setData(items(9), 1);
    tick();
    tap(160, 100);
    tap(240, 100);
    tap(320, 100);
    EXPECT_EQ(two->selected(), (std::vector<int>{0, 1}));
    two->events.clear();
    tap(160, 100);
    EXPECT_EQ(two->events, (std::vector<std::string>{"activated", "touched 0"}));
}

// The table refills its rows 0.5 to 1 s after a scroll and screens refill or reload theirs when a
// reply comes, whenever the finger is down. A refill keeps the press on its row, so the tap counts;
// a reload or removal changes the rows and forgets the press. Either way no item stays drawn pressed.
TEST_F(MITableViewTest, ARefillKeepsAPressAndAReloadForgetsIt)
{
    RecordingTable* table = RecordingTable::create(4, mainLayer, 1, 3, true);
    CCArray* data = items(9);
    table->setData(data, 1);
    run(1.5);
    const struct
    {
        const char* name;
        std::function<void()> duringPress;
        std::vector<std::string> events;
    } cases[] = {
        {"the refill after a scroll",
         [&] {
             // The refill at the scroll's start, then the one after it stops, under the finger.
             table->setContentOffset(table->getContentOffset());
             run(1.1);
         },
         {"activated", "touched 1"}},
        {"a screen's refill", [&] { table->refreshVisibleCells(); }, {"activated", "touched 1"}},
        {"a reload", [&] { table->setData(data, 1); }, {}},
        {"a removal", [&] { table->removeItem(data->objectAtIndex(1)); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table->events.clear();
        press(240, 100);
        EXPECT_EQ(table->pressedItems(), 1);
        c.duringPress();
        EXPECT_EQ(table->pressedItems(), c.events.empty() ? 0 : 1);
        release(240, 100);
        EXPECT_EQ(table->events, c.events);
        EXPECT_EQ(table->pressedItems(), 0);
        // The next tap counts as any other.
        table->events.clear();
        run(1.5);
        tap(160, 100);
        EXPECT_EQ(table->events, (std::vector<std::string>{"activated", "touched 0"}));
        EXPECT_EQ(table->pressedItems(), 0);
        run(1.5);
    }
}

TEST_F(MITableViewTest, OneItemCellsReportTheirTapAndHiddenAncestorsRefuseTouches)
{
    auto* holder = new CCNode();
    holder->init();
    holder->autorelease();
    holder->setContentSize(CCSize(480, 320));
    mainLayer->addChild(holder);
    RecordingTable* table = RecordingTable::create(4, holder, 1, 1, false);
    table->setData(items(6), 1);
    tick();
    tap(240, 140);
    EXPECT_EQ(table->events, (std::vector<std::string>{"touched 1"}));
    EXPECT_EQ(table->selected(), (std::vector<int>{1}));
    holder->setVisible(false);
    table->events.clear();
    tap(240, 140);
    EXPECT_TRUE(table->events.empty());
}

TEST_F(MITableViewTest, PullsBeyondEitherEndAreReported)
{
    RecordingTable* table = RecordingTable::create(4, mainLayer, 1, 1, false);
    table->setBounceable(true);
    table->setData(items(10), 1);
    tick();
    // Pulling the first row down, below the top.
    drag(240, 120, 200);
    EXPECT_EQ(table->events, (std::vector<std::string>{"pull start"}));
    run(2);
    // Down to the last row, then past it.
    table->events.clear();
    table->setContentOffset(CCPoint(0, 0));
    drag(240, 200, 120);
    EXPECT_EQ(table->events, (std::vector<std::string>{"pull end"}));
    run(2);
    // A drag inside the range is no pull.
    table->events.clear();
    table->setContentOffset(CCPoint(0, -100));
    drag(240, 160, 140);
    EXPECT_TRUE(table->events.empty());
    run(2);

    // A short list pulled up.
    RecordingTable* shortList = RecordingTable::create(4, mainLayer, 1, 1, false, 0, CCRect(0.5f, 0.5f, 0.5f, 0.5f));
    table->removeFromParentAndCleanup(true);
    shortList->setBounceable(true);
    shortList->setData(items(2), 1);
    tick();
    drag(240, 200, 120);
    EXPECT_EQ(shortList->events, (std::vector<std::string>{"pull end"}));
}

TEST_F(MITableViewTest, RemovingAnItemKeepsTheRowsAndCellsTidy)
{
    RecordingTable* table = RecordingTable::create(4, mainLayer, 1, 1, false);
    CCArray* data = items(6);
    table->setData(data, 1);
    tick();
    CCObject* second = data->objectAtIndex(1);
    table->removeItem(second);
    EXPECT_EQ(data->count(), 5u);
    EXPECT_EQ(data->indexOfObject(second), CC_INVALID_INDEX);
    tick();
    // Row 1 now shows item 2.
    EXPECT_EQ(pixel(240, 180), (GLPixel{20, 255, 0, 255}));
    // A row off screen stays.
    table->removeItemAtIndex(4);
    EXPECT_EQ(data->count(), 5u);
    table->removeItemAtIndex(-1);
    table->removeItemAtIndex(99);
    EXPECT_LE(table->made, 6);

    table->scrollToItem(data->objectAtIndex(4));
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0);
}

}  // namespace
