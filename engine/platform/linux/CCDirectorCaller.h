#pragma once

#include <functional>
#include <memory>

class CCFramePacer;

// The display link of the main loop: on a 60 Hz display it calls the director's main loop once
// every interval refreshes (interval n gives 60 / n frames a second).
class CCDirectorCaller
{
public:
    // Created on first use.
    static CCDirectorCaller* sharedDirectorCaller();
    // Destroys and forgets the shared caller: the display link stops.
    static void destroy();

    // Paces refreshes to the screen and ticks the shared caller until it is destroyed, which
    // happens when the director ends. Input is pumped between refreshes.
    static void runMainLoop(const std::function<void()>& pumpEvents);

    CCDirectorCaller();
    ~CCDirectorCaller();
    CCDirectorCaller(const CCDirectorCaller&) = delete;
    CCDirectorCaller& operator=(const CCDirectorCaller&) = delete;

    // Replaces the display link with one that fires every interval refreshes.
    void startMainLoop();
    // Interval = the whole part of seconds x 60; then restarts the display link.
    void setAnimationInterval(double seconds);
    // The display link's action: one main-loop call of the shared director.
    void doCaller();

    // One display refresh. Every interval-th refresh since the display link was built calls
    // doCaller; an interval below 1 counts as 1. Tests step frames through it.
    void displayTick();

    int getInterval() const { return m_interval; }
    void setInterval(int interval) { m_interval = interval; }
    // Waits for refreshes in runMainLoop; whoever opens the window tells it about vsync.
    CCFramePacer& getFramePacer() { return *m_pFramePacer; }

private:
    int m_interval = 1;
    // Refreshes since the display link was built.
    int m_refreshes = 0;
    // Whether the last refresh ran the main loop (and so presented a frame).
    bool m_bCalledOnLastRefresh = false;
    std::unique_ptr<CCFramePacer> m_pFramePacer;
};
