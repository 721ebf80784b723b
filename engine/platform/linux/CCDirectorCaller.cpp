/*
 * Owns the display timer that drives the director. Starting the loop or changing the interval
 * replaces the timer, and each firing goes through doCaller to the director's mainLoop.
 */
#include "platform/linux/CCDirectorCaller.h"

#include "core/CCDirector.h"
#include "platform/linux/CCDisplayTimer.h"
#include "platform/linux/CCFramePacer.h"
#include "platform/linux/CCRunLoop.h"

namespace {

CCDirectorCaller* s_sharedDirectorCaller = nullptr;

}  // namespace

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller()
{
    if (!s_sharedDirectorCaller) s_sharedDirectorCaller = new CCDirectorCaller();
    return s_sharedDirectorCaller;
}

void CCDirectorCaller::destroy()
{
    delete s_sharedDirectorCaller;
    s_sharedDirectorCaller = nullptr;
    // Nothing draws any more: the main loop ends at this refresh.
    CCRunLoop::sharedRunLoop()->stop();
}

CCDirectorCaller::~CCDirectorCaller()
{
    if (m_displayLink) m_displayLink->invalidate();
}

void CCDirectorCaller::startMainLoop()
{
    // The old timer must leave the run loop first, or both would call the director.
    if (m_displayLink) m_displayLink->invalidate();
    m_displayLink = CCDisplayTimer::create([this] { doCaller(); });
    m_displayLink->setFrameInterval(m_interval);
    m_displayLink->addToRunLoop(CCRunLoop::sharedRunLoop());
}

void CCDirectorCaller::setAnimationInterval(double seconds)
{
    // 0.04 seconds gives 2.4, so 2 refreshes; 0.01 gives 0, which the display timer raises to 1.
    m_interval = static_cast<int>(seconds * CCFramePacer::kTicksPerSecond);
    startMainLoop();
}

void CCDirectorCaller::doCaller()
{
    CCDirector::sharedDirector()->mainLoop();
}
