// The game's list widget with 10,000 items scrolled a steady distance every frame, drawn and
// clipped, beside the same widget with 100 items in the same run: the frame rates should match,
// because the work follows the visible cells, not the item count. Headless: SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <string>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCPoolManager.h"
#include "core/math/kmGLMatrix.h"
#include "framework/ui/MITableView.h"
#include "platform/CCGL.h"
#include "scene/CCLayerColor.h"
#include "scene/extensions/CCArrayForObjectSorting.h"
#include "scene/extensions/CCTableViewCell.h"

#include "../ScrollingTableBench.h"

namespace {

using scrollbench::kCellColour;

constexpr int kWindowSize = benchgl::kWindowSize;
// The table fills the middle of a 256-point parent: 200 x 180 from (28, 38), seven rows in view.
constexpr int kVisibleRows = 7;

// A coloured bar a row; counts the cells it had to build.
class BarTable : public MITableView
{
public:
    void createCellItems(CCTableViewCell* cell, CCArray*) override
    {
        ++made;
        auto* bar = CCLayerColor::create(kCellColour, cell->getContentSize().width,
                                         cell->getContentSize().height - 2);
        bar->setTag(1);
        cell->addChild(bar);
    }
    void fillCell(CCTableViewCell* cell, CCObject* item) override
    {
        // The item decides the bar's width a little, so every fill does some work.
        const int value = static_cast<CCInteger*>(item)->getValue();
        cell->getChildByTag(1)->setScaleX(1.0f - static_cast<float>(value % 3) * 0.01f);
    }
    int made = 0;
};

class ScrollingList : public scrollbench::TableScroller<BarTable>
{
public:
    explicit ScrollingList(unsigned int items)
    {
        auto* table = new BarTable();
        const float w = 200.0f / kWindowSize;
        const float h = 180.0f / kWindowSize;
        table->initWithParams(CCRect(0.5f, (38 + 90.0f) / kWindowSize, w, h), kVisibleRows, parent(), 1, 1, 1, 0);
        parent()->addChild(table);
        CCArray* data = CCArray::createWithCapacity(items);
        for (unsigned int i = 0; i < items; ++i) data->addObject(CCInteger::create(static_cast<int>(i)));
        start(table, data);
    }
};

// Empty when the list showed what it should; otherwise what went wrong.
std::string checkList(ScrollingList& list, int madeBefore)
{
    BarTable* table = list.table();
    const unsigned int shown = table->getUsedCells()->count();
    if (shown < kVisibleRows || shown > kVisibleRows + 1) return "shown cells " + std::to_string(shown);
    if (table->made != madeBefore) return "a steady frame made new cells";
    return scrollbench::checkClipped(table, list.parent(), 224);
}

// Warm-up: the first frames make the cells; steps of 3 points against rows of 180/7 points repeat
// their positions every 60 frames (turning keeps to the same positions), so after 400 the most
// cells ever in sight have been made.
void BM_MITableViewScrolling(benchmark::State& state)
{
    scrollbench::runLongAgainstShort<ScrollingList>(state, 10000, 100, 400, checkList, "fps_10000_items",
                                                    "fps_100_items");
}
BENCHMARK(BM_MITableViewScrolling)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
