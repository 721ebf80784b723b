#include <gtest/gtest.h>

#include <algorithm>

#include "engine.h"
#include "support/DirectorFixture.h"

namespace {

using RecScene = Recording<CCScene>;

// A view that ends the way the real one does: by destroying the display link.
class EndingView : public LoggingView
{
public:
    using LoggingView::LoggingView;
    void end() override
    {
        LoggingView::end();
        CCDirectorCaller::destroy();
    }
};

class CCDirectorCallerTest : public DirectorTest
{
protected:
    void startScene()
    {
        RecScene* scene = makeRecording<CCScene>(m_log, "scene");
        CCDirector::sharedDirector()->runWithScene(scene);
        scene->release();
    }

    // Frames drawn over the given number of display refreshes.
    long framesOver(int refreshes)
    {
        m_log.clear();
        for (int i = 0; i < refreshes; ++i) CCDirectorCaller::sharedDirectorCaller()->displayTick();
        return std::count(m_log.begin(), m_log.end(), "scene.draw");
    }

    EventLog m_log;
};

}  // namespace

TEST_F(CCDirectorCallerTest, IntervalIsTheWholeNumberOfRefreshesPerFrame)
{
    struct Case
    {
        double seconds;
        int interval;
    };
    const Case cases[] = {{1.0 / 60, 1}, {1.0 / 40, 1}, {1.0 / 30, 2}, {1.0 / 20, 3}, {0.25, 15}, {0.01, 0}};
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    for (const Case& c : cases) {
        caller->setAnimationInterval(c.seconds);
        EXPECT_EQ(caller->getInterval(), c.interval) << c.seconds << " s";
    }
}

TEST_F(CCDirectorCallerTest, CallsTheMainLoopEveryIntervalRefreshes)
{
    CCDirector* director = CCDirector::sharedDirector();
    startScene();
    EXPECT_EQ(framesOver(6), 6);

    director->setAnimationInterval(1.0 / 20);
    EXPECT_EQ(framesOver(7), 2);

    // Pausing slows the display link to 4 frames a second; resuming brings the rate back.
    director->setAnimationInterval(1.0 / 60);
    director->pause();
    EXPECT_EQ(framesOver(60), 4);
    director->resume();
    EXPECT_EQ(framesOver(60), 60);

    // A rate above the display's is capped at one frame per refresh.
    director->setAnimationInterval(0.01);
    EXPECT_EQ(framesOver(5), 5);
}

TEST_F(CCDirectorCallerTest, RunMainLoopPacesRefreshesAndEndsOnTheTickAfterEnd)
{
    CCDirector* director = CCDirector::sharedDirector();
    auto* view = new EndingView(m_log, 480, 320);
    director->setOpenGLView(view);
    startScene();
    const CCClockTime start = m_clock.now();

    int pumps = 0;
    CCDirectorCaller::runMainLoop([&] {
        // Input arrives between refreshes; the fifth batch quits.
        if (++pumps == 5) CCDirector::sharedDirector()->end();
    });

    // Four frames drawn, then the fifth refresh purged the director and the loop stopped.
    EXPECT_EQ(pumps, 5);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "scene.draw"), 4);
    EXPECT_EQ(m_log.back(), "view.end");
    // The first refresh starts the schedule; each later one waits 1/60 s.
    EXPECT_NEAR(static_cast<double>(m_clock.now().totalMicroseconds() - start.totalMicroseconds()), 4e6 / 60,
                2);
    delete view;
}
