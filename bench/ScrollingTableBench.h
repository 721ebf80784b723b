#pragma once

// What the table-scrolling benchmarks share: the director's view, the scroll step, the check that
// a frame showed a cell clipped to the view, and the run that times a long table against a short
// one in the same process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/CCDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "core/CCPoolManager.h"
#include "core/math/ccTypes.h"
#include "core/math/kmGLMatrix.h"
#include "platform/CCGL.h"
#include "scene/extensions/CCTableView.h"

#include "BenchGL.h"

namespace scrollbench {

// Points scrolled every frame.
constexpr float kStep = 3;
const ccColor4B kCellColour = {40, 160, 220, 255};

// The director's view, so the table clips as it does on screen: one unit per pixel.
class BenchView : public CCEGLViewProtocol
{
public:
    BenchView() : BenchView(benchgl::kWindowSize, benchgl::kWindowSize) {}
    BenchView(int width, int height) { setFrameSize(static_cast<float>(width), static_cast<float>(height)); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// One step up or down the table's whole length (content offsets from top to 0), turning at
// either end.
inline void scrollStep(CCTableView* table, float top, float& direction)
{
    float y = table->getContentOffset().y + direction * kStep;
    if (y > 0 || y < top) {
        direction = -direction;
        y = table->getContentOffset().y + direction * kStep;
    }
    table->setContentOffset(CCPoint(0, y));
}

// Draws the node with the table's content 30 points above the view: empty when a cell shows inside
// the view (at window y 100) and nothing above it (at outsideY); otherwise what went wrong.
inline std::string checkClipped(CCTableView* table, CCNode* drawn, int outsideY)
{
    table->setContentOffset(CCPoint(0, table->minContainerOffset().y + 30));
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLPushMatrix();
    drawn->visit();
    kmGLPopMatrix();
    unsigned char inside[4] = {};
    unsigned char outside[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(120, 100, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    glReadPixels(120, outsideY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
    if (inside[0] != kCellColour.r || inside[1] != kCellColour.g || inside[2] != kCellColour.b)
        return "no cell drawn inside the view";
    if (outside[0] != 0 || outside[1] != 0 || outside[2] != 0) return "drawing not clipped to the view";
    return {};
}

// A table in a parent of the window's size, scrolled a step and drawn each frame. Subclasses make
// the table in parent(), then hand it over with its data; the table counts the cells it made.
template <typename Table>
class TableScroller
{
public:
    TableScroller()
    {
        parent_ = new CCNode();
        parent_->init();
        parent_->setContentSize(CCSize(benchgl::kWindowSize, benchgl::kWindowSize));
    }
    ~TableScroller()
    {
        if (table_ != nullptr) table_->release();
        parent_->release();
    }
    TableScroller(const TableScroller&) = delete;
    TableScroller& operator=(const TableScroller&) = delete;

    void frame()
    {
        scrollStep(table_, top_, direction_);
        kmGLPushMatrix();
        parent_->visit();
        kmGLPopMatrix();
        CCPoolManager::sharedPoolManager()->pop();
    }

    Table* table() { return table_; }
    CCNode* parent() { return parent_; }
    int made() const { return table_->made; }

protected:
    // Takes over the new table's reference.
    void start(Table* table, CCArray* data)
    {
        table_ = table;
        table_->setData(data, 1);
        top_ = table_->getContentOffset().y;
        CCPoolManager::sharedPoolManager()->pop();
    }

private:
    CCNode* parent_ = nullptr;
    Table* table_ = nullptr;
    float top_ = 0;
    float direction_ = 1;
};

// Seconds of one frame of the scroller, drawn and finished.
template <typename Scroller>
double timeFrame(Scroller& scroller)
{
    const auto start = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    scroller.frame();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration draws one frame of the long scroller and one of the short; the benchmark's own
// time is the long one's, the counters give both frame rates and their ratio. The warm-up frames
// must make every cell ever in sight, so that check (scroller, cells made before) can tell that
// the timed frames made none.
template <typename Scroller, typename Check>
void runLongAgainstShort(benchmark::State& state, unsigned int longRows, unsigned int shortRows,
                         int warmUpFrames, Check check, const char* longCounter, const char* shortCounter)
{
    benchgl::window().makeCurrent();
    static BenchView* view = new BenchView();
    CCDirector::sharedDirector()->setOpenGLView(view);
    benchgl::setOrthographicProjection();
    glClearColor(0, 0, 0, 1);
    {
        Scroller longOne(longRows);
        Scroller shortOne(shortRows);
        for (int f = 0; f < warmUpFrames; ++f) {
            timeFrame(longOne);
            timeFrame(shortOne);
        }
        const int longMade = longOne.made();
        const int shortMade = shortOne.made();

        double longSeconds = 0;
        double shortSeconds = 0;
        for (auto _ : state) {
            const double frame = timeFrame(longOne);
            shortSeconds += timeFrame(shortOne);
            longSeconds += frame;
            state.SetIterationTime(frame);
        }

        std::string error = check(longOne, longMade);
        if (error.empty()) error = check(shortOne, shortMade);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
        } else {
            const double frames = static_cast<double>(state.iterations());
            state.counters[longCounter] = frames / longSeconds;
            state.counters[shortCounter] = frames / shortSeconds;
            // At least 0.9: the long table holds the short one's frame rate.
            state.counters["long_to_short"] = shortSeconds / longSeconds;
        }
    }
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace scrollbench
