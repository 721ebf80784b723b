/*
 * Keeps two tables keyed by target address: one leads to a target's entry in one of three priority
 * lists, the other to its array of timers. Each table entry retains its target, so a target stays
 * alive while anything is scheduled for it. The frame step walks the negative, zero and positive
 * lists, then the timers. Callbacks may change all of this during the walk, so per-frame entries
 * are only marked until the step ends, and the timer entry being run is removed only after its
 * timers are done.
 */
#include "core/CCScheduler.h"

#include <uthash.h>
#include <utlist.h>

#include "core/ccSteppedArray.h"

// Per-frame update of one target in one of the three priority lists.
struct tListEntry
{
    // In a utlist list the head's prev points to the tail, so appending needs no walk; the tail's
    // next is null.
    tListEntry* prev;
    tListEntry* next;
    // Retained by the hash entry, not here.
    CCObject* target;
    int priority;
    bool paused;
    // Set when the update is unscheduled during a frame step: the entry stays linked but is
    // skipped, then freed at the end of the step.
    bool markedForDeletion;
};

// Finds a target's list entry without walking the lists, and is removed together with it.
struct tHashUpdateEntry
{
    // The address of the scheduler's head pointer, not the head itself, because deleting the first
    // entry must change that pointer.
    tListEntry** list;
    tListEntry* entry;
    // Retained.
    CCObject* target;
    UT_hash_handle hh;
};

// The timers of one target.
struct tHashTimerEntry
{
    ccSteppedArray timers;
    // Retained.
    CCObject* target;
    bool paused;
    UT_hash_handle hh;
};

namespace {
constexpr unsigned int kTimerCapacity = 10;

tHashTimerEntry* nextOf(tHashTimerEntry* element)
{
    return static_cast<tHashTimerEntry*>(element->hh.next);
}

CCTimer* timerAt(const tHashTimerEntry* element, unsigned int index)
{
    return static_cast<CCTimer*>(element->timers.items->arr[index]);
}
}  // namespace

CCScheduler::~CCScheduler()
{
    unscheduleAll();
}

void CCScheduler::scheduleSelector(SEL_SCHEDULE selector, CCObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused)
{
    if (!selector || !target) return;

    tHashTimerEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (!element) {
        element = new tHashTimerEntry{};
        element->target = target;
        // Counts only for a new entry: a target that already has one keeps its paused state,
        // whatever this call passes.
        element->paused = paused;
        target->retain();
        HASH_ADD_PTR(m_pHashForTimers, target, element);
    }

    if (!element->timers.items) {
        element->timers.items = ccArrayNew(kTimerCapacity);
    } else {
        for (unsigned int i = 0; i < element->timers.items->num; ++i) {
            CCTimer* timer = timerAt(element, i);
            if (timer->getSelector() == selector) {
                timer->setInterval(interval);
                return;
            }
        }
        // Makes room before the append below; a freshly made array already has its starting
        // capacity.
        ccArrayEnsureExtraCapacity(element->timers.items, 1);
    }

    CCTimer* timer = new CCTimer();
    timer->initWithTarget(target, selector, interval, repeat, delay);
    timer->m_pScheduler = this;
    ccArrayAppendObject(element->timers.items, timer);
    // Drops the creation reference, which leaves the array as the timer's holder.
    timer->release();
}

void CCScheduler::unscheduleSelector(SEL_SCHEDULE selector, CCObject* target)
{
    if (!selector || !target) return;

    tHashTimerEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (!element) return;
    for (unsigned int i = 0; i < element->timers.items->num; ++i) {
        if (timerAt(element, i)->getSelector() == selector) {
            removeTimerAtIndex(element, i);
            return;
        }
    }
}

void CCScheduler::removeExpiredTimer(CCTimer* timer)
{
    // Removes this very timer: its callback may have replaced it by a new one with the same selector.
    CCObject* target = timer->m_pTarget;
    tHashTimerEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (!element) return;
    const unsigned int index = ccArrayGetIndexOfObject(element->timers.items, timer);
    // The index is invalid when the callback has already unscheduled this timer, and then nothing
    // is left to do.
    if (index != CC_INVALID_INDEX) removeTimerAtIndex(element, index);
}

