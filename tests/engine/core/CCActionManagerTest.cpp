/*
 * Checks how CCActionManager steps, pauses, finds and removes actions, and when it takes and gives
 * back references. Time is driven by hand: a test adds RecordingActions to nodes, advances the
 * manager by 0.1 at a time, then reads the shared log for who ran in which order and the retain
 * counts for what the manager still holds. An onUpdate callback on an action lets a test change
 * the manager in the middle of its own pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "support/RecordingAction.h"

namespace {

class ActionManagerTest : public testing::Test
{
protected:
    ~ActionManagerTest() override
    {
        // The manager goes first and gives back its references to the targets, so the releases
        // below drop the last ones.
        manager->release();
        for (CCNode* target : targets) target->release();
        CCPoolManager::purgePoolManager();
    }

    CCNode* target()
    {
        // The reference from new belongs to this vector, so a target no one else holds has a
        // retain count of 1, the baseline isHeld compares with.
        targets.push_back(new CCNode());
        return targets.back();
    }

    // The manager holds the only reference, so a premature release shows up as a use after free.
    RecordingAction* run(CCNode* target, float duration, const std::string& name, bool paused = false)
    {
        RecordingAction* action = RecordingAction::make(duration, name, &log);
        manager->addAction(action, target, paused);
        action->release();
        // The pointer is borrowed: it may be used only while the manager still keeps the action.
        return action;
    }

    // The manager holds one reference to each target that has actions.
    static bool isHeld(const CCNode* target) { return target->retainCount() > 1; }

    CCActionManager* manager = new CCActionManager();
    std::vector<CCNode*> targets;
    std::vector<std::string> log;
};

TEST_F(ActionManagerTest, AddedActionIsStartedAndFinishedActionIsStoppedAndRemovedInTheSameFrame)
{
    CCNode* node = target();
    RecordingAction* action = RecordingAction::make(0.2f, "a", &log);
    manager->addAction(action, node, false);
    EXPECT_EQ(action->getTarget(), node);
    EXPECT_TRUE(isHeld(node));

    // The first step counts as time 0 whatever its length, so three updates of 0.1 on a duration
    // of 0.2 give 0, 0.1 / 0.2 = 0.5 and 1.0; after two of them the action is still running.
    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_EQ(action->stops, 0);
    // An action that was never given a tag is found under -1.
    EXPECT_EQ(manager->getActionByTag(-1, node), action);

    manager->update(0.1f);
    EXPECT_EQ(action->updates, (std::vector<float>{0, 0.5f, 1.0f}));
    EXPECT_EQ(action->stops, 1);
    EXPECT_EQ(action->getTarget(), nullptr);
    // Only the reference from make is left, and the node's entry went along with its last action,
    // without waiting for another update.
    EXPECT_EQ(action->retainCount(), 1u);
    EXPECT_FALSE(isHeld(node));
    action->release();
}

TEST_F(ActionManagerTest, PausedTargetDoesNotAdvanceUntilResumed)
{
    CCNode* node = target();
    RecordingAction* first = run(node, 1.0f, "first", true);
    // The entry keeps the paused flag it was created with.
    run(node, 1.0f, "second", false);
    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(first->getTarget(), node);

    manager->resumeTarget(node);
    manager->update(0.1f);
    // One resume frees both actions, the second too, although it was added with paused set to
    // false.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    manager->pauseTarget(node);
    manager->update(0.1f);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ActionManagerTest, ActionStoppingAllActionsOfItsOwnTarget)
{
    struct Variant
    {
        const char* name;
        bool addAnother;
    };
    for (const Variant& v : {Variant{"entry deleted at the end of the pass", false},
                             Variant{"entry kept for a new action", true}}) {
        SCOPED_TRACE(v.name);
        log.clear();
        CCNode* node = target();
        CCNode* other = target();
        RecordingAction* stopper = run(node, 1.0f, "stopper");
        run(node, 1.0f, "later");
        run(other, 1.0f, "other");
        // The callback runs inside the stopper's own step, when the manager has dropped its only
        // reference to the action being stepped.
        stopper->onUpdate = [&, v] {
            manager->removeAllActionsFromTarget(node);
            if (v.addAnother) run(node, 1.0f, "added");
        };

        manager->update(0.1f);
        // The stopper survived its own step (the sanitizer would see otherwise); "later" did not run.
        EXPECT_EQ(log, (std::vector<std::string>{"stopper", "other"}));
        // An entry left empty is dropped by the end of the pass, along with its reference to the
        // node; one that received a new action stays. That new action is not stepped until the
        // next pass.
        EXPECT_EQ(isHeld(node), v.addAnother);

        log.clear();
        manager->update(0.1f);
        if (v.addAnother) {
            EXPECT_EQ(log, (std::vector<std::string>{"added", "other"}));
        } else {
            EXPECT_EQ(log, (std::vector<std::string>{"other"}));
        }
        // Both variants share the manager and the log, so actions left here would also write into
        // the next variant's log.
        manager->removeAllActionsFromTarget(node);
        manager->removeAllActionsFromTarget(other);
    }
}

TEST_F(ActionManagerTest, ActionRemovingItselfIsReleasedAfterItsStepWithoutBeingStopped)
{
    CCNode* node = target();
    RecordingAction* self = RecordingAction::make(1.0f, "self", &log);
    self->onUpdate = [&] { manager->removeAction(self); };
    manager->addAction(self, node, false);
    run(node, 1.0f, "next");

    manager->update(0.1f);
    // "next" neither loses its turn nor gets a second one when the action before it leaves the
    // list during the pass.
    EXPECT_EQ(log, (std::vector<std::string>{"self", "next"}));
    // Removal is not completion: stop is kept for actions that run to their end.
    EXPECT_EQ(self->stops, 0);
    EXPECT_EQ(self->retainCount(), 1u);
    self->release();
}

TEST_F(ActionManagerTest, ActionAddedToTheCurrentTargetDuringThePassIsStartedAndSteppedInIt)
{
    CCNode* node = target();
    RecordingAction* spawner = run(node, 1.0f, "spawner");
    RecordingAction* added = nullptr;
    spawner->onUpdate = [&] {
        // The guard keeps the spawner from adding another action on a later step.
        if (!added) added = run(node, 1.0f, "added");
    };

    manager->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"spawner", "added"}));
    ASSERT_NE(added, nullptr);
    // The single 0 is the new action's first step, taken in the same pass that added it.
    EXPECT_EQ(added->updates, (std::vector<float>{0}));
}

TEST_F(ActionManagerTest, ActionDestroyingTheNextTargetsActions)
{
    CCNode* a = target();
    CCNode* b = target();
    CCNode* c = target();
    RecordingAction* killer = run(a, 1.0f, "a");
    run(b, 1.0f, "b");
    run(c, 1.0f, "c");
    // b's entry comes right after the one being stepped, so the pass has to find its way on to c
    // once b's is gone.
    killer->onUpdate = [&] { manager->removeAllActionsFromTarget(b); };

    manager->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(isHeld(b));
}

TEST_F(ActionManagerTest, TargetsRunInTheOrderOfTheirFirstAction)
{
    CCNode* x = target();
    CCNode* y = target();
    CCNode* z = target();
    run(y, 1.0f, "y1");
    run(x, 1.0f, "x1");
    // y already has an entry, so y2 joins it and runs before x1, though x1 was added earlier.
    run(y, 1.0f, "y2");
    run(z, 1.0f, "z1");
    manager->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"y1", "y2", "x1", "z1"}));
}

TEST_F(ActionManagerTest, GetActionByTag)
{
    CCNode* node = target();
    CCNode* stranger = target();
    RecordingAction* first = run(node, 1.0f, "first");
    RecordingAction* second = run(node, 1.0f, "second");
    RecordingAction* untagged = run(node, 1.0f, "untagged");
    first->setTag(4);
    second->setTag(4);
    (void)untagged;

    // Two actions share tag 4 and the one added first is found.
    EXPECT_EQ(manager->getActionByTag(4, node), first);
    EXPECT_EQ(manager->getActionByTag(9, node), nullptr);
    EXPECT_EQ(manager->getActionByTag(4, stranger), nullptr);
    EXPECT_EQ(manager->getActionByTag(4, nullptr), nullptr);
}

TEST_F(ActionManagerTest, RemovingAnActionThatIsNotThereChangesNothing)
{
    CCNode* node = target();
    CCNode* elsewhere = target();
    RecordingAction* kept = run(node, 1.0f, "kept");
    RecordingAction* loose = RecordingAction::make(1.0f, "loose", &log);
    // Not started yet, so the action has no target to look up.
    manager->removeAction(loose);
    // Started on a target the manager knows, but never added.
    loose->startWithTarget(node);
    manager->removeAction(loose);
    manager->removeAction(nullptr);
    // This time its target is a node the manager has no entry for.
    loose->startWithTarget(elsewhere);
    manager->removeAction(loose);

    manager->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_EQ(loose->retainCount(), 1u);
    // Starting an action by hand takes no reference to its target; only adding it to the manager
    // does.
    EXPECT_FALSE(isHeld(elsewhere));
    loose->release();
}

TEST_F(ActionManagerTest, StoppingAnActionFromOutsideDoesNotCallStop)
{
    CCNode* node = target();
    RecordingAction* action = RecordingAction::make(1.0f, "a", &log);
    manager->addAction(action, node, false);
    manager->removeAction(action);
    EXPECT_EQ(action->stops, 0);
    EXPECT_EQ(action->retainCount(), 1u);
    // No update ran in between: removing the last action from outside a pass drops the entry at
    // once.
    EXPECT_FALSE(isHeld(node));
    action->release();
}

TEST_F(ActionManagerTest, DestructorReleasesActionsAndTargets)
{
    CCNode* a = target();
    CCNode* b = target();
    // The test keeps its own reference to this one, so its count can still be read after the
    // manager is gone.
    RecordingAction* kept = RecordingAction::make(1.0f);
    manager->addAction(kept, a, false);
    run(a, 1.0f, "a2");
    run(b, 1.0f, "b1");

    manager->release();
    // The fixture's destructor releases manager, so it needs a live one again.
    manager = new CCActionManager();
    EXPECT_FALSE(isHeld(a));
    EXPECT_FALSE(isHeld(b));
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
}

TEST_F(ActionManagerTest, StepsBeforeOtherUpdatesWhenScheduledAtSystemPriority)
{
    // Writes into the same log as the actions, which makes the order between the two scheduled
    // objects visible.
    class Later : public CCObject
    {
    public:
        explicit Later(std::vector<std::string>& log) : m_log(log) {}
        void update(float) override { m_log.push_back("later"); }

    private:
        std::vector<std::string>& m_log;
    };

    CCScheduler* scheduler = new CCScheduler();
    Later* later = new Later(log);
    // Scheduled first but with the larger priority number; the manager must still run before it,
    // so priority decides and not the order of scheduling.
    scheduler->scheduleUpdateForTarget(later, kCCPrioritySystem + 1, false);
    scheduler->scheduleUpdateForTarget(manager, kCCPrioritySystem, false);
    run(target(), 1.0f, "action");

    scheduler->update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "later"}));
    scheduler->release();
    later->release();
}

}  // namespace
