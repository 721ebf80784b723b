/*
 * Drives CCScheduler by hand with fixed time steps and checks which callbacks run, in what order,
 * on which frame and with what elapsed time. Probes write each callback to a log shared through
 * the fixture and may then run a hook that changes the schedule in the middle of a pass. Retain
 * counts show whether the scheduler still has something scheduled for a target. A timer's first
 * tick only starts it, so an interval of 0 first fires on frame 2, and the expected logs depend on
 * that.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine.h"

namespace {

// One logged callback: "name.method", the elapsed time it was given, and the frame number at that
// moment.
struct Call
{
    std::string what;
    float dt;
    int frame;
};

// A target whose callbacks log themselves and then run an optional hook, so a test can make a
// callback schedule or unschedule things while the scheduler is running it.
class Probe : public CCObject
{
public:
    // The log and frame counter are held by reference, so the fixture must outlive its probes.
    Probe(std::string name, std::vector<Call>& log, const int& frame)
        : m_name(std::move(name)), m_log(log), m_frame(frame)
    {
    }

    void tick(float dt) { record("tick", dt, onTick); }
    void tock(float dt) { record("tock", dt, onTock); }
    void update(float dt) override { record("update", dt, onUpdate); }

    std::function<void()> onTick;
    std::function<void()> onTock;
    std::function<void()> onUpdate;

private:
    // The entry is written before the hook runs, so the log keeps the true order even when the
    // hook unschedules this very callback.
    void record(const char* method, float dt, const std::function<void()>& hook)
    {
        m_log.push_back({m_name + "." + method, dt, m_frame});
        if (hook) hook();
    }

    std::string m_name;
    std::vector<Call>& m_log;
    const int& m_frame;
};

class SchedulerTest : public testing::Test
{
protected:
    // The scheduler goes first and drops its references to the targets; only then are the creation
    // references of the probes given up.
    ~SchedulerTest() override
    {
        scheduler->release();
        for (Probe* probe : probes) probe->release();
    }

    // The creation reference stays in probes until the fixture is destroyed. A probe with nothing
    // scheduled therefore has a retain count of 1, which isHeld relies on.
    Probe* probe(const std::string& name)
    {
        probes.push_back(new Probe(name, log, frame));
        return probes.back();
    }

    // The counter goes up before the update, so after a reset the first pass logs as frame 1.
    void run(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            scheduler->update(dt);
        }
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Call& call : log) out.push_back(call.what);
        return out;
    }

    std::vector<int> frames() const
    {
        std::vector<int> out;
        for (const Call& call : log) out.push_back(call.frame);
        return out;
    }

    // The scheduler holds one reference to each target it has anything scheduled for.
    static bool isHeld(const CCObject* target) { return target->retainCount() > 1; }

    CCScheduler* scheduler = new CCScheduler();
    std::vector<Probe*> probes;
    std::vector<Call> log;
    int frame = 0;
};

const SEL_SCHEDULE kTick = schedule_selector(Probe::tick);
const SEL_SCHEDULE kTock = schedule_selector(Probe::tock);

// One timer setup, the number and length of the frames to run, and the frames and elapsed times at
// which it should fire.
struct TimerCase
{
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> firedOnFrames;
    std::vector<float> firedWith;
    // Whether the scheduler should still hold the target after the last frame; a timer with a
    // finite repeat count must have removed itself by then.
    bool stillScheduled;
};

TEST_F(SchedulerTest, TimersFireByIntervalRepeatAndDelay)
{
    // With interval 1 and 0.4 s frames, frame 1 starts the timer and frames 2 to 4 build up 0.4,
    // 0.8 and 1.2, so it fires on frame 4 with 1.2, and three frames later on 7. A repeat count is
    // the number of firings after the first: repeat 2 gives three.
    const TimerCase cases[] = {
        {"interval 0 fires every tick after the first",
         0,
         kCCRepeatForever,
         0,
         0.1f,
         4,
         {2, 3, 4},
         {0.1f, 0.1f, 0.1f},
         true},
        {"interval 1 under 0.4 s frames", 1.0f, kCCRepeatForever, 0, 0.4f, 7, {4, 7}, {1.2f, 1.2f}, true},
        {"repeat 2 fires three times", 0, 2, 0, 0.1f, 6, {2, 3, 4}, {0.1f, 0.1f, 0.1f}, false},
        {"once after a delay of 1", 0, 0, 1.0f, 0.4f, 6, {4}, {1.2f}, false},
        {"once without delay", 0, 0, 0, 0.25f, 4, {2}, {0.25f}, false},
        // Fires at 0.8 (delay 0.5, 0.3 carried over), then once 1.0 has built up from 0.3.
        {"forever after a delay", 1.0f, kCCRepeatForever, 0.5f, 0.4f, 8, {3, 5, 8}, {0.8f, 1.1f, 1.2f}, true},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        frame = 0;
        Probe* target = probe(c.name);
        scheduler->scheduleSelector(kTick, target, c.interval, c.repeat, c.delay, false);
        run(c.frames, c.dt);

        EXPECT_EQ(frames(), c.firedOnFrames);
        ASSERT_EQ(log.size(), c.firedWith.size());
        // Elapsed times are sums of floats, so they are compared with a tolerance.
        for (size_t i = 0; i < log.size(); ++i) EXPECT_NEAR(log[i].dt, c.firedWith[i], 1e-5f);
        EXPECT_EQ(isHeld(target), c.stillScheduled);
        // Earlier probes stay alive until the fixture ends; without this their timers would write
        // into the next case's log.
        scheduler->unscheduleAllForTarget(target);
    }
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval)
{
    Probe* target = probe("a");
    scheduler->scheduleSelector(kTick, target, 10.0f, kCCRepeatForever, 0, false);
    // Repeat 0 and a delay would make it fire once, late; only the interval is taken.
    scheduler->scheduleSelector(kTick, target, 0, 0, 5.0f, false);
    // With the interval of 10 still in force nothing would fire in 0.4 s; with 0 every tick after
    // the first does.
    run(4, 0.1f);
    EXPECT_EQ(frames(), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(isHeld(target));
}

TEST_F(SchedulerTest, PerFrameUpdatesRunByPriorityBeforeTimers)
{
    Probe* timed = probe("timed");
    scheduler->scheduleSelector(kTick, timed, 0, kCCRepeatForever, 0, false);
    // Added out of order on purpose. Equal priorities must keep the order in which they were
    // added, as z1 before z2 and p3 before p3b.
    const std::pair<const char*, int> updates[] = {{"p3", 3}, {"z1", 0},  {"n5", -5},
                                                   {"z2", 0}, {"p3b", 3}, {"min", INT_MIN}};
    for (const auto& [name, priority] : updates)
        scheduler->scheduleUpdateForTarget(probe(name), priority, false);

    run(2, 0.1f);
    const std::vector<std::string> pass = {"min.update", "n5.update",  "z1.update", "z2.update",
                                           "p3.update",  "p3b.update", "timed.tick"};
    const std::vector<std::string> all = names();
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // log.
    ASSERT_GE(all.size(), pass.size());
    // Frame 1 logs six updates and no timer, since that tick only starts it; the last seven
    // entries are therefore the whole of frame 2.
    EXPECT_EQ(std::vector<std::string>(all.end() - 7, all.end()), pass);
}

TEST_F(SchedulerTest, TimerUnschedulingItselfIsKeptAliveUntilItsUpdateReturns)
{
    Probe* target = probe("a");
    target->onTick = [&] { scheduler->unscheduleSelector(kTick, target); };
    scheduler->scheduleSelector(kTick, target, 0, kCCRepeatForever, 0, false);
    scheduler->scheduleSelector(kTock, target, 0, kCCRepeatForever, 0, false);

    // Frame 1 starts both timers, frame 2 fires tick and then tock, and frame 3 has only tock
    // left. Removing tick from inside its own callback must not make the pass skip tock.
    run(3, 0.1f);
    // The scheduler's own reference to the timer is gone inside tick; the sanitizer catches any
    // use of a freed timer afterwards.
    EXPECT_EQ(names(), (std::vector<std::string>{"a.tick", "a.tock", "a.tock"}));
    // The remaining tock timer still holds the target.
    EXPECT_TRUE(isHeld(target));

    scheduler->unscheduleSelector(kTock, target);
    EXPECT_FALSE(isHeld(target));
}

TEST_F(SchedulerTest, ExpiringTimerLeavesItsReplacementScheduled)
{
    Probe* target = probe("a");
    // A one-shot callback that puts itself back with a delay.
    target->onTick = [&] {
        // The unschedule has to come first: scheduling a selector that is already there would
        // change only its interval and drop the delay.
        scheduler->unscheduleSelector(kTick, target);
        scheduler->scheduleSelector(kTick, target, 0, 0, 0.25f, false);
    };
    scheduler->scheduleSelector(kTick, target, 0, 0, 0, false);

    // The second timer starts on frame 2 and collects 0.1, 0.2 and 0.3 on frames 3 to 5, so it
    // fires on 5, the first frame past 0.25.
    run(6, 0.1f);
    // Frame 2 fires the first timer and starts the second, which fires once 0.25 s are in.
    EXPECT_EQ(frames(), (std::vector<int>{2, 5}));
    // The firing on frame 5 scheduled a third timer. Cleaning up the expired one must not take
    // that replacement along.
    EXPECT_TRUE(isHeld(target));
}

TEST_F(SchedulerTest, CallbackUnschedulingItsWholeTarget)
{
    struct Variant
    {
        const char* name;
        bool scheduleAnother;
    };
    for (const Variant& v : {Variant{"entry removed at the end of the pass", false},
                             Variant{"entry kept for a new timer", true}}) {
        SCOPED_TRACE(v.name);
        log.clear();
        Probe* target = probe("a");
        Probe* other = probe("b");
        // The hook refers to locals of this loop round, so it must not run after the round ends;
        // the unscheduleAll at the bottom sees to that.
        target->onTick = [&, v] {
            scheduler->unscheduleAllForTarget(target);
            if (v.scheduleAnother) scheduler->scheduleSelector(kTock, target, 0, kCCRepeatForever, 0, false);
        };
        scheduler->scheduleUpdateForTarget(target, 0, false);
        scheduler->scheduleSelector(kTick, target, 0, kCCRepeatForever, 0, false);
        scheduler->scheduleSelector(kTock, target, 0, kCCRepeatForever, 0, false);
        scheduler->scheduleSelector(kTick, other, 0, kCCRepeatForever, 0, false);

        // Frame 1 runs only a's update, because the three timers are just starting. Frame 2 runs
        // the update again, then a's tick, which clears the target, and then b's tick.
        run(2, 0.1f);
        // In the pass that removes everything, a's tock does not run and b still does.
        EXPECT_EQ(names(), (std::vector<std::string>{"a.update", "a.update", "a.tick", "b.tick"}));
        EXPECT_EQ(isHeld(target), v.scheduleAnother);

        log.clear();
        run(2, 0.1f);
        if (v.scheduleAnother) {
            // The new timer's first tick only starts it.
            EXPECT_EQ(names(), (std::vector<std::string>{"b.tick", "a.tock", "b.tick"}));
        } else {
            EXPECT_EQ(names(), (std::vector<std::string>{"b.tick", "b.tick"}));
        }
        scheduler->unscheduleAll();
    }
}

TEST_F(SchedulerTest, CallbackRemovingTheNextTargetsTimers)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    // The removal hits the entry that the pass would visit next.
    a->onTick = [&] { scheduler->unscheduleAllForTarget(b); };
    for (Probe* p : {a, b, c}) scheduler->scheduleSelector(kTick, p, 0, kCCRepeatForever, 0, false);

    // On frame 2, a's tick takes b out before its turn, and the pass must still find its way to c.
    run(2, 0.1f);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.tick", "c.tick"}));
    EXPECT_FALSE(isHeld(b));
}

TEST_F(SchedulerTest, UnschedulingEverythingFromACallback)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    // Called in the middle of the timer pass, with a already served and c still to come.
    b->onTick = [&] { scheduler->unscheduleAll(); };
    scheduler->scheduleUpdateForTarget(c, 1, false);
    for (Probe* p : {a, b, c}) scheduler->scheduleSelector(kTick, p, 0, kCCRepeatForever, 0, false);

    // The updates of c run on frames 1 and 2 ahead of the timers. Then b's tick clears everything,
    // so c's tick is lost and frame 3 logs nothing.
    run(3, 0.1f);
    EXPECT_EQ(names(), (std::vector<std::string>{"c.update", "c.update", "a.tick", "b.tick"}));
    for (Probe* p : {a, b, c}) EXPECT_FALSE(isHeld(p));
}

TEST_F(SchedulerTest, UpdateUnscheduledDuringAPass)
{
    Probe* first = probe("first");
    Probe* second = probe("second");
    // The lower priority runs first, so second is unscheduled before its turn in the same pass.
    first->onUpdate = [&] { scheduler->unscheduleUpdateForTarget(second); };
    scheduler->scheduleUpdateForTarget(first, -5, false);
    scheduler->scheduleUpdateForTarget(second, 0, false);

    run(1, 0.1f);
    EXPECT_EQ(names(), (std::vector<std::string>{"first.update"}));
    // By the end of the pass the reference to the target must be gone as well.
    EXPECT_FALSE(isHeld(second));
}

TEST_F(SchedulerTest, UpdateUnscheduledAndScheduledAgainInOnePassKeepsItsPriority)
{
    Probe* first = probe("first");
    Probe* moved = probe("moved");
    Probe* middle = probe("middle");
    // The new priority 10 is expected to be ignored. Had it been taken, moved would run after
    // middle, which has 3. The hook repeats this on both frames, so the order must hold each time.
    first->onUpdate = [&] {
        scheduler->unscheduleUpdateForTarget(moved);
        scheduler->scheduleUpdateForTarget(moved, 10, false);
    };
    scheduler->scheduleUpdateForTarget(first, -5, false);
    scheduler->scheduleUpdateForTarget(moved, -1, false);
    scheduler->scheduleUpdateForTarget(middle, 3, false);

    run(2, 0.1f);
    const std::vector<std::string> pass = {"first.update", "moved.update", "middle.update"};
    std::vector<std::string> expected = pass;
    expected.insert(expected.end(), pass.begin(), pass.end());
    EXPECT_EQ(names(), expected);
    EXPECT_TRUE(isHeld(moved));
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityZero)
{
    Probe* system = probe("system");
    Probe* negativeWithTimer = probe("negativeWithTimer");
    Probe* zero = probe("zero");
    Probe* positive = probe("positive");
    Probe* timerOnly = probe("timerOnly");
    scheduler->scheduleUpdateForTarget(system, kCCPrioritySystem, false);
    scheduler->scheduleUpdateForTarget(negativeWithTimer, -1, false);
    scheduler->scheduleSelector(kTick, negativeWithTimer, 0, kCCRepeatForever, 0, false);
    scheduler->scheduleUpdateForTarget(zero, 0, false);
    scheduler->scheduleUpdateForTarget(positive, 4, false);
    scheduler->scheduleSelector(kTick, timerOnly, 0, kCCRepeatForever, 0, false);

    // A timer's target loses everything, whatever its update priority: negativeWithTimer goes
    // although -1 is below the minimum. Only system stays, with a lower priority and no timer.
    scheduler->unscheduleAllWithMinPriority(0);
    EXPECT_TRUE(isHeld(system));
    for (Probe* p : {negativeWithTimer, zero, positive, timerOnly}) EXPECT_FALSE(isHeld(p)) << p;
    run(2, 0.1f);
    EXPECT_EQ(names(), (std::vector<std::string>{"system.update", "system.update"}));

    scheduler->unscheduleAll();
    EXPECT_FALSE(isHeld(system));
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirElapsedTime)
{
    Probe* target = probe("a");
    scheduler->scheduleSelector(kTick, target, 1.0f, kCCRepeatForever, 0, false);
    scheduler->scheduleUpdateForTarget(target, 0, false);
    // The first frame starts the timer, so only the second one counts towards its interval.
    run(2, 0.4f);  // the timer has 0.4 s

    scheduler->pauseTarget(target);
    log.clear();
    // Five frames of 0.4 s would be enough to fire the timer if time were counted during a pause.
    run(5, 0.4f);
    EXPECT_TRUE(log.empty());

    scheduler->resumeTarget(target);
    // The timer goes on from 0.4 to 0.8 and 1.2, and so fires on the second frame with 1.2.
    run(2, 0.4f);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.update", "a.update", "a.tick"}));
    EXPECT_NEAR(log.back().dt, 1.2f, 1e-5f);
}

TEST_F(SchedulerTest, ScheduledPausedStaysPausedWhenMoreIsScheduled)
{
    Probe* target = probe("a");
    // The first registration decides the paused state of the target; the false passed with tock
    // below does not wake it.
    scheduler->scheduleSelector(kTick, target, 0, kCCRepeatForever, 0, true);
    scheduler->scheduleSelector(kTock, target, 0, kCCRepeatForever, 0, false);
    scheduler->scheduleUpdateForTarget(target, 0, true);
    run(3, 0.1f);
    EXPECT_TRUE(log.empty());

    scheduler->resumeTarget(target);
    // Paused frames did not even start the timers. The first frame after resuming starts them and
    // the second fires them, while the update runs on both.
    run(2, 0.1f);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.update", "a.update", "a.tick", "a.tock"}));
}

TEST_F(SchedulerTest, NullArgumentsAreIgnored)
{
    Probe* target = probe("a");
    scheduler->scheduleSelector(nullptr, target, 0, kCCRepeatForever, 0, false);
    scheduler->scheduleSelector(kTick, nullptr, 0, kCCRepeatForever, 0, false);
    scheduler->scheduleUpdateForTarget(nullptr, 0, false);
    // A null selector must not leave behind an entry that holds the target.
    EXPECT_FALSE(isHeld(target));

    scheduler->scheduleSelector(kTick, target, 0, kCCRepeatForever, 0, false);
    scheduler->unscheduleSelector(nullptr, target);
    scheduler->unscheduleSelector(kTick, nullptr);
    scheduler->unscheduleUpdateForTarget(nullptr);
    scheduler->unscheduleAllForTarget(nullptr);
    scheduler->pauseTarget(nullptr);
    scheduler->resumeTarget(nullptr);
    // The one tick shows that none of the null calls touched the valid timer.
    run(2, 0.1f);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.tick"}));
}

TEST_F(SchedulerTest, DestroyingTheSchedulerReleasesItsTargets)
{
    Probe* a = probe("a");
    Probe* b = probe("b");
    scheduler->scheduleSelector(kTick, a, 0, kCCRepeatForever, 0, false);
    scheduler->scheduleUpdateForTarget(a, 2, false);
    scheduler->scheduleUpdateForTarget(b, -3, false);
    // The fixture has the only reference, so this destroys the scheduler with its entries still in
    // place.
    scheduler->release();
    // The fixture's destructor releases whatever is stored here, so a live scheduler has to take
    // its place.
    scheduler = new CCScheduler();
    EXPECT_FALSE(isHeld(a));
    EXPECT_FALSE(isHeld(b));
}

}  // namespace
