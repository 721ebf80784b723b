/*
 * Runs the director from display ticks. Stopping merely sets a flag that the main loop tests, and
 * a pending end is served before that test, so a stopped director can still be purged.
 */
#include "core/CCDisplayLinkDirector.h"

#include "core/CCPoolManager.h"
#include "platform/linux/CCDirectorCaller.h"

void CCDisplayLinkDirector::setAnimationInterval(double interval)
{
    m_dAnimationInterval = interval;
    if (!m_bInvalid) {
        // The restart hands the caller the new interval; a stopped director only stores it.
        stopAnimation();
        startAnimation();
    }
}

void CCDisplayLinkDirector::stopAnimation()
{
    m_bInvalid = true;
}

void CCDisplayLinkDirector::startAnimation()
{
    CCTime::getTimeOfDay(&m_sLastUpdate, nullptr);
    m_bInvalid = false;
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(m_dAnimationInterval);
}

void CCDisplayLinkDirector::mainLoop()
{
    if (m_bPurgeDirectorInNextLoop) {
        m_bPurgeDirectorInNextLoop = false;
        // Destroys this director: nothing may follow.
        purgeDirector();
    } else if (!m_bInvalid) {
        drawScene();
        // The only regular drain of the autorelease pool.
        CCPoolManager::sharedPoolManager()->pop();
    }
}
