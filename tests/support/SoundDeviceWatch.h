#pragma once

#include <gtest/gtest.h>

// Fails the test after which more sound output devices are open than before it: one left
// open keeps the sound library's mixing thread running into every later test and to the end of
// the process, where the leak checker has to stop it and the library reports it unclosed. The
// watch then takes the sound engine down, so that the tests after it start without one.
class SoundDeviceWatch : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestEnd(const testing::TestInfo& test) override;

    // Takes down the sound engine and the output probe's unclaimed device; the count left open.
    static int endSoundEngine();

private:
    int m_openAtStart = 0;
};
