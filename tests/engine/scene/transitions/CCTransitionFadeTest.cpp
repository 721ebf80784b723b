#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine.h"
#include "support/DirectorFixture.h"
#include "support/GLTestContext.h"
#include "support/Recording.h"

namespace {

using RecScene = Recording<CCScene>;

// Claims every single touch and logs it under a name.
class TouchLayer : public CCLayer
{
public:
    TouchLayer(EventLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        m_log.push_back(m_name + ".touch");
        return true;
    }

private:
    EventLog& m_log;
    std::string m_name;
};

// The director drawing into a real context through a view of the same size, on a clock the test
// moves. Scenes are filled with a colour and carry a touch layer.
class TransitionFadeTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        CCClock::setShared(&m_clock);
        director = CCDirector::sharedDirector();
        view = new LoggingView(viewLog, static_cast<float>(gl().width()), static_cast<float>(gl().height()));
        director->setOpenGLView(view);
    }

    void TearDown() override
    {
        director->end();
        tick();
        // Starting the animation made the display link; the real view's end takes it away too.
        CCDirectorCaller::destroy();
        delete view;
        CCClock::setShared(nullptr);
        GLTest::TearDown();
    }

    void tick(double seconds = 1.0 / 64)
    {
        m_clock.advance(static_cast<int64_t>(seconds * 1e6 + 0.5));
        CCDirector::sharedDirector()->mainLoop();
    }

    // A scene filled with a colour; the caller holds one reference.
    RecScene* colouredScene(const std::string& name, const ccColor3B& colour)
    {
        RecScene* scene = makeRecording<CCScene>(log, name);
        scene->addChild(CCLayerColor::create(ccColor4B{colour.r, colour.g, colour.b, 255}));
        auto* layer = new TouchLayer(log, name);
        layer->init();
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        layer->release();
        return scene;
    }

    // A scene holding a node with an action still running: the action manager keeps such a node,
    // which keeps the manager, until the scene's cleanup stops the action.
    RecScene* busyScene(const std::string& name)
    {
        RecScene* scene = colouredScene(name, ccColor3B{0, 0, 0});
        auto* node = makeRecording<CCNode>(log, name + "-node");
        scene->addChild(node);
        node->release();
        node->runAction(CCDelayTime::create(100.0f));
        return scene;
    }

    // Fails unless every event is in the scenes' lifecycle calls.
    void expectLifecycle(std::initializer_list<const char*> expected) const
    {
        const EventLog events = lifecycle();
        for (const char* e : expected) {
            EXPECT_NE(std::find(events.begin(), events.end(), e), events.end())
                << e << " not in " << testing::PrintToString(events);
        }
    }

    void tap()
    {
        const int64_t ids[] = {1};
        const float xs[] = {10};
        const float ys[] = {10};
        view->handleTouchesBegin(1, ids, xs, ys);
        view->handleTouchesEnd(1, ids, xs, ys);
    }

    GLPixel centre() { return readPixel(gl().width() / 2, gl().height() / 2); }

    // The scenes' lifecycle calls, without their drawing.
    EventLog lifecycle() const
    {
        EventLog out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out), [](const std::string& e) {
            return e.find(".draw") == std::string::npos && e.find(".touch") == std::string::npos;
        });
        return out;
    }

    CCManualClock m_clock;
    CCDirector* director = nullptr;
    EventLog viewLog;
    LoggingView* view = nullptr;
    EventLog log;
};

TEST_F(TransitionFadeTest, FadesThroughTheColourSwapsAtHalfTimeAndSilencesTouches)
{
    RecScene* a = colouredScene("A", ccColor3B{255, 0, 0});
    RecScene* b = colouredScene("B", ccColor3B{0, 0, 255});
    // Held to the end, so its state can be looked at after the director lets it go.
    director->runWithScene(a);
    tick();
    EXPECT_EQ(centre(), (GLPixel{255, 0, 0, 255}));

    CCTransitionFade* fade = CCTransitionFade::create(0.5f, b, ccColor3B{0, 255, 0});
    b->release();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getOutScene(), a);
    director->replaceScene(fade);
    log.clear();
    tick();
    ASSERT_EQ(director->getRunningScene(), fade);
    EXPECT_EQ(lifecycle(), (EventLog{"A.exitStart", "B.enter"}));

    struct Frame
    {
        GLPixel pixel;
        bool aVisible;
        bool bVisible;
        bool transitionRunning;
    };
    std::vector<Frame> frames;
    log.clear();
    for (int i = 0; i < 64 && director->getRunningScene() == fade; ++i) {
        tap();
        tick();
        frames.push_back({centre(), a->isVisible(), b->isVisible(), director->getRunningScene() == fade});
    }
    ASSERT_EQ(director->getRunningScene(), b);
    // No touch reached either scene while the transition ran.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.find(".touch") != std::string::npos; }), 0);

    // The first frame steps the fade by nothing; after 16 frames of 1/64 s (0.25 s) the colour
    // covers the screen and the scenes have swapped.
    const auto swap = std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return !f.aVisible; });
    ASSERT_NE(swap, frames.end());
    const long swapFrame = swap - frames.begin();
    EXPECT_EQ(swapFrame, 16);
    EXPECT_EQ(swap->pixel, (GLPixel{0, 255, 0, 255}));
    EXPECT_TRUE(swap->bVisible);
    for (long i = 0; i < swapFrame; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(frames[i].aVisible);
        EXPECT_FALSE(frames[i].bVisible);
        EXPECT_EQ(frames[i].pixel.b, 0);
        if (i > 0) {
            EXPECT_GE(frames[i].pixel.g, frames[i - 1].pixel.g);
        }
    }
    EXPECT_EQ(frames[1].pixel.r + frames[1].pixel.g, 255);
    // Fading back: the incoming scene shows through more each frame, the outgoing not at all.
    const long fadeOutEnd = swapFrame + 16;
    ASSERT_LT(fadeOutEnd, static_cast<long>(frames.size()));
    for (long i = swapFrame + 1; i <= fadeOutEnd; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].pixel.r, 0);
        EXPECT_GE(frames[i].pixel.b, frames[i - 1].pixel.b);
    }
    EXPECT_EQ(frames[fadeOutEnd].pixel, (GLPixel{0, 0, 255, 255}));
    // The incoming scene runs from a later frame than the one that ended the fade: the hand-over
    // is a timer, which its first tick only starts.
    EXPECT_TRUE(frames[fadeOutEnd].transitionRunning);
    EXPECT_EQ(static_cast<long>(frames.size()), fadeOutEnd + 2);
    EXPECT_FALSE(frames.back().transitionRunning);

    EXPECT_EQ(lifecycle(), (EventLog{"A.exit", "B.enterDone", "A.cleanup"}));
    log.clear();
    a->release();
    EXPECT_EQ(log, (EventLog{"A.destroyed"}));

    // Touches flow again, to the incoming scene.
    log.clear();
    tap();
    EXPECT_EQ(log, (EventLog{"B.touch"}));
}

