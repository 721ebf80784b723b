#include <gtest/gtest.h>

#include <algorithm>

#include "engine.h"
#include "support/DirectorFixture.h"

namespace {

using RecScene = Recording<CCScene>;

// A view that ends the way the real one does: by destroying the director's caller.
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

    // Frames drawn over the given number of screen refreshes of the main run loop.
    long framesOver(int refreshes)
    {
        m_log.clear();
        for (int i = 0; i < refreshes; ++i) CCRunLoop::sharedRunLoop()->step();
        return std::count(m_log.begin(), m_log.end(), "scene.draw");
    }

    EventLog m_log;
};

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
    // Only the newest display timer stays on the run loop.
    EXPECT_EQ(CCRunLoop::sharedRunLoop()->getTimerCount(), 1u);
}

TEST_F(CCDirectorCallerTest, DrawsAFrameEveryIntervalRefreshes)
{
    CCDirector* director = CCDirector::sharedDirector();
    startScene();
    EXPECT_EQ(framesOver(6), 6);

    director->setAnimationInterval(1.0 / 20);
    EXPECT_EQ(framesOver(7), 2);

    // Pausing slows the display timer to 4 frames a second; resuming brings the rate back.
    director->setAnimationInterval(1.0 / 60);
    director->pause();
    EXPECT_EQ(framesOver(60), 4);
    director->resume();
    EXPECT_EQ(framesOver(60), 60);

    // A rate above the display's is capped at one frame per refresh.
    director->setAnimationInterval(0.01);
    EXPECT_EQ(framesOver(5), 5);
}

TEST_F(CCDirectorCallerTest, RunLoopEndsOnTheRefreshAfterTheDirectorEnds)
{
    CCDirector* director = CCDirector::sharedDirector();
    auto* view = new EndingView(m_log, 480, 320);
    director->setOpenGLView(view);
    startScene();

    int frames = 0;
    struct Quitter : CCNode
    {
        int* frames;
        void update(float) override
        {
            if (++*frames == 4) CCDirector::sharedDirector()->end();
        }
    };
    auto* quitter = new Quitter();
    quitter->frames = &frames;
    quitter->onEnter();
    quitter->scheduleUpdate();

    const CCClockTime start = m_clock.now();
    CCRunLoop::sharedRunLoop()->run();

    // Four frames drawn, then the fifth refresh purged the director, which stopped the loop.
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "scene.draw"), 4);
    EXPECT_EQ(m_log.back(), "view.end");
    EXPECT_EQ(CCRunLoop::sharedRunLoop()->getTimerCount(), 0u);
    // Paced at 1/60 s a refresh, the first starting at once: four waits.
    EXPECT_NEAR(static_cast<double>(m_clock.now().totalMicroseconds() - start.totalMicroseconds()), 4e6 / 60,
                2);

    quitter->release();
    delete view;
}

}  // namespace
