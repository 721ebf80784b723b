#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CCDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "core/CCPoolManager.h"
#include "platform/linux/CCClock.h"
#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/CCRunLoop.h"
#include "support/Recording.h"

// A view with a design size and no surface; it logs its swaps, its end and its deletion.
class LoggingView : public CCEGLViewProtocol
{
public:
    LoggingView(EventLog& log, float width, float height, std::string name = "view")
        : m_log(log), m_name(std::move(name))
    {
        setFrameSize(width, height);
    }
    ~LoggingView() override { m_log.push_back(m_name + ".deleted"); }

    void end() override { m_log.push_back(m_name + ".end"); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { m_log.push_back(m_name + ".swap"); }
    void setIMEKeyboardState(bool) override {}

    EGLTouchDelegate* touchDelegate() const { return m_pDelegate; }

private:
    EventLog& m_log;
    std::string m_name;
};

// A view with a design size and no surface that does nothing else.
class SizedView : public CCEGLViewProtocol
{
public:
    SizedView(float width, float height) { setFrameSize(width, height); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// Ends the shared director at once: its scenes exit, caches are purged, its view is ended (not
// deleted) and the next sharedDirector() is a fresh one. What the scenes record must still exist.
// The display link goes too, as when the real view ends, so no timer stays on the run loop.
inline void endSharedDirector()
{
    CCDirector* director = CCDirector::sharedDirector();
    director->end();
    director->mainLoop();
    CCDirectorCaller::destroy();
}

// Runs the director on a clock that moves only when the test says so. The log and the views live
// as long as the fixture, so the director can be ended after the test, which leaves a fresh one.
class DirectorTest : public testing::Test
{
protected:
    // The run loop's pacer keeps its schedule across clocks: it starts afresh on this one and
    // forgets it after.
    void SetUp() override
    {
        CCClock::setShared(&m_clock);
        CCRunLoop::sharedRunLoop()->getPacer().reset();
    }
    void TearDown() override
    {
        endSharedDirector();
        CCPoolManager::sharedPoolManager()->pop();
        m_views.clear();
        CCRunLoop::sharedRunLoop()->getPacer().reset();
        CCClock::setShared(nullptr);
    }

    // A view owned by the fixture, logging to its log.
    LoggingView* makeView(float width, float height, std::string name = "view")
    {
        m_views.push_back(std::make_unique<LoggingView>(log, width, height, std::move(name)));
        return m_views.back().get();
    }

    void advance(double seconds)
    {
        m_clock.advance(static_cast<int64_t>(seconds * 1e6 + (seconds < 0 ? -0.5 : 0.5)));
    }

    // One main-loop call after the given time.
    void tick(double seconds = 1.0 / 60)
    {
        advance(seconds);
        CCDirector::sharedDirector()->mainLoop();
    }

    EventLog log;
    CCManualClock m_clock;
    std::vector<std::unique_ptr<LoggingView>> m_views;
};