void CCScheduler::removeTimerAtIndex(tHashTimerEntry* element, unsigned int index)
{
    ccSteppedArrayRemoveObjectAtIndex(&element->timers, index);
    if (element->timers.items->num == 0) removeHashElementWhenIdle(element);
}

void CCScheduler::removeHashElementWhenIdle(tHashTimerEntry* element)
{
    // The entry being run is removed by the frame step once its timers are done.
    if (m_pCurrentTarget == element) {
        m_bCurrentTargetSalvaged = true;
    } else {
        removeHashElement(element);
    }
}

void CCScheduler::removeHashElement(tHashTimerEntry* element)
{
    // Copied out because the entry is deleted before the release. The release comes last since it
    // may destroy the target, whose destructor then finds the entry already gone from the table.
    CCObject* target = element->target;
    ccArrayFree(element->timers.items);
    HASH_DEL(m_pHashForTimers, element);
    delete element;
    target->release();
}

// For a target already in the table, priority and paused are ignored: scheduled at 0 and then
// again at 5, it stays in the zero list.
void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused)
{
    if (!target) return;

    tHashUpdateEntry* hashElement = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, hashElement);
    if (hashElement) {
        // Scheduled again before a deferred removal took effect: keep it as it was.
        hashElement->entry->markedForDeletion = false;
        return;
    }

    if (priority == 0) {
        appendIn(&m_pUpdates0List, target, paused);
    } else if (priority < 0) {
        priorityIn(&m_pUpdatesNegList, target, priority, paused);
    } else {
        priorityIn(&m_pUpdatesPosList, target, priority, paused);
    }
}

void CCScheduler::priorityIn(tListEntry** list, CCObject* target, int priority, bool paused)
{
    tListEntry* listElement = new tListEntry{};
    listElement->target = target;
    listElement->priority = priority;
    listElement->paused = paused;

    // Before the first strictly greater priority, so equal priorities keep their scheduling order.
    tListEntry* successor = *list;
    while (successor && successor->priority <= priority) successor = successor->next;
    // With priorities 1, 3, 7 in the list, a new 3 passes the old 3 and goes before 7, while a new
    // 9 finds no successor and is appended.
    if (successor) {
        DL_PREPEND_ELEM(*list, successor, listElement);
    } else {
        DL_APPEND(*list, listElement);
    }
    addUpdateHashEntry(list, listElement, target);
}

// The entry's priority stays 0 from its value initialisation, so the list needs no sorting and
// runs in scheduling order.
void CCScheduler::appendIn(tListEntry** list, CCObject* target, bool paused)
{
    tListEntry* listElement = new tListEntry{};
    listElement->target = target;
    listElement->paused = paused;
    DL_APPEND(*list, listElement);
    addUpdateHashEntry(list, listElement, target);
}

void CCScheduler::addUpdateHashEntry(tListEntry** list, tListEntry* listElement, CCObject* target)
{
    tHashUpdateEntry* hashElement = new tHashUpdateEntry{};
    hashElement->list = list;
    hashElement->entry = listElement;
    hashElement->target = target;
    target->retain();
    HASH_ADD_PTR(m_pHashForUpdates, target, hashElement);
}

// Unlinks and frees at once, whether or not the lock is set, so it must not run while a walk may
// still step onto the entry.
void CCScheduler::removeUpdateFromHash(tListEntry* entry)
{
    tHashUpdateEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &entry->target, element);
    if (!element) return;

    DL_DELETE(*element->list, element->entry);
    delete element->entry;
    CCObject* target = element->target;
    HASH_DEL(m_pHashForUpdates, element);
    delete element;
    target->release();
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target)
{
    if (!target) return;

    tHashUpdateEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, element);
    if (!element) return;
    // The frame step has saved a pointer to the next entry before each callback; freeing an entry
    // now could leave that pointer dangling.
    if (m_bUpdateHashLocked) {
        element->entry->markedForDeletion = true;
    } else {
        removeUpdateFromHash(element->entry);
    }
}

void CCScheduler::unscheduleAllForTarget(CCObject* target)
{
    if (!target) return;

    tHashTimerEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (element) {
        ccSteppedArrayRemoveAllObjects(&element->timers);
        removeHashElementWhenIdle(element);
    }

    // The timer entry may have held the last reference to target. The call uses only its address
    // as a key, and finds nothing in that case, since an update entry would have kept the target
    // alive.
    unscheduleUpdateForTarget(target);
}

