#include <cctype>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "BrennmarMain.h"
#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "core/CCObject.h"
#include "core/CCScheduler.h"
#include "game/screens/ScreenWatch.h"
#include "platform/linux/EAGLView.h"
#include "support/ScreenCheck.h"
#include "support/ScreenSnapshot.h"

namespace {

// Looks over each screen the client shows once it has come to rest, as the screen tests do:
// every fault found is logged as "screen check: <fault>", then "screen checked: <tag> <class>"
// tells that the look is over (logged at each showing, though a screen of a class already looked
// over is not looked over again); with BRENNMAR_SNAPSHOTS set a picture of the screen goes there.
// "text field editing" tells that a field has taken the keyboard: keys sent before it go nowhere;
// "text field done" that no field edits any more.
class CheckedScreens
{
public:
    CheckedScreens() = default;
    ~CheckedScreens() { m_frames->release(); }
    CheckedScreens(const CheckedScreens&) = delete;
    CheckedScreens& operator=(const CheckedScreens&) = delete;

    void afterEachFrame()
    {
        EAGLView* view = EAGLView::sharedEGLView();
        EAGLSubview* editing = view != nullptr ? view->firstResponderSubview() : nullptr;
        if (editing != m_editing) CCLog(editing != nullptr ? "text field editing" : "text field done");
        m_editing = editing;
        // A refresh of the run loop need not draw: only drawn frames count, told by the director's
        // scheduler, which runs once a frame.
        if (!m_counting) {
            CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(m_frames, 0, false);
            // Half the shipped frame rate: a sanitized client drawing on a software renderer spends
            // its time in frames, and a road through every screen waits on what the client does,
            // not on how often it draws.
            CCDirector::sharedDirector()->setAnimationInterval(1.0 / 30);
            m_counting = true;
        }
        if (m_frames->count == m_counted) return;
        m_counted = m_frames->count;
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        CCNode* shown = m_watch.afterFrame(seconds);
        if (shown == nullptr) return;
        const std::string screen = className(shown);
        // A screen met again is looked over once: each look draws it several times, which a
        // sanitized client on a software renderer pays dearly for.
        if (m_checked.insert(screen).second) {
            for (const std::string& fault : checkScreen(screen, shown)) CCLog("screen check: %s", fault.c_str());
        }
        char number[16];
        std::snprintf(number, sizeof number, "%03d", ++m_snapshots);
        std::string name = std::string(number) + "-" + std::to_string(shown->getTag()) + "-" + screen;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') c = '_';
        }
        writeScreenSnapshot(name);
        CCLog("screen checked: %d %s", shown->getTag(), screen.c_str());
    }

private:
    struct FrameCount : CCObject
    {
        void update(float /*dt*/) override { ++count; }
        unsigned long count = 0;
    };

    FrameCount* m_frames = new FrameCount();
    bool m_counting = false;
    EAGLSubview* m_editing = nullptr;
    unsigned long m_counted = 0;
    ScreenWatch m_watch{true};
    std::set<std::string> m_checked;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    int m_snapshots = 0;
};

}  // namespace

// The client as shipped, drawing 30 frames a second instead of 60, with every screen it shows
// looked over by the screen check.
int main(int /*argc*/, char** /*argv*/)
{
    CheckedScreens checked;
    return brennmarMain([&checked] { checked.afterEachFrame(); });
}
