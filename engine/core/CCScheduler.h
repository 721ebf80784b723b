#pragma once

#include <climits>

#include "core/CCObject.h"
#include "core/CCTimer.h"

// Priority of the action manager's per-frame update: it runs before every other one.
constexpr int kCCPrioritySystem = INT_MIN;

struct tListEntry;
struct tHashUpdateEntry;
struct tHashTimerEntry;

// Runs, once per frame, the per-frame updates of its targets (by priority) and then their timers.
// Callbacks it runs may schedule and unschedule anything, themselves and their own target included.
class CCScheduler : public CCObject
{
public:
    CCScheduler() = default;
    ~CCScheduler() override;

    // Calls selector on target every interval seconds, repeat + 1 times (kCCRepeatForever: until
    // unscheduled), the first time after delay. Scheduling a method again only changes its interval.
    void scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval, unsigned int repeat,
                          float delay, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, CCObject* target);

    // Calls target->update(dt) every frame; lower priorities run first, equal ones in scheduling order.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const CCObject* target);

    // Removes every timer and the per-frame update of target.
    void unscheduleAllForTarget(CCObject* target);
    // Removes every timer, and the per-frame updates whose priority is at least minPriority.
    void unscheduleAllWithMinPriority(int minPriority);
    void unscheduleAll();

    // A paused target keeps its timers and update but is skipped; its timers do not advance.
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

    // The frame step.
    void update(float dt) override;

private:
    friend class CCTimer;

    void priorityIn(tListEntry** list, CCObject* target, int priority, bool paused);
    void appendIn(tListEntry** list, CCObject* target, bool paused);
    void removeUpdateFromHash(tListEntry* entry);
    void removeHashElement(tHashTimerEntry* element);
    void removeHashElementWhenIdle(tHashTimerEntry* element);
    void addUpdateHashEntry(tListEntry** list, tListEntry* listEntry, CCObject* target);
    void removeTimerAtIndex(tHashTimerEntry* element, unsigned int index);
    // Called by a timer that has fired as often as it was asked to.
    void removeExpiredTimer(CCTimer* timer);
    void unscheduleListEntries(tListEntry* list, int minPriority);
    void removeMarkedEntries(tListEntry* list);
    void setTargetPaused(CCObject* target, bool paused);

    float m_fTimeScale = 1.0f;
    tListEntry* m_pUpdatesNegList = nullptr;
    tListEntry* m_pUpdates0List = nullptr;
    tListEntry* m_pUpdatesPosList = nullptr;
    tHashUpdateEntry* m_pHashForUpdates = nullptr;
    tHashTimerEntry* m_pHashForTimers = nullptr;
    tHashTimerEntry* m_pCurrentTarget = nullptr;
    bool m_bCurrentTargetSalvaged = false;
    // Set while update runs: per-frame entries are then only marked for deletion.
    bool m_bUpdateHashLocked = false;
};
