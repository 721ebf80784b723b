// The game's list widget with 10,000 items scrolled a steady distance every frame, drawn and
// clipped, beside the same widget with 100 items in the same run: the frame rates should match,
// because the work follows the visible cells, not the item count. Headless: SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "core/CCInteger.h"
#include "core/CCPoolManager.h"
#include "core/math/kmGLMatrix.h"
#include "framework/ui/MITableView.h"
#include "platform/CCGL.h"
#include "scene/CCLayerColor.h"
#include "scene/extensions/CCArrayForObjectSorting.h"
#include "scene/extensions/CCTableViewCell.h"

#include "../BenchGL.h"

namespace {

constexpr int kWindowSize = benchgl::kWindowSize;
// The table fills the middle of a 256-point parent: 200 x 180 from (28, 38), seven rows in view.
constexpr int kVisibleRows = 7;
constexpr float kStep = 3;
const ccColor4B kCellColour = {40, 160, 220, 255};

using Clock = std::chrono::steady_clock;

class BenchView : public CCEGLViewProtocol
{
public:
    BenchView() { setFrameSize(kWindowSize, kWindowSize); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// A coloured bar a row; counts the cells it had to build.
class BarTable : public MITableView
{
public:
    void createCellItems(CCTableViewCell* cell, CCArray*) override
    {
        ++made;
        auto* bar = CCLayerColor::create(kCellColour, cell->getContentSize().width, cell->getContentSize().height - 2);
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

class ScrollingList
{
public:
    explicit ScrollingList(int items)
    {
        parent_ = new CCNode();
        parent_->init();
        parent_->setContentSize(CCSize(kWindowSize, kWindowSize));
        table_ = new BarTable();
        const float w = 200.0f / kWindowSize;
        const float h = 180.0f / kWindowSize;
        table_->initWithParams(CCRect(0.5f, (38 + 90.0f) / kWindowSize, w, h), kVisibleRows, parent_, 1, 1, 1, 0);
        parent_->addChild(table_);
        CCArray* data = CCArray::createWithCapacity(static_cast<unsigned int>(items));
        for (int i = 0; i < items; ++i) data->addObject(CCInteger::create(i));
        table_->setData(data, 1);
        top_ = table_->getContentOffset().y;
        CCPoolManager::sharedPoolManager()->pop();
    }
    ~ScrollingList()
    {
        table_->release();
        parent_->release();
    }

    void frame()
    {
        float y = table_->getContentOffset().y + direction_ * kStep;
        if (y > 0 || y < top_) {
            direction_ = -direction_;
            y = table_->getContentOffset().y + direction_ * kStep;
        }
        table_->setContentOffset(CCPoint(0, y));
        kmGLPushMatrix();
        parent_->visit();
        kmGLPopMatrix();
        CCPoolManager::sharedPoolManager()->pop();
    }

    BarTable* table() { return table_; }
    CCNode* parent() { return parent_; }

private:
    CCNode* parent_ = nullptr;
    BarTable* table_ = nullptr;
    float top_ = 0;
    float direction_ = 1;
};

double timeFrame(ScrollingList& list)
{
    const Clock::time_point start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    list.frame();
    glFinish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Empty when the list showed what it should; otherwise what went wrong.
std::string checkList(ScrollingList& list, int madeBefore)
{
    BarTable* table = list.table();
    const unsigned int shown = table->getUsedCells()->count();
    if (shown < kVisibleRows || shown > kVisibleRows + 1) return "shown cells " + std::to_string(shown);
    if (table->made != madeBefore) return "a steady frame made new cells";
    // The content's top 30 points above the view: a bar inside, nothing drawn above the view.
    table->setContentOffset(CCPoint(0, table->minContainerOffset().y + 30));
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLPushMatrix();
    list.parent()->visit();
    kmGLPopMatrix();
    unsigned char inside[4] = {};
    unsigned char outside[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(120, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    glReadPixels(120, 224, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
    if (inside[0] != kCellColour.r || inside[1] != kCellColour.g || inside[2] != kCellColour.b)
        return "no cell drawn inside the view";
    if (outside[0] != 0 || outside[1] != 0 || outside[2] != 0) return "drawing not clipped to the view";
    return {};
}

void BM_MITableViewScrolling(benchmark::State& state)
{
    benchgl::window().makeCurrent();
    static BenchView* view = new BenchView();
    CCDirector::sharedDirector()->setOpenGLView(view);
    benchgl::setOrthographicProjection();
    glClearColor(0, 0, 0, 1);
    {
        ScrollingList longList(10000);
        ScrollingList shortList(100);
        // Warm up: the first frames make the cells; steps of 3 points against rows of 180/7 points
        // repeat their positions every 60 frames (turning keeps to the same positions), so after
        // these the most cells ever in sight have been made.
        for (int f = 0; f < 400; ++f) {
            timeFrame(longList);
            timeFrame(shortList);
        }
        const int longMade = longList.table()->made;
        const int shortMade = shortList.table()->made;

        double longSeconds = 0;
        double shortSeconds = 0;
        for (auto _ : state) {
            const double frame = timeFrame(longList);
            shortSeconds += timeFrame(shortList);
            longSeconds += frame;
            state.SetIterationTime(frame);
        }

        std::string error = checkList(longList, longMade);
        if (error.empty()) error = checkList(shortList, shortMade);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
        } else {
            const double frames = static_cast<double>(state.iterations());
            state.counters["fps_10000_items"] = frames / longSeconds;
            state.counters["fps_100_items"] = frames / shortSeconds;
            // At least 0.9: the long list holds the short one's frame rate.
            state.counters["long_to_short"] = shortSeconds / longSeconds;
        }
    }
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_MITableViewScrolling)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
