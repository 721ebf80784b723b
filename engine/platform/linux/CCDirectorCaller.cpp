#include "platform/linux/CCDirectorCaller.h"

#include "core/CCDirector.h"
#include "platform/linux/CCFramePacer.h"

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
}

void CCDirectorCaller::runMainLoop(const std::function<void()>& pumpEvents)
{
    while (s_sharedDirectorCaller) {
        CCDirectorCaller* caller = s_sharedDirectorCaller;
        caller->m_pFramePacer->waitForNextTick(caller->m_bCalledOnLastRefresh);
        if (pumpEvents) pumpEvents();
        // Input may have ended the director, and with it the caller.
        if (s_sharedDirectorCaller) s_sharedDirectorCaller->displayTick();
    }
}

CCDirectorCaller::CCDirectorCaller() : m_pFramePacer(std::make_unique<CCFramePacer>()) {}

CCDirectorCaller::~CCDirectorCaller() = default;

void CCDirectorCaller::startMainLoop()
{
    m_refreshes = 0;
    m_pFramePacer->reset();
}

void CCDirectorCaller::setAnimationInterval(double seconds)
{
    m_interval = static_cast<int>(seconds * CCFramePacer::kTicksPerSecond);
    startMainLoop();
}

void CCDirectorCaller::doCaller()
{
    CCDirector::sharedDirector()->mainLoop();
}

void CCDirectorCaller::displayTick()
{
    const int interval = m_interval < 1 ? 1 : m_interval;
    m_bCalledOnLastRefresh = ++m_refreshes % interval == 0;
    if (m_bCalledOnLastRefresh) {
        m_refreshes = 0;
        // May end the director and destroy this caller: nothing may follow.
        doCaller();
    }
}
