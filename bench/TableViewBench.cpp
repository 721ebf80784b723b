// A table of 10,000 rows scrolled a steady distance every frame, drawn and clipped, beside the
// same table with 100 rows in the same run: the frame rates should match, because the work follows
// the visible cells, not the row count. Headless: SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/CCDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "core/CCPoolManager.h"
#include "core/math/kmGLMatrix.h"
#include "core/textures/CCTexture2D.h"
#include "platform/CCGL.h"
#include "scene/CCLayerColor.h"
#include "scene/extensions/CCArrayForObjectSorting.h"
#include "scene/extensions/CCTableView.h"
#include "scene/extensions/CCTableViewCell.h"
#include "scene/extensions/CCTableViewDataSource.h"

#include "BenchGL.h"

namespace {

constexpr int kWindowSize = benchgl::kWindowSize;
constexpr float kViewWidth = 200;
constexpr float kViewHeight = 180;
constexpr float kRowHeight = 24;
// Points scrolled every frame.
constexpr float kStep = 3;
const ccColor4B kCellColour = {40, 160, 220, 255};

using Clock = std::chrono::steady_clock;

// The director's view, so the table clips as it does on screen: one unit per pixel.
class BenchView : public CCEGLViewProtocol
{
public:
    BenchView() { setFrameSize(kWindowSize, kWindowSize); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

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
        float y = table_->getContentOffset().y + direction_ * kStep;
        if (y > 0 || y < top_) {
            direction_ = -direction_;
            y = table_->getContentOffset().y + direction_ * kStep;
        }
        table_->setContentOffset(CCPoint(0, y));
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

double timeFrame(ScrollingTable& table)
{
    const Clock::time_point start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    table.frame();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

    // A frame drawn with the content's top 30 points above the view: a bar inside the view, the
    // first row (world y 206 to 228) cut off above it.
    table->setContentOffset(CCPoint(0, table->minContainerOffset().y + 30));
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLPushMatrix();
    table->visit();
    kmGLPopMatrix();
    unsigned char inside[4] = {};
    unsigned char outside[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(120, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    glReadPixels(120, 212, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
    if (inside[0] != kCellColour.r || inside[1] != kCellColour.g || inside[2] != kCellColour.b)
        return "no cell drawn inside the view";
    if (outside[0] != 0 || outside[1] != 0 || outside[2] != 0) return "drawing not clipped to the view";
    return {};
}

// Each iteration draws one frame of the long table and one of the short; the benchmark's own
// time is the long table's, the counters give both frame rates and their ratio.
void BM_TableViewScrolling(benchmark::State& state)
{
    benchgl::window().makeCurrent();
    static BenchView* view = new BenchView();
    CCDirector::sharedDirector()->setOpenGLView(view);
    benchgl::setOrthographicProjection();
    glClearColor(0, 0, 0, 1);
    {
        ScrollingTable longTable(10000);
        ScrollingTable shortTable(100);
        // Warm up: the first frames make the cells and compile the programs; two rows of steps
        // pass every position of the rows against the view's edges, so the most cells ever in
        // sight have been made.
        for (int f = 0; f < 20; ++f) {
            timeFrame(longTable);
            timeFrame(shortTable);
        }
        const int longMade = longTable.made();
        const int shortMade = shortTable.made();

        double longSeconds = 0;
        double shortSeconds = 0;
        for (auto _ : state) {
            const double frame = timeFrame(longTable);
            shortSeconds += timeFrame(shortTable);
            longSeconds += frame;
            state.SetIterationTime(frame);
        }

        std::string error = checkTable(longTable, longMade);
        if (error.empty()) error = checkTable(shortTable, shortMade);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
        } else {
            const double frames = static_cast<double>(state.iterations());
            state.counters["fps_10000_rows"] = frames / longSeconds;
            state.counters["fps_100_rows"] = frames / shortSeconds;
            state.counters["long_to_short"] = shortSeconds / longSeconds;
        }
    }
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_TableViewScrolling)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
