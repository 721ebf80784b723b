#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/StringResCache.h"
#include "engine.h"
#include "framework/BrennmarMI.h"
#include "framework/FrameworkHooks.h"
#include "framework/MI.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "framework/ui/MILoadingLayer.h"
#include "framework/ui/MIPopupLayer.h"
#include "game/framework/FrameworkTestSupport.h"
#include "platform/linux/CCClock.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"
#include "scene/transitions/CCTransitionScene.h"
#include "support/GLTestContext.h"
#include "support/SoundDeviceWatch.h"

using StageLog = std::vector<std::string>;

// A view with a size and no surface; the director ends it when it is purged.
class StageView : public CCEGLViewProtocol
{
public:
    StageView(float width, float height) { setFrameSize(width, height); }
    void end() override { delete this; }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// Logs what reaches its handlers, then lets its children see it too.
class TestMainLayer : public MIMainLayer
{
public:
    explicit TestMainLayer(StageLog& log) : m_log(log) {}

    static TestMainLayer* create(StageLog& log)
    {
        auto* layer = new TestMainLayer(log);
        layer->init();
        layer->autorelease();
        return layer;
    }

    bool handleNetworkResult(MIProtocol* protocol) override
    {
        m_log.push_back("reply " + std::to_string(protocol->getCode()) + (protocol->getResult() == 0 ? "" : " failed"));
        return MIMainLayer::handleNetworkResult(protocol);
    }
    bool handleNotify(MIProtocol* push) override
    {
        m_log.push_back("push " + std::to_string(push->getCode()));
        return MIMainLayer::handleNotify(push);
    }
    bool handleSocketEvent(int type, CCObject* object) override
    {
        std::string line = "event " + std::to_string(type);
        if (auto* protocol = dynamic_cast<MIProtocol*>(object)) {
            line += ' ';
            line += std::to_string(protocol->getCode());
            if (protocol->isTimedOut()) line += " timed out";
        }
        m_log.push_back(line);
        return MIMainLayer::handleSocketEvent(type, object);
    }
    bool handleDownloadProgress(int bytes) override
    {
        m_log.push_back("progress " + std::to_string(bytes));
        return MIMainLayer::handleDownloadProgress(bytes);
    }

private:
    StageLog& m_log;
};

// The game's facade installed, a director on a manual clock and a test main layer on stage.
class StageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Colour layers compile shaders; the stage draws into a context of its own size.
        gl = std::make_unique<GLTestContext>(stageWidth(), stageHeight());
        ASSERT_TRUE(gl->isReady()) << "no OpenGL ES context";
        CCClock::setShared(&m_clock);
        ASSERT_EQ(MISocket::liveThreadCount(), 0);
        ASSERT_EQ(MIPopupLayer::getZOrderCounter(), 0);
        // The game's strings and push decoder, as the launch installs them.
        FrameworkHooks::setText(getString);
        FrameworkHooks::setNotifyDecoder(
            []() -> MINotifyProtocolHeaderDecoder* { return new BrennmarNotifyProtocolHeaderDecoder(); });
        MI::setSharedMI(new BrennmarMI());
        // A screen change goes through a loading layer, as at launch: the framework's own here, the
        // game's in the screens' fixtures.
        BrennmarMI::setLoadingLayerFactory([]() -> MILoadingLayer* { return new MILoadingLayer(); });
        director = CCDirector::sharedDirector();
        director->setOpenGLView(new StageView(static_cast<float>(stageWidth()), static_cast<float>(stageHeight())));
        mainLayer = TestMainLayer::create(log);
        director->runWithScene(MIMainLayer::createSceneWithLayer(mainLayer));
        tick();
        // The pump's timer starts counting on the frame after it was scheduled.
        tick();
        ASSERT_EQ(MIMainLayer::getCurrentMainLayer(), mainLayer);
    }

    void TearDown() override
    {
        if (director != nullptr) {
            director->end();
            director->mainLoop();
        }
        CCPoolManager::sharedPoolManager()->pop();
        EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), nullptr);
        EXPECT_EQ(MIPopupLayer::getZOrderCounter(), 0);
        if (MI::sharedMI() != nullptr) MI::purgeSharedMI();
        BrennmarMI::setLoadingLayerFactory(nullptr);
        FrameworkHooks::reset();
        EXPECT_EQ(MISocket::liveThreadCount(), 0);
        // Screens wake the sound engine (music, preloaded effects), whose output device and
        // mixing thread would outlive the test.
        SoundDeviceWatch::endSoundEngine();
        CCClock::setShared(nullptr);
        gl.reset();
    }

    void advance(double seconds) { m_clock.advance(static_cast<int64_t>(seconds * 1e6 + 0.5)); }

    // One main-loop call after the given time. Its picture reaches the window when something
    // reads the window's pixels.
    void tick(double seconds = 1.0 / 60)
    {
        advance(seconds);
        gl->beginUnseenFrame();
        director->mainLoop();
        gl->endUnseenFrame();
        afterFrame(seconds);
    }

    // Frames of the given length until a scene change has ended: the new screen has finished
    // entering, through the loading screen when it had pictures to load. A replace takes effect
    // on the next frame, so at least one frame is drawn. The current main layer; a failure when a
    // minute of frames was not enough.
    MIMainLayer* untilScreenEntered(double seconds = 1.0 / 60)
    {
        const int limit = static_cast<int>(60 / seconds) + 1;
        tick(seconds);
        for (int frame = 0; frame < limit && sceneChanging(); ++frame) tick(seconds);
        EXPECT_FALSE(sceneChanging()) << "no screen entered within a minute";
        return MIMainLayer::getCurrentMainLayer();
    }

    // A fade between scenes running, or the loading screen on stage.
    bool sceneChanging()
    {
        CCScene* running = director->getRunningScene();
        if (running == nullptr) return false;
        if (dynamic_cast<CCTransitionScene*>(running) != nullptr) return true;
        CCArray* children = running->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (dynamic_cast<MILoadingLayer*>(children->objectAtIndex(i)) != nullptr) return true;
        }
        return false;
    }

    // Called after every drawn frame, with the time it moved the clock on.
    virtual void afterFrame(double /*seconds*/) {}

    // Touches at view points (y down), through the view and the real touch dispatcher.
    void tap(float x, float y)
    {
        press(x, y);
        release(x, y);
    }

    // One finger's touch in steps, at view points (y down).
    void press(float x, float y) { touchAt(&CCEGLViewProtocol::handleTouchesBegin, x, y); }
    void moveTo(float x, float y) { touchAt(&CCEGLViewProtocol::handleTouchesMove, x, y); }
    void release(float x, float y) { touchAt(&CCEGLViewProtocol::handleTouchesEnd, x, y); }
    void cancel(float x, float y) { touchAt(&CCEGLViewProtocol::handleTouchesCancel, x, y); }

    // One frame a little over the pump period.
    void pumpOnce() { tick(MIMainLayer::kPumpInterval + 0.01); }

    template <typename Handler>
    void touchAt(Handler handler, float x, float y)
    {
        const int64_t ids[] = {1};
        const float xs[] = {x};
        const float ys[] = {y};
        (director->getOpenGLView()->*handler)(1, ids, xs, ys);
    }

    // The widget tests' small stage; screen fixtures choose the window's own size.
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;
    virtual int stageWidth() const { return kWidth; }
    virtual int stageHeight() const { return kHeight; }

    std::unique_ptr<GLTestContext> gl;
    CCManualClock m_clock;
    GameFolders folders;
    StageLog log;
    CCDirector* director = nullptr;
    TestMainLayer* mainLayer = nullptr;
};
