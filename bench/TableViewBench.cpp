// A table of 10,000 rows scrolled a steady distance every frame, drawn and clipped, beside the
// same table with 100 rows in the same run: the frame rates should match, because the work follows
// the visible cells, not the row count. Headless: SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <string>

#include "core/CCPoolManager.h"
#include "core/math/kmGLMatrix.h"
#include "core/textures/CCTexture2D.h"
#include "platform/CCGL.h"
#include "scene/CCLayerColor.h"
#include "scene/extensions/CCArrayForObjectSorting.h"
#include "scene/extensions/CCTableView.h"
#include "scene/extensions/CCTableViewCell.h"
#include "scene/extensions/CCTableViewDataSource.h"

#include "ScrollingTableBench.h"

namespace {

using scrollbench::kCellColour;

constexpr float kViewWidth = 200;
constexpr float kViewHeight = 180;
constexpr float kRowHeight = 24;

// Rows of one height, each a coloured bar; counts the cells it had to make.
class Rows : public CCTableViewDataSource
{
public:
    explicit Rows(unsigned int count) : count_(count) {}

    CCSize cellSizeForTable(CCTableView*) override { return CCSize(kViewWidth, kRowHeight); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int) override
    {
        CCTableViewCell* cell = table->dequeueCell();
        if (cell) return cell;
        cell = new CCTableViewCell();
        cell->autorelease();
        cell->addChild(CCLayerColor::create(kCellColour, kViewWidth, kRowHeight - 2));
        ++made;
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return count_; }

    int made = 0;

private:
    unsigned int count_;
};

// One table, scrolled up and down its whole length a steady step at a time.
class ScrollingTable
{
public:
    explicit ScrollingTable(unsigned int rows) : rows_(rows)
    {
        table_ = new CCTableView();
        table_->initWithViewSize(CCSize(kViewWidth, kViewHeight));
        table_->setDataSource(&rows_);
        table_->setVerticalFillOrder(kCCTableViewFillTopDown);
        table_->setPosition(CCPoint(20, 20));
        table_->reloadData();
        top_ = table_->getContentOffset().y;
        CCPoolManager::sharedPoolManager()->pop();
    }
    ~ScrollingTable() { table_->release(); }

    void frame()
    {
        scrollbench::scrollStep(table_, top_, direction_);
        kmGLPushMatrix();
        table_->visit();
        kmGLPopMatrix();
        // What the director drains after every frame: recycled cells come back autoreleased.
        CCPoolManager::sharedPoolManager()->pop();
    }

    CCTableView* table() { return table_; }
    int made() const { return rows_.made; }

private:
    Rows rows_;
    CCTableView* table_ = nullptr;
    float top_ = 0;
    float direction_ = 1;
};

// Empty when the table showed what it should; otherwise what went wrong.
std::string checkTable(ScrollingTable& scrolling, int madeBefore)
{
    CCTableView* table = scrolling.table();
    const unsigned int shown = table->getUsedCells()->count();
    const unsigned int children = table->getContainer()->getChildren()->count();
    const auto fit = static_cast<unsigned int>(kViewHeight / kRowHeight) + 2;
    if (shown < fit - 1 || shown > fit || children != shown) {
        return "shown cells " + std::to_string(shown) + ", container children " + std::to_string(children);
    }
    if (scrolling.made() != madeBefore) return "a steady frame made new cells";
    // The first row (world y 206 to 228) is cut off above the view.
    return scrollbench::checkClipped(table, table, 212);
}

// Warm-up: the first frames make the cells and compile the programs; two rows of steps pass every
// position of the rows against the view's edges, so the most cells ever in sight have been made.
void BM_TableViewScrolling(benchmark::State& state)
{
    scrollbench::runLongAgainstShort<ScrollingTable>(state, 10000, 100, 20, checkTable, "fps_10000_rows",
                                                     "fps_100_rows");
}
BENCHMARK(BM_TableViewScrolling)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
