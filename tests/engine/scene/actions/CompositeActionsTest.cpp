/*
 * Tests rules that hold across the composite actions and not just for one of them. The first test
 * puts every listed part without a reverse into every listed composite and expects null from the
 * whole. The second starts a mix of nested composites on one node and counts the allocations made
 * while they are stepped. Its setup order matters: retain, start, first step and emptying the pool
 * all come before the counting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine.h"
#include "support/AllocationCounter.h"

namespace {

using CompositeActionsTest = ActionTest;

TEST_F(CompositeActionsTest, ACompositeHoldingAPartWithoutReverseHasNoReverse)
{
    struct Part
    {
        const char* name;
        // Called anew for each pairing, so no two composites share a part.
        std::function<CCActionInterval*()> make;
    };
    const Part parts[] = {
        {"rotate to", [] { return CCRotateTo::create(1, 90); }},
        {"scale to", [] { return CCScaleTo::create(1, 2); }},
        {"tint to", [] { return CCTintTo::create(1, 10, 20, 30); }},
    };
    struct Composite
    {
        const char* name;
        std::function<CCFiniteTimeAction*(CCActionInterval*)> wrap;
    };
    // At 2 seconds this is longer than the parts, which last 1, so a spawn of both has to pad the
    // part.
    auto move = [] { return CCMoveBy::create(2, CCPoint(1, 1)); };
    const Composite composites[] = {
        {"sequence, first", [&](CCActionInterval* a) { return CCSequence::createWithTwoActions(a, move()); }},
        {"sequence, second",
         [&](CCActionInterval* a) { return CCSequence::createWithTwoActions(move(), a); }},
        {"sequence, alone", [](CCActionInterval* a) { return CCSequence::create(a, nullptr); }},
        {"spawn, padded", [&](CCActionInterval* a) { return CCSpawn::createWithTwoActions(a, move()); }},
        {"spawn, longer",
         [&](CCActionInterval* a) {
             // The move is the shorter one here, so the delay goes to it and the part stays
             // unpadded.
             return CCSpawn::createWithTwoActions(CCMoveBy::create(0.5f, CCPoint(1, 1)), a);
         }},
        {"repeat", [](CCActionInterval* a) { return CCRepeat::create(a, 3); }},
        {"repeat forever", [](CCActionInterval* a) { return CCRepeatForever::create(a); }},
        {"ease", [](CCActionInterval* a) { return CCEaseSineInOut::create(a); }},
        {"nested",
         [&](CCActionInterval* a) {
             return CCRepeat::create(
                 CCSequence::createWithTwoActions(move(), CCSpawn::createWithTwoActions(move(), a)), 2);
         }},
    };
    for (const Part& part : parts) {
        for (const Composite& composite : composites) {
            SCOPED_TRACE(std::string(part.name) + " in " + composite.name);
            CCFiniteTimeAction* action = composite.wrap(part.make());
            // A composite that was not built would make the check on its reverse meaningless.
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->reverse(), nullptr);
        }
    }
    // The same composites of parts that have a reverse do have one.
    EXPECT_NE(CCRepeat::create(CCSequence::createWithTwoActions(move(), move()), 2)->reverse(), nullptr);
}

TEST_F(CompositeActionsTest, SteppingRunningCompositesAllocatesNothing)
{
    auto moveBy = [](float d) { return CCMoveBy::create(d, CCPoint(1, 0)); };
    CCActionInterval* actions[] = {
        CCSequence::create(moveBy(0.3f), CCShow::create(), moveBy(0.3f), CCHide::create(), nullptr),
        CCSpawn::create(moveBy(0.2f), CCScaleBy::create(1, 2), CCFadeOut::create(0.5f), nullptr),
        CCRepeat::create(CCSequence::createWithTwoActions(moveBy(0.1f), CCRotateBy::create(0.1f, 30)), 5),
        CCRepeatForever::create(CCSequence::createWithTwoActions(moveBy(0.15f), moveBy(0.1f))),
        CCEaseSineInOut::create(
            CCSpawn::createWithTwoActions(moveBy(1), CCJumpBy::create(0.5f, CCPoint(), 5, 2))),
        CCReverseTime::create(CCSequence::createWithTwoActions(moveBy(0.4f), CCRotateTo::create(0.4f, 45))),
    };
    for (CCActionInterval* action : actions) {
        // The actions come autoreleased from their create calls; this reference keeps them alive
        // when the pool is popped below.
        action->retain();
        action->startWithTarget(node);
        // The first step only sets the clock going, so it is taken here and the counted steps all
        // advance time.
        action->step(0);
    }
    // Emptied before counting starts, so that the temporary objects of the setup are dealt with
    // outside the measured block.
    CCPoolManager::sharedPoolManager()->pop();

    std::size_t allocations = 0;
    {
        AllocationCounter counter;
        // Through every part, every repetition and past the end of each.
        for (int frame = 0; frame < 40; ++frame) {
            // Forty steps of 0.037 make 1.48 seconds. The longest finite action lasts 1, and the
            // endless one, with a cycle of 0.25, restarts several times.
            for (CCActionInterval* action : actions) action->step(0.037f);
        }
        // Read before the assertion below, so nothing the test framework allocates can enter the
        // count.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    for (CCActionInterval* action : actions) {
        // No manager runs these actions, so the test stops them itself before giving up its
        // reference.
        action->stop();
        action->release();
    }
}

}  // namespace
