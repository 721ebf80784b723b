#pragma once

#include <memory>

class CCDisplayTimer;

// Drives the main loop: a display timer on the main run loop calls the director's main loop
// once every interval screen refreshes (interval n gives 60 / n frames a second).
class CCDirectorCaller
{
public:
    // Created on first use.
    static CCDirectorCaller* sharedDirectorCaller();
    // Destroys and forgets the shared caller: its display timer stops, and so does the run loop.
    static void destroy();

    CCDirectorCaller() = default;
    ~CCDirectorCaller();
    CCDirectorCaller(const CCDirectorCaller&) = delete;
    CCDirectorCaller& operator=(const CCDirectorCaller&) = delete;

    // Replaces the display timer with one that fires every interval refreshes.
    void startMainLoop();
    // Interval = the whole part of seconds x 60; then restarts the display timer.
    void setAnimationInterval(double seconds);
    // The display timer's action: one main-loop call of the shared director.
    void doCaller();

    int getInterval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }

private:
    std::shared_ptr<CCDisplayTimer> m_displayLink;
    int m_interval = 1;
};
