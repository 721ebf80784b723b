/*
 * Compares the count of open sound outputs before and after a test, so devices open beforehand are
 * not blamed on it.
 */
#include "support/SoundDeviceWatch.h"

#include "core/audio/SimpleAudioEngine.h"
#include "platform/linux/LinuxAudioDevice.h"

void SoundDeviceWatch::OnTestStart(const testing::TestInfo&)
{
    m_openAtStart = LinuxAudioDevice::openOutputCount();
}

void SoundDeviceWatch::OnTestEnd(const testing::TestInfo&)
{
    const int open = LinuxAudioDevice::openOutputCount();
    if (open <= m_openAtStart) return;
    ADD_FAILURE() << "the test left " << open - m_openAtStart
                  << " sound output device(s) open: end the sound engine it woke (SimpleAudioEngine::end())";
    // A second failure tells a device that outlives the engine from one that ending the engine
    // closes.
    const int left = endSoundEngine();
    if (left > m_openAtStart)
        ADD_FAILURE() << left - m_openAtStart << " sound output device(s) still open with the sound engine ended";
}

int SoundDeviceWatch::endSoundEngine()
{
    // The count comes last, so it covers both steps.
    SimpleAudioEngine::end();
    LinuxAudioDevice::resetProbeForTesting();
    return LinuxAudioDevice::openOutputCount();
}
