// The mailbox's list with 1,000 mails scrolled a steady distance every frame beside the same list
// with 20 mails in the same run: the long box should hold at least 0.95 of the short one's frame
// rate (checked in optimised builds), since only the rows in sight are built and filled.
#include <benchmark/benchmark.h>

#include <string>

#include "core/CCArray.h"
#include "core/CCPoolManager.h"
#include "core/math/kmGLMatrix.h"
#include "model/mail/Mail.h"
#include "scene/extensions/CCArrayForObjectSorting.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/social/MailListTableView.h"

#include "../ScrollingTableBench.h"
#include "GameBenchSupport.h"

namespace {

constexpr int kWindowSize = benchgl::kWindowSize;
constexpr float kVisibleRows = 3.5f;

// The real mailbox rows; counts the cells it had to build.
class CountingMailTable : public MailListTableView
{
public:
    void setUp(CCNode* parent)
    {
        setUpList(CCRect(0.5f, 0.5f, 200.0f / kWindowSize, 180.0f / kWindowSize), kVisibleRows, 0, parent, 1,
                         0);
    }
    void createCellItems(CCTableViewCell* cell, CCArray* itemNodes) override
    {
        ++made;
        MailListTableView::createCellItems(cell, itemNodes);
    }
    int made = 0;
};

class ScrollingMailBox : public scrollbench::TableScroller<CountingMailTable>
{
public:
    explicit ScrollingMailBox(unsigned int mails)
    {
        auto* table = new CountingMailTable();
        table->setUp(parent());
        CCArray* data = CCArray::createWithCapacity(mails);
        for (unsigned int i = 0; i < mails; ++i) {
            Mail* mail = Mail::createByType(static_cast<int32_t>(i % 14));
            mail->setMailId(static_cast<int64_t>(mails - i));
            mail->setRead(i % 3 == 0);
            mail->setTime(60000LL * i);
            data->addObject(mail);
            mail->release();
        }
        start(table, data);
    }
};

// Empty when the box showed what it should; otherwise what went wrong.
std::string checkBox(ScrollingMailBox& box, int madeBefore)
{
    const unsigned int shown = box.table()->getUsedCells()->count();
    if (shown < 3 || shown > 5) return "shown cells " + std::to_string(shown);
    if (box.made() != madeBefore) return "a steady frame made new cells";
    return {};
}

void BM_MailListScrolling(benchmark::State& state)
{
    const GameBench::ScopedFacade facade;
    scrollbench::runLongAgainstShort<ScrollingMailBox>(state, 1000, 20, 400, checkBox, "fps_1000_mails",
                                                       "fps_20_mails");
#ifdef NDEBUG
    const auto ratio = state.counters.find("long_to_short");
    if (ratio != state.counters.end() && ratio->second.value < 0.95)
        state.SkipWithError("the long mail box fell below 0.95 of the short one's frame rate");
#endif
}
BENCHMARK(BM_MailListScrolling)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