TEST_F(TransitionFadeTest, WithNothingRunningTheFadeStartsFromAnEmptyScene)
{
    RecScene* b = colouredScene("B", ccColor3B{0, 0, 255});
    CCTransitionFade* fade = CCTransitionFade::create(0.5f, b);
    b->release();
    ASSERT_NE(fade, nullptr);
    fade->retain();
    CCScene* out = fade->getOutScene();
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, b);
    EXPECT_EQ(out->getChildren() == nullptr ? 0u : out->getChildren()->count(), 0u);

    director->replaceScene(fade);
    tick();
    // Through black by default.
    auto* shade = dynamic_cast<CCLayerColor*>(fade->getChildByTag(CCTransitionFade::kSceneFadeTag));
    ASSERT_NE(shade, nullptr);
    const ccColor3B black = shade->getColor();
    EXPECT_EQ(black.r + black.g + black.b, 0);

    for (int i = 0; i < 64 && director->getRunningScene() != b; ++i) tick();
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(lifecycle(), (EventLog{"B.enter", "B.enterDone"}));
    EXPECT_EQ(fade->getChildByTag(CCTransitionFade::kSceneFadeTag), nullptr);
    fade->release();
    tick();
    EXPECT_EQ(centre(), (GLPixel{0, 0, 255, 255}));
}

TEST_F(TransitionFadeTest, EndingTheDirectorMidFadeLetsBothScenesGo)
{
    RecScene* a = busyScene("A");
    director->runWithScene(a);
    a->release();
    tick();
    RecScene* b = busyScene("B");
    director->replaceScene(CCTransitionFade::create(0.5f, b));
    b->release();
    for (int i = 0; i < 8; ++i) tick();

    log.clear();
    director->end();
    tick();
    // The fixture ends the fresh director the shared one now is.
    director = CCDirector::sharedDirector();
    expectLifecycle({"A.cleanup", "B.exit", "B.cleanup", "A-node.destroyed", "B-node.destroyed", "A.destroyed",
                     "B.destroyed"});
}

TEST_F(TransitionFadeTest, AScenePassedOverBeforeItWasShownLetsGo)
{
    // Replaced within one frame, plainly or behind a fade, or left waiting when the director ends.
    enum class Way { kReplaced, kFadeReplaced, kEnded };
    for (Way way : {Way::kReplaced, Way::kFadeReplaced, Way::kEnded}) {
        SCOPED_TRACE(static_cast<int>(way));
        log.clear();
        RecScene* a = busyScene("A");
        director->runWithScene(a);
        a->release();
        tick();
        RecScene* b = busyScene("B");
        director->replaceScene(way == Way::kFadeReplaced ? static_cast<CCScene*>(CCTransitionFade::create(0.5f, b)) : b);
        b->release();
        if (way != Way::kEnded) {
            RecScene* c = busyScene("C");
            director->replaceScene(c);
            c->release();
            tick();
            // The scene shown all along steps down for the last one only.
            EXPECT_EQ(director->getRunningScene(), c);
            expectLifecycle({"B.cleanup", "B-node.destroyed", "B.destroyed", "A.exit", "A.cleanup", "A.destroyed"});
        }
        director->end();
        tick();
        director = CCDirector::sharedDirector();
        expectLifecycle({"B-node.destroyed", "B.destroyed", "A-node.destroyed", "A.destroyed"});
    }
}

TEST_F(TransitionFadeTest, CreationFailsWithoutAnIncomingScene)
{
    EXPECT_EQ(CCTransitionFade::create(0.5f, nullptr), nullptr);
    EXPECT_EQ(CCTransitionFade::create(0.5f, nullptr, ccColor3B{255, 255, 255}), nullptr);
}

}  // namespace
