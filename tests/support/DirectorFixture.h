#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/CCDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "platform/linux/CCClock.h"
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

// Runs the director on a clock that moves only when the test says so.
class DirectorTest : public testing::Test
{
protected:
    void SetUp() override { CCClock::setShared(&m_clock); }
    void TearDown() override { CCClock::setShared(nullptr); }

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

    CCManualClock m_clock;
};