void CCScheduler::unscheduleListEntries(tListEntry* list, int minPriority)
{
    tListEntry* entry = nullptr;
    tListEntry* next = nullptr;
    DL_FOREACH_SAFE(list, entry, next)
    {
        if (entry->priority >= minPriority) unscheduleUpdateForTarget(entry->target);
    }
}

void CCScheduler::unscheduleAllWithMinPriority(int minPriority)
{
    for (tHashTimerEntry* element = m_pHashForTimers; element;) {
        // Read first, because unscheduling may free the current entry.
        tHashTimerEntry* next = nextOf(element);
        unscheduleAllForTarget(element->target);
        element = next;
    }

    // A minPriority of 5 walks only the positive list, 0 adds the zero list, and -3 also adds the
    // negative list, where entries from -3 up match.
    if (minPriority < 0) unscheduleListEntries(m_pUpdatesNegList, minPriority);
    // Priorities are not meaningful in the zero list, so every entry goes.
    if (minPriority <= 0) unscheduleListEntries(m_pUpdates0List, INT_MIN);
    unscheduleListEntries(m_pUpdatesPosList, minPriority);
}

void CCScheduler::unscheduleAll()
{
    // INT_MIN is the lowest priority there is and equals kCCPrioritySystem, so system updates go
    // too.
    unscheduleAllWithMinPriority(INT_MIN);
}

void CCScheduler::pauseTarget(CCObject* target)
{
    setTargetPaused(target, true);
}

void CCScheduler::resumeTarget(CCObject* target)
{
    setTargetPaused(target, false);
}

// Sets the flag on whichever entries the target has. A target paused by one of its own timers
// still gets its remaining timers this frame, as update tests the flag once before running them.
void CCScheduler::setTargetPaused(CCObject* target, bool paused)
{
    if (!target) return;

    tHashTimerEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (element) element->paused = paused;

    tHashUpdateEntry* update = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, update);
    if (update) update->entry->paused = paused;
}

void CCScheduler::removeMarkedEntries(tListEntry* list)
{
    tListEntry* entry = nullptr;
    tListEntry* next = nullptr;
    DL_FOREACH_SAFE(list, entry, next)
    {
        if (entry->markedForDeletion) removeUpdateFromHash(entry);
    }
}

void CCScheduler::update(float dt)
{
    m_bUpdateHashLocked = true;
    if (m_fTimeScale != 1.0f) dt *= m_fTimeScale;

    // Each list's head is read when its walk begins: a callback may have filled an empty list.
    for (tListEntry** list : {&m_pUpdatesNegList, &m_pUpdates0List, &m_pUpdatesPosList}) {
        for (tListEntry* entry = *list; entry;) {
            // Read before the callback, so an entry that the last one in a list appends to that
            // list first runs in the next frame.
            tListEntry* next = entry->next;
            if (!entry->paused && !entry->markedForDeletion) entry->target->update(dt);
            entry = next;
        }
    }

    for (tHashTimerEntry* element = m_pHashForTimers; element;) {
        m_pCurrentTarget = element;
        m_bCurrentTargetSalvaged = false;

        if (!element->paused) {
            ccSteppedArrayRun(&element->timers, [dt](CCObject* timer) { timer->update(dt); });
        }

        // Read only after the timers have run, since their callbacks may have added or removed the
        // entry that follows.
        tHashTimerEntry* next = nextOf(element);
        // The count is tested as well as the flag: a callback may have removed the last timer and
        // then scheduled a new one, and the entry must then stay.
        if (m_bCurrentTargetSalvaged && element->timers.items->num == 0) removeHashElement(element);
        element = next;
    }

    // The lock is still on: if a release here destroys a target whose destructor unschedules other
    // updates, those are only marked, and the walk's saved next pointer stays valid.
    removeMarkedEntries(m_pUpdatesNegList);
    removeMarkedEntries(m_pUpdates0List);
    removeMarkedEntries(m_pUpdatesPosList);

    m_bUpdateHashLocked = false;
    m_pCurrentTarget = nullptr;
}
