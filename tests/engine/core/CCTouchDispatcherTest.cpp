/*
 * Checks how CCTouch keeps its points and how CCTouchDispatcher hands touches to delegates.
 * Targeted delegates are asked about each touch in turn and get its later phases only if they
 * claim it; standard delegates then get what is left as a set. Receivers log their callbacks into
 * one list in the fixture, so a single comparison covers both who was called and in what order.
 * Many tests change the registrations from a callback, because such changes take effect only after
 * the running pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CountedObject.h"
#include "engine.h"
#include "support/DirectorFixture.h"

namespace {

using Log = std::vector<std::string>;

// Writes every callback into a shared log as "name.callback" (touches by id, sets by their ids).
class Receiver : public CCObject, public CCTouchDelegate
{
public:
    Receiver(const char* name, Log& log, bool claims = false) : m_name(name), m_log(log), m_claims(claims) {}

    bool ccTouchBegan(CCTouch* touch, CCEvent*) override
    {
        // Logged before the hook, so the entry is there whatever the hook does to the
        // registrations.
        record("began", touch);
        if (onBegan) onBegan();
        // A negative claimOnly leaves the decision to m_claims alone. With claims on and claimOnly
        // 0, touch 0 is claimed and touch 1 refused; with claims off every touch is refused.
        return m_claims && (claimOnly < 0 || claimOnly == touch->getID());
    }
    void ccTouchMoved(CCTouch* touch, CCEvent*) override { record("moved", touch); }
    void ccTouchEnded(CCTouch* touch, CCEvent*) override { record("ended", touch); }
    void ccTouchCancelled(CCTouch* touch, CCEvent*) override { record("cancelled", touch); }

    void ccTouchesBegan(CCSet* touches, CCEvent*) override { recordSet("touchesBegan", touches); }
    void ccTouchesMoved(CCSet* touches, CCEvent*) override { recordSet("touchesMoved", touches); }
    void ccTouchesEnded(CCSet* touches, CCEvent*) override { recordSet("touchesEnded", touches); }
    void ccTouchesCancelled(CCSet* touches, CCEvent*) override { recordSet("touchesCancelled", touches); }

    std::function<void()> onBegan;
    // When set, only the touch with this id is claimed.
    int claimOnly = -1;
    // Kept without a retain, so after the callback it serves only for comparing addresses; the set
    // may be gone.
    CCSet* lastSet = nullptr;

private:
    // Gives entries such as "C.moved0".
    void record(const char* what, CCTouch* touch)
    {
        m_log.push_back(m_name + "." + what + std::to_string(touch->getID()));
    }
    // Joins the ids in the set's own order, so touches 0 and 1 beginning together give
    // "S.touchesBegan01".
    void recordSet(const char* what, CCSet* touches)
    {
        lastSet = touches;
        std::string ids;
        for (auto it = touches->begin(); it != touches->end(); ++it) {
            ids += std::to_string(static_cast<CCTouch*>(*it)->getID());
        }
        m_log.push_back(m_name + "." + what + ids);
    }

    std::string m_name;
    Log& m_log;
    bool m_claims;
};

class CCTouchDispatcherTest : public PoolTest
{
protected:
    void SetUp() override
    {
        dispatcher = new CCTouchDispatcher();
        dispatcher->init();
        // A set iterates in address order, which the allocator decides: ids follow addresses, so
        // touch 0 comes first in every set whatever ran before.
        touch[0] = new CCTouch();
        touch[1] = new CCTouch();
        // std::less orders unrelated pointers reliably, which a plain < does not guarantee.
        if (std::less<CCTouch*>()(touch[1], touch[0])) std::swap(touch[0], touch[1]);
        for (int id = 0; id < 2; ++id) touch[id]->setTouchInfo(id, 10.0f * id, 20.0f);
        // The sets add their own references to the touches; the fixture keeps those from creation
        // and drops them in TearDown.
        one = new CCSet();
        one->addObject(touch[0]);
        both = new CCSet();
        both->addObject(touch[0]);
        both->addObject(touch[1]);
    }

    // The order matters. The dispatcher lets go of its delegates first, then the pool is drained,
    // and only then must each receiver be back to its creation reference. A registration that
    // leaked a reference fails here in whichever test caused it.
    void TearDown() override
    {
        dispatcher->release();
        drain();
        for (Receiver* receiver : receivers) {
            EXPECT_EQ(receiver->retainCount(), 1u);
            receiver->release();
        }
        one->release();
        both->release();
        touch[0]->release();
        touch[1]->release();
        PoolTest::TearDown();
    }

    // Registered delegates are retained, so they live on the heap and outlive the dispatcher.
    Receiver& make(const char* name, bool claims = false)
    {
        // The vector holds pointers, so the returned reference stays good when later calls make it
        // grow.
        receivers.push_back(new Receiver(name, log, claims));
        return *receivers.back();
    }

    // Begins, moves and ends the set, then returns the log and clears it.
    Log fullGesture(CCSet* touches)
    {
        // The event can be null because no receiver looks at it.
        dispatcher->touchesBegan(touches, nullptr);
        dispatcher->touchesMoved(touches, nullptr);
        dispatcher->touchesEnded(touches, nullptr);
        return take();
    }

    Log take()
    {
        Log taken;
        // The swap leaves the shared log empty for the next step.
        taken.swap(log);
        return taken;
    }

    CCTouchDispatcher* dispatcher = nullptr;
    CCTouch* touch[2] = {};
    CCSet* one = nullptr;
    CCSet* both = nullptr;
    Log log;
    std::vector<Receiver*> receivers;
};

TEST(CCTouchTest, StartPointStaysTheFirstPointAndPreviousFollows)
{
    CCTouch touch;
    EXPECT_EQ(touch.getID(), 0);
    // The first call fixes the start point, and the later change of id from 3 to 4 does not reset
    // it. After the third call the previous point is (5, 6) and the current one (7, 8).
    touch.setTouchInfo(3, 1.0f, 2.0f);
    touch.setTouchInfo(4, 5.0f, 6.0f);
    touch.setTouchInfo(4, 7.0f, 8.0f);

    EXPECT_EQ(touch.getID(), 4);
    EXPECT_TRUE(touch.getStartLocationInView().equals(CCPoint(1.0f, 2.0f)));
    EXPECT_TRUE(touch.getPreviousLocationInView().equals(CCPoint(5.0f, 6.0f)));
    EXPECT_TRUE(touch.getLocationInView().equals(CCPoint(7.0f, 8.0f)));
}

TEST(CCTouchTest, LocationIsTheCurrentPointInGLCoordinates)
{
    CCDirector* director = CCDirector::sharedDirector();
    CCTouch touch;
    // Two different points, so that a location taken from the start or the previous point would be
    // noticed.
    touch.setTouchInfo(0, 3.0f, 4.0f);
    touch.setTouchInfo(0, 120.0f, 80.0f);
    // Without a view there is no projection to undo.
    EXPECT_TRUE(touch.getLocation().equals(CCPoint(120.0f, 80.0f)));

    SizedView view(480, 320);
    director->setOpenGLView(&view);
    struct Case
    {
        ccDirectorProjection projection;
        CCPoint gl;
        float tolerance;
    };
    // GL coordinates count y from the bottom: 320 - 80 = 240. In 3D the offsets from the centre
    // (240, 160) shrink by 0.99836: 240 - 120 * 0.99836 = 120.20 and 160 + 80 * 0.99836 = 239.87.
    const Case cases[] = {
        {kCCDirectorProjection2D, {120, 240}, 1e-3f},
        // The plane z = 0 fills 0.99836 of the view about its centre; the perspective's inverse
        // in float is off by up to a tenth of a point.
        {kCCDirectorProjection3D, {120.20f, 239.87f}, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "projection " << c.projection);
        // The same touch is read under each projection, so the conversion must happen when the
        // location is asked for and not when the touch is set.
        director->setProjection(c.projection);
        const CCPoint gl = touch.getLocation();
        EXPECT_NEAR(gl.x, c.gl.x, c.tolerance);
        EXPECT_NEAR(gl.y, c.gl.y, c.tolerance);
        // The view points stay as they were.
        EXPECT_TRUE(touch.getLocationInView().equals(CCPoint(120.0f, 80.0f)));
        EXPECT_TRUE(touch.getPreviousLocationInView().equals(CCPoint(3.0f, 4.0f)));
    }
    // The director is shared by the whole process and was given a view from this stack frame, so
    // it is ended before the view goes out of scope.
    endSharedDirector();
}

TEST_F(CCTouchDispatcherTest, AsksInAscendingPriorityWithTheNewestFirstAmongEquals)
{
    Receiver& p = make("P");
    Receiver& q = make("Q");
    Receiver& r = make("R");
    Receiver& s = make("S");
    Receiver& t = make("T");
    dispatcher->addTargetedDelegate(&p, -128, false);
    dispatcher->addTargetedDelegate(&q, 0, false);
    dispatcher->addTargetedDelegate(&r, 0, false);
    dispatcher->addTargetedDelegate(&s, 5, false);
    dispatcher->addTargetedDelegate(&t, -300, false);
    // Nobody claims the touch, so all five are asked. Between R and Q, both at 0, R was added
    // later and comes first.
    dispatcher->touchesBegan(one, nullptr);
    EXPECT_EQ(take(), (Log{"T.began0", "P.began0", "R.began0", "Q.began0", "S.began0"}));

    // Standard delegates follow the same order.
    Receiver& a = make("A");
    Receiver& b = make("B");
    Receiver& c = make("C");
    // Clears the targeted delegates, which would otherwise add their own entries to the log below.
    dispatcher->removeAllDelegates();
    dispatcher->addStandardDelegate(&a, 1);
    dispatcher->addStandardDelegate(&b, 1);
    dispatcher->addStandardDelegate(&c, -1);
    dispatcher->touchesBegan(one, nullptr);
    EXPECT_EQ(take(), (Log{"C.touchesBegan0", "B.touchesBegan0", "A.touchesBegan0"}));
}

TEST_F(CCTouchDispatcherTest, OnlyClaimersReceiveTheLaterPhases)
{
    Receiver& claimer = make("C", true);
    Receiver& refuser = make("R", false);
    dispatcher->addTargetedDelegate(&refuser, 0, false);
    dispatcher->addTargetedDelegate(&claimer, 1, false);

    // The refuser is asked first but gets nothing after that; its refusal does not stop the
    // claimer from being asked.
    EXPECT_EQ(fullGesture(one), (Log{"R.began0", "C.began0", "C.moved0", "C.ended0"}));

    // A cancelled touch is reported and unclaimed like an ended one.
    dispatcher->touchesBegan(one, nullptr);
    dispatcher->touchesCancelled(one, nullptr);
    // The cancellation ended the claim, so this move should reach nobody.
    dispatcher->touchesMoved(one, nullptr);
    EXPECT_EQ(take(), (Log{"R.began0", "C.began0", "C.cancelled0"}));
}

TEST_F(CCTouchDispatcherTest, ClaimedTouchIsHeldUntilItEnds)
{
    Receiver& claimer = make("C", true);
    dispatcher->addTargetedDelegate(&claimer, 0, true);
    // Measured against a baseline, since the sets in the fixture already hold references to this
    // touch.
    const unsigned int before = touch[0]->retainCount();

    dispatcher->touchesBegan(one, nullptr);
    EXPECT_EQ(touch[0]->retainCount(), before + 1);
    dispatcher->touchesEnded(one, nullptr);
    EXPECT_EQ(touch[0]->retainCount(), before);
}

TEST_F(CCTouchDispatcherTest, SwallowingClaimerHidesTheTouchFromEveryoneAfterIt)
{
    Receiver& swallower = make("W", true);
    Receiver& later = make("L", true);
    Receiver& standard = make("S");
    // Splits the set between the receivers: touch 0 is claimed and swallowed, touch 1 is refused
    // and passed on.
    swallower.claimOnly = 0;
    dispatcher->addTargetedDelegate(&swallower, 0, true);
    dispatcher->addTargetedDelegate(&later, 1, false);
    dispatcher->addStandardDelegate(&standard, -5);

    // Touch 0 stops at W. Touch 1 goes on to L, which claims without swallowing, and so also
    // reaches S. S is called last in spite of its priority of -5, because the targeted list runs
    // before the standard one.
    EXPECT_EQ(fullGesture(both),
              (Log{"W.began0", "W.began1", "L.began1", "S.touchesBegan1", "W.moved0", "L.moved1",
                   "S.touchesMoved1", "W.ended0", "L.ended1", "S.touchesEnded1"}));
    // The view's own set is left whole.
    EXPECT_EQ(both->count(), 2u);
}

TEST_F(CCTouchDispatcherTest, NonSwallowingClaimerSharesTheTouch)
{
    Receiver& first = make("F", true);
    Receiver& second = make("G", true);
    Receiver& standard = make("S");
    dispatcher->addTargetedDelegate(&first, 0, false);
    dispatcher->addTargetedDelegate(&second, 1, false);
    dispatcher->addStandardDelegate(&standard, 0);

    // Neither claim swallows, so each phase reaches both claimers and then the standard delegate.
    EXPECT_EQ(fullGesture(one), (Log{"F.began0", "G.began0", "S.touchesBegan0", "F.moved0", "G.moved0",
                                     "S.touchesMoved0", "F.ended0", "G.ended0", "S.touchesEnded0"}));
}

TEST_F(CCTouchDispatcherTest, StandardDelegatesGetTheViewsSetOrNothingWhenAllIsSwallowed)
{
    Receiver& standard = make("S");
    dispatcher->addStandardDelegate(&standard, 0);
    // With no targeted delegate there is nothing to filter, so the view's own set is expected, not
    // a copy.
    dispatcher->touchesCancelled(both, nullptr);
    EXPECT_EQ(standard.lastSet, both);
    EXPECT_EQ(take(), (Log{"S.touchesCancelled01"}));

    // With a targeted delegate too they get a copy, and nothing once it is empty.
    Receiver& swallower = make("W", true);
    dispatcher->addTargetedDelegate(&swallower, 0, true);
    // W takes both touches, which leaves the set for S empty, and S is not called.
    dispatcher->touchesBegan(both, nullptr);
    EXPECT_EQ(take(), (Log{"W.began0", "W.began1"}));
    // Affects only touches that begin from now on; both earlier claims stand, so W still gets both
    // ends.
    swallower.claimOnly = 1;
    dispatcher->touchesEnded(both, nullptr);
    // W refuses touch 0 this time, so S receives it, but in a copy that is a different object from
    // the one passed in.
    dispatcher->touchesBegan(one, nullptr);
    EXPECT_EQ(take(), (Log{"W.ended0", "W.ended1", "W.began0", "S.touchesBegan0"}));
    EXPECT_NE(standard.lastSet, one);
}

TEST_F(CCTouchDispatcherTest, SecondRegistrationInTheSameListIsIgnored)
{
    Receiver& first = make("F");
    Receiver& twice = make("T", true);
    dispatcher->addTargetedDelegate(&twice, 10, false);
    dispatcher->addTargetedDelegate(&first, 0, false);
    // Neither the priority nor the swallowing flag of this call may be taken. With -10, T would be
    // asked before F; with swallowing, its standard registration would get nothing.
    dispatcher->addTargetedDelegate(&twice, -10, true);
    // The same delegate may still be registered in the other list.
    dispatcher->addStandardDelegate(&twice, 0);

    EXPECT_EQ(fullGesture(one), (Log{"F.began0", "T.began0", "T.touchesBegan0", "T.moved0", "T.touchesMoved0",
                                     "T.ended0", "T.touchesEnded0"}));

    // One call takes the delegate out of both lists. The repeated call and the null must change
    // nothing.
    dispatcher->removeDelegate(&twice);
    dispatcher->removeDelegate(&twice);
    dispatcher->removeDelegate(nullptr);
    EXPECT_EQ(fullGesture(one), (Log{"F.began0"}));
}

TEST_F(CCTouchDispatcherTest, NullDelegateIsNotRegistered)
{
    Receiver& receiver = make("R");
    dispatcher->addTargetedDelegate(nullptr, 0, true);
    dispatcher->addStandardDelegate(nullptr, 0);
    // A valid delegate placed after the null ones shows that the pass gets through to it.
    dispatcher->addTargetedDelegate(&receiver, 1, false);
    EXPECT_EQ(fullGesture(one), (Log{"R.began0"}));
}

TEST_F(CCTouchDispatcherTest, RegistrationKeepsTheDelegateAlive)
{
    auto* receiver = new Receiver("R", log);
    dispatcher->addTargetedDelegate(receiver, 0, false);
    dispatcher->addStandardDelegate(receiver, 0);
    // One reference from creation and one from each of the two registrations.
    EXPECT_EQ(receiver->retainCount(), 3u);

    dispatcher->removeDelegate(receiver);
    // References that still wait in the pool must be gone before the count is read.
    drain();
    EXPECT_EQ(receiver->retainCount(), 1u);
    receiver->release();
}

TEST_F(CCTouchDispatcherTest, RemovalDuringAPassTakesEffectAfterIt)
{
    Receiver& first = make("A");
    Receiver& second = make("B");
    // Removes itself and the delegate after it while the first touch is being handed out.
    first.onBegan = [&] {
        dispatcher->removeDelegate(&first);
        dispatcher->removeDelegate(&second);
    };
    dispatcher->addTargetedDelegate(&first, 0, false);
    dispatcher->addTargetedDelegate(&second, 1, false);

    // The set has two touches, and both delegates are still asked about the second one, after
    // their removal. Only the next pass finds the list empty.
    dispatcher->touchesBegan(both, nullptr);
    EXPECT_EQ(take(), (Log{"A.began0", "B.began0", "A.began1", "B.began1"}));
    dispatcher->touchesBegan(one, nullptr);
    EXPECT_TRUE(take().empty());
}

TEST_F(CCTouchDispatcherTest, RemovedAndAddedAgainInOnePassKeepsTheFirstRegistration)
{
    Receiver& moving = make("M", true);
    Receiver& other = make("O");
    dispatcher->addTargetedDelegate(&moving, 0, true);
    dispatcher->addTargetedDelegate(&other, 5, false);
    // The two calls cancel out: the old registration stays, with priority 0 and swallowing on. Had
    // the new one been taken, O at 5 would be asked first.
    moving.onBegan = [&] {
        dispatcher->removeDelegate(&moving);
        dispatcher->addTargetedDelegate(&moving, 10, false);
    };

    dispatcher->touchesBegan(one, nullptr);
    // The claim made in the same pass survived as well, since M still gets the end of the touch.
    dispatcher->touchesEnded(one, nullptr);
    EXPECT_EQ(take(), (Log{"M.began0", "M.ended0"}));
    // Without this the next pass would run the removal and addition again.
    moving.onBegan = nullptr;
    // Still first and still swallowing.
    EXPECT_EQ(fullGesture(one), (Log{"M.began0", "M.moved0", "M.ended0"}));
}

TEST_F(CCTouchDispatcherTest, ADelegateRegisteredAgainTakesBackOnlyTheTouchItReclaims)
{
    Receiver& moving = make("M", true);
    Receiver& adder = make("A");
    dispatcher->addTargetedDelegate(&moving, 0, true);
    // M now claims both touches, and those claims are what the removal below throws away.
    dispatcher->touchesBegan(both, nullptr);
    EXPECT_EQ(take(), (Log{"M.began0", "M.began1"}));

    // Off and on again between two passes: the registration starts empty.
    dispatcher->removeDelegate(&moving);
    dispatcher->addTargetedDelegate(&moving, 0, true);
    dispatcher->touchesMoved(both, nullptr);
    EXPECT_EQ(take(), (Log{}));
    // Restores the claim without another began callback. Touch 1 is not reclaimed, so its moves go
    // on reaching nobody.
    dispatcher->reclaimTouch(&moving, touch[0]);
    dispatcher->touchesMoved(both, nullptr);
    EXPECT_EQ(take(), (Log{"M.moved0"}));

    // Added during a pass, reclaimed in it: held from the next pass on.
    dispatcher->removeDelegate(&moving);
    dispatcher->addTargetedDelegate(&adder, 5, false);
    // Neither the new registration nor its claim is in the running pass, so the dispatcher has to
    // keep both until that pass ends.
    adder.onBegan = [&] {
        dispatcher->addTargetedDelegate(&moving, 0, true);
        dispatcher->reclaimTouch(&moving, touch[0]);
    };
    // Comes after M's priority of 0, and M would swallow. Being asked at all shows that M had not
    // yet joined the pass.
    Receiver& third = make("T");
    dispatcher->addTargetedDelegate(&third, 10, false);
    // A third touch triggers the hook, so the two older ones see no new began.
    CCTouch* late = new CCTouch();
    late->setTouchInfo(2, 0.0f, 0.0f);
    CCSet* lateSet = new CCSet();
    lateSet->addObject(late);
    dispatcher->touchesBegan(lateSet, nullptr);
    EXPECT_EQ(take(), (Log{"A.began2", "T.began2"}));
    // Both touches end, but only touch 0 was reclaimed, so M hears of that one alone.
    dispatcher->touchesEnded(both, nullptr);
    EXPECT_EQ(take(), (Log{"M.ended0"}));
    lateSet->release();
    late->release();
}

TEST_F(CCTouchDispatcherTest, AdditionDuringAPassCountsFromTheNextPass)
{
    Receiver& adder = make("A");
    Receiver& added = make("N", true);
    Receiver& standard = make("S");
    // Adds to both lists from a targeted callback, before the standard list has had its turn.
    adder.onBegan = [&] {
        dispatcher->addTargetedDelegate(&added, -1, false);
        dispatcher->addStandardDelegate(&standard, 0);
    };
    dispatcher->addTargetedDelegate(&adder, 0, false);

    // The standard list comes later in this same pass, yet S must not be called.
    dispatcher->touchesBegan(one, nullptr);
    EXPECT_EQ(take(), (Log{"A.began0"}));
    // The touch that began before the registration never reaches the newcomer.
    dispatcher->touchesEnded(one, nullptr);
    // S has no claims to check and gets the end of a touch whose beginning it did not see; N had
    // to claim it first and so gets nothing.
    EXPECT_EQ(take(), (Log{"S.touchesEnded0"}));

    adder.onBegan = nullptr;
    dispatcher->touchesBegan(one, nullptr);
    // N comes first with -1, and its claim does not swallow, so A and S still get the touch.
    EXPECT_EQ(take(), (Log{"N.began0", "A.began0", "S.touchesBegan0"}));
}

TEST_F(CCTouchDispatcherTest, AdditionRemovedInTheSamePassNeverHappens)
{
    Receiver& adder = make("A");
    Receiver& added = make("N");
    // The removal has to find the addition that is still waiting; otherwise N would join after the
    // pass.
    adder.onBegan = [&] {
        dispatcher->addTargetedDelegate(&added, 0, false);
        dispatcher->removeDelegate(&added);
    };
    dispatcher->addTargetedDelegate(&adder, 0, false);
    dispatcher->touchesBegan(one, nullptr);
    adder.onBegan = nullptr;
    // The first entry is from the pass with the hook and the second from the gesture; N appears in
    // neither.
    EXPECT_EQ(fullGesture(one), (Log{"A.began0", "A.began0"}));
}

TEST_F(CCTouchDispatcherTest, RemovingAnUnregisteredDelegateDuringAPassDoesNotCancelItsLaterAddition)
{
    Receiver& adder = make("A");
    Receiver& added = make("N");
    // The reverse order of the previous test. The removal finds nothing to remove and must not be
    // remembered, or it would strike out the addition that follows.
    adder.onBegan = [&] {
        dispatcher->removeDelegate(&added);
        dispatcher->addTargetedDelegate(&added, 0, false);
    };
    dispatcher->addTargetedDelegate(&adder, 0, false);
    dispatcher->touchesBegan(one, nullptr);
    adder.onBegan = nullptr;
    // N was added later at the same priority of 0, so it is asked before A. The first entry
    // belongs to the pass with the hook.
    EXPECT_EQ(fullGesture(one), (Log{"A.began0", "N.began0", "A.began0"}));
}

TEST_F(CCTouchDispatcherTest, RemoveAllDuringAPassEmptiesBothListsAfterIt)
{
    Receiver& quitter = make("Q");
    Receiver& later = make("L");
    Receiver& added = make("N");
    Receiver& standard = make("S");
    // The addition comes after the call that removes everything, but within the same pass.
    quitter.onBegan = [&] {
        dispatcher->removeAllDelegates();
        dispatcher->addTargetedDelegate(&added, 0, false);
    };
    dispatcher->addTargetedDelegate(&quitter, 0, false);
    dispatcher->addTargetedDelegate(&later, 1, false);
    dispatcher->addStandardDelegate(&standard, 0);

    // The lists stay whole until the pass ends, so L and S are still called after Q has asked for
    // their removal.
    dispatcher->touchesBegan(one, nullptr);
    EXPECT_EQ(take(), (Log{"Q.began0", "L.began0", "S.touchesBegan0"}));
    quitter.onBegan = nullptr;
    // The clearing at the end of the pass covers the pending addition too, so N is not registered
    // either.
    EXPECT_TRUE(fullGesture(one).empty());
}

TEST_F(CCTouchDispatcherTest, NothingIsDispatchedWhileDispatchingIsOff)
{
    Receiver& claimer = make("C", true);
    Receiver& standard = make("S");
    dispatcher->addTargetedDelegate(&claimer, 0, false);
    dispatcher->addStandardDelegate(&standard, 0);
    // Taken before the touch begins, so the claim shows up as one more reference.
    const unsigned int before = touch[0]->retainCount();
    dispatcher->touchesBegan(one, nullptr);
    // Drops the entries of the beginning, which this test does not look at.
    take();

    dispatcher->setDispatchEvents(false);
    EXPECT_FALSE(dispatcher->isDispatchEvents());
    dispatcher->touchesMoved(one, nullptr);
    // While dispatching is off the end of the touch is not handled at all, so it does not clear
    // the claim.
    dispatcher->touchesEnded(one, nullptr);
    EXPECT_TRUE(take().empty());
    // The end went unreported, so the claim stays until the handler goes.
    EXPECT_EQ(touch[0]->retainCount(), before + 1);

    dispatcher->setDispatchEvents(true);
    // The claim outlived the pause, so C gets this move although an end was sent in between.
    dispatcher->touchesMoved(one, nullptr);
    EXPECT_EQ(take(), (Log{"C.moved0", "S.touchesMoved0"}));
    // Removing the delegate drops its handler, and with it the reference to the touch that was
    // still claimed.
    dispatcher->removeDelegate(&claimer);
    drain();
    EXPECT_EQ(touch[0]->retainCount(), before);
}

}  // namespace
