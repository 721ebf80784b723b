/*
 * Exercises CCNode through small trees: child ownership and draw order, transforms, enter and exit
 * events, scheduling, actions and the camera. Recording nodes write their events to an EventLog,
 * which the tests compare whole, so a wrong order fails as surely as a missing event. Time moves
 * only when a test steps the shared director's scheduler, and drawing happens only through
 * drawFrame. Nodes come with one reference that the test must release, and a parent holds a second
 * one on its children. A test that leaves something scheduled has to clean it up, since the
 * scheduler outlives the test body.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine.h"
#include "support/DirectorFixture.h"
#include "support/MatrixExpect.h"
#include "support/Recording.h"
#include "support/RecordingAction.h"

namespace {

using RecNode = Recording<CCNode>;

// The caller owns the returned reference; addChild takes its own and does not use this one up.
CCNode* makeNode()
{
    auto* node = new CCNode();
    node->init();
    return node;
}

// Advances timers, per-frame updates and running actions together, since the shared action manager
// is driven by this scheduler.
void stepScheduler(float dt)
{
    CCDirector::sharedDirector()->getScheduler()->update(dt);
}

// Visits a node as the director does, inside a push and pop of the model-view matrix.
void drawFrame(CCNode* root)
{
    kmGLPushMatrix();
    root->visit();
    kmGLPopMatrix();
}

// The tolerance absorbs the rounding of sines and cosines, which are not exact at 90 degrees in
// float.
void expectRect(const CCRect& r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.origin.x, x, 1e-4f);
    EXPECT_NEAR(r.origin.y, y, 1e-4f);
    EXPECT_NEAR(r.size.width, w, 1e-4f);
    EXPECT_NEAR(r.size.height, h, 1e-4f);
}

// Shows the transform flags that the setters are meant to touch.
class ProbeNode : public CCNode
{
public:
    bool transformDirty() const { return m_bTransformDirty; }
    bool inverseDirty() const { return m_bInverseDirty; }
};

TEST(CCNodeTest, NewNodeDefaultsAndLazyChildrenArray)
{
    CCNode* node = makeNode();
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 1.0f);
    EXPECT_EQ(node->getTag(), -1);
    EXPECT_TRUE(node->getAnchorPoint().equals(CCPointZero));
    EXPECT_TRUE(node->isVisible());
    EXPECT_FALSE(node->isRunning());
    // The array is made by the first addChild, so callers must expect null on a node that never
    // had a child.
    EXPECT_EQ(node->getChildren(), nullptr);
    EXPECT_EQ(node->getScheduler(), CCDirector::sharedDirector()->getScheduler());
    EXPECT_EQ(node->getActionManager(), CCDirector::sharedDirector()->getActionManager());

    CCNode* child = makeNode();
    node->addChild(child, 3, 7);
    ASSERT_NE(node->getChildren(), nullptr);
    // The first allocation has room for four children.
    EXPECT_EQ(node->getChildren()->data->max, 4u);
    EXPECT_EQ(child->getParent(), node);
    EXPECT_EQ(child->getZOrder(), 3);
    EXPECT_EQ(child->getTag(), 7);
    EXPECT_EQ(node->getChildByTag(7), child);
    EXPECT_EQ(node->getChildByTag(8), nullptr);
    // One reference belongs to the test, the other to the parent's children array.
    EXPECT_EQ(child->retainCount(), 2u);

    child->release();
    node->release();
}

TEST(CCNodeTest, AddingANodeThatAlreadyHasAParentIsRefused)
{
    CCNode* first = makeNode();
    CCNode* second = makeNode();
    CCNode* child = makeNode();
    first->addChild(child);

    second->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    // The refusal comes before any change to the second node: not even its children array is made,
    // and the child gains no reference.
    EXPECT_EQ(second->getChildren(), nullptr);
    EXPECT_EQ(child->retainCount(), 2u);

    // Once it has left its parent it may go elsewhere.
    child->removeFromParent();
    second->addChild(child);
    EXPECT_EQ(child->getParent(), second);
    // The emptied array stays in place, so the count is 0 and the pointer is not null.
    EXPECT_EQ(first->getChildren()->count(), 0u);

    // Adding null is ignored, so the count below still covers the one real child.
    second->addChild(nullptr);
    EXPECT_EQ(second->getChildren()->count(), 1u);

    child->release();
    first->release();
    second->release();
}

TEST(CCNodeTest, ChildrenDrawInZOrderThenArrivalOrder)
{
    EventLog log;
    RecNode* parent = makeRecording<CCNode>(log, "parent");
    RecNode* a = makeRecording<CCNode>(log, "a");
    RecNode* b = makeRecording<CCNode>(log, "b");
    RecNode* back = makeRecording<CCNode>(log, "back");
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(back, -1);

    drawFrame(parent);
    // Children with a negative z-order are drawn before the parent itself, those at zero or above
    // after it.
    EXPECT_EQ(log, (EventLog{"back.draw", "parent.draw", "a.draw", "b.draw"}));
    // A visit sets the arrival number back to 0. Children added or reordered later get a higher
    // number and so sort behind those already drawn.
    EXPECT_EQ(a->getOrderOfArrival(), 0u);
    EXPECT_EQ(b->getOrderOfArrival(), 0u);

    // A later arrival with the same z-order goes after the children already drawn; a reorder
    // with the same z-order moves a child behind its equals.
    RecNode* c = makeRecording<CCNode>(log, "c");
    parent->addChild(c);
    // Now b still has arrival 0, c has a newer number and a the newest, which gives b, c, a among
    // the children at z-order 0.
    parent->reorderChild(a, 0);
    log.clear();
    drawFrame(parent);
    EXPECT_EQ(log, (EventLog{"back.draw", "parent.draw", "b.draw", "c.draw", "a.draw"}));

    // setZOrder goes through the parent.
    b->setZOrder(-5);
    log.clear();
    drawFrame(parent);
    // With -5 against -1, b now comes before back, and both stay ahead of the parent.
    EXPECT_EQ(log, (EventLog{"b.draw", "back.draw", "parent.draw", "c.draw", "a.draw"}));

    for (RecNode* n : {a, b, back, c, parent}) n->release();
}

TEST(CCNodeTest, InvisibleNodeSkipsItsSubtreeAndKeepsItsArrival)
{
    EventLog log;
    RecNode* root = makeRecording<CCNode>(log, "root");
    RecNode* hidden = makeRecording<CCNode>(log, "hidden");
    RecNode* inner = makeRecording<CCNode>(log, "inner");
    root->addChild(hidden);
    hidden->addChild(inner);
    hidden->setVisible(false);
    const unsigned int arrival = hidden->getOrderOfArrival();
    // The arrival must start out nonzero, or the check after the frame could not tell a kept
    // number from one reset by a visit.
    ASSERT_NE(arrival, 0u);

    drawFrame(root);
    EXPECT_EQ(log, (EventLog{"root.draw"}));
    EXPECT_EQ(hidden->getOrderOfArrival(), arrival);

    for (RecNode* n : {inner, hidden, root}) n->release();
}

TEST(CCNodeTest, VisitDrawsUnderTheNodeTransformAndRestoresTheMatrix)
{
    EventLog log;
    RecNode* parent = makeRecording<CCNode>(log, "parent");
    RecNode* child = makeRecording<CCNode>(log, "child");
    parent->setPosition(10, 20);
    child->setPosition(CCPoint(1, 2));
    child->setVertexZ(3);
    parent->addChild(child);

    kmMat4 before;
    kmGLGetMatrix(KM_GL_MODELVIEW, &before);
    drawFrame(parent);
    kmMat4 after;
    kmGLGetMatrix(KM_GL_MODELVIEW, &after);
    EXPECT_TRUE(mat4Near(after, before));

    kmMat4 expected = identityMat4();
    // The matrix is stored column by column, so elements 12, 13 and 14 hold the x, y and z
    // translation.
    expected.mat[12] = 10;
    expected.mat[13] = 20;
    EXPECT_TRUE(mat4Near(parent->drawnWith(), expected));
    // The child is drawn under both transforms: 10 + 1 = 11 and 20 + 2 = 22, with z coming from
    // its own vertex z of 3.
    expected.mat[12] = 11;
    expected.mat[13] = 22;
    expected.mat[14] = 3;
    EXPECT_TRUE(mat4Near(child->drawnWith(), expected));

    child->release();
    parent->release();
}

TEST(CCNodeTest, BoundingBoxFollowsPlacement)
{
    struct Case
    {
        const char* name;
        CCPoint anchor;
        CCSize size;
        CCPoint position;
        bool ignoreAnchor;
        float rotation;
        float scale;
        float skewX;
        CCRect expected;
    };
    // The expected boxes follow by hand. An anchor of (0.5, 0.5) on 100 by 50 is (50, 25) in
    // points, so position (10, 20) puts the corner at (-40, -5). Doubling about the anchor doubles
    // that offset to (-100, -50). A clockwise quarter turn sends the corner (100, 50) to (50,
    // -100). A 45 degree skew adds y to x, as tan 45 = 1, so the width becomes 100 + 50 = 150;
    // about the anchor, the left edge is -50 - 25 = -75.
    const Case cases[] = {
        {"anchored", {0.5f, 0.5f}, {100, 50}, {10, 20}, false, 0, 1, 0, {-40, -5, 100, 50}},
        {"anchor ignored", {0.5f, 0.5f}, {100, 50}, {10, 20}, true, 0, 1, 0, {10, 20, 100, 50}},
        {"scaled about anchor", {0.5f, 0.5f}, {100, 50}, {0, 0}, false, 0, 2, 0, {-100, -50, 200, 100}},
        {"turned a quarter", {0, 0}, {100, 50}, {0, 0}, false, 90, 1, 0, {0, -100, 50, 100}},
        {"skewed 45 degrees", {0, 0}, {100, 50}, {0, 0}, false, 0, 1, 45, {0, 0, 150, 50}},
        {"skewed about anchor", {0.5f, 0.5f}, {100, 50}, {0, 0}, false, 0, 1, 45, {-75, -25, 150, 50}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as all cases share the same checks.
        SCOPED_TRACE(c.name);
        CCNode* node = makeNode();
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setPosition(c.position);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        node->setSkewX(c.skewX);
        expectRect(node->boundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                   c.expected.size.height);
        node->release();
    }
}

TEST(CCNodeTest, PositiveRotationTurnsClockwise)
{
    CCNode* node = makeNode();
    // Sets the X and Y rotations together, which is why changing only X further down leaves the
    // other at 90.
    node->setRotation(90);
    const CCPoint p = CCPointApplyAffineTransform(CCPoint(1, 0), node->nodeToParentTransform());
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, -1.0f, 1e-6f);

    // Separate X and Y rotations turn the two axes on their own.
    node->setRotationX(0);
    const CCAffineTransform t = node->nodeToParentTransform();
    // The Y rotation, still 90, drives a and b, the image of the x axis; the X rotation drives c
    // and d, the image of the y axis. Both axes now lie on one line, so this matrix has no inverse
    // and only the forward direction is read.
    EXPECT_NEAR(t.a, 0.0f, 1e-6f);
    EXPECT_NEAR(t.b, -1.0f, 1e-6f);
    EXPECT_NEAR(t.c, 0.0f, 1e-6f);
    EXPECT_NEAR(t.d, 1.0f, 1e-6f);
    node->release();
}

// Where a node's placement sends points of its own space, against the placement worked out by
// hand: position, plus the turn (clockwise for positive angles) of the scaled offset from the
// anchor. Unturned nodes take a shorter path than turned ones; both must agree with this.
TEST(CCNodeTest, PlacementMapsPointsAboutTheAnchor)
{
    struct Case
    {
        const char* name;
        float rotation;
        float scaleX, scaleY;
        CCPoint anchor;
        bool ignoreAnchor;
    };
    const Case cases[] = {
        {"plain", 0, 1, 1, CCPoint(0, 0), false},
        {"scaled about the centre", 0, 2, 3, CCPoint(0.5f, 0.5f), false},
        {"anchor ignored", 0, 2, 1, CCPoint(0.5f, 0.25f), true},
        {"turned", 90, 1, 1, CCPoint(0, 0), false},
        {"turned and scaled about the centre", 30, 2, 0.5f, CCPoint(0.5f, 0.5f), false},
    };
    // Width and height differ, as do the position's coordinates, so swapping x with y would show
    // up.
    const CCSize size(10, 20);
    const CCPoint position(7, -3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* node = makeNode();
        node->setContentSize(size);
        node->setAnchorPoint(c.anchor);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        node->setPosition(position);
        const CCAffineTransform t = node->nodeToParentTransform();

        const float ax = c.anchor.x * size.width;
        const float ay = c.anchor.y * size.height;
        // The formula below turns anticlockwise for positive angles, while a node turns clockwise,
        // hence the minus sign.
        const float turn = -c.rotation * static_cast<float>(M_PI) / 180.0f;
        // The first three points settle an affine transform completely: the origin gives the
        // translation and the other two the axes. The fourth is the far corner of the content.
        for (const CCPoint& p : {CCPoint(0, 0), CCPoint(1, 0), CCPoint(0, 1), CCPoint(10, 20)}) {
            const float dx = (p.x - ax) * c.scaleX;
            const float dy = (p.y - ay) * c.scaleY;
            float x = position.x + dx * std::cos(turn) - dy * std::sin(turn);
            float y = position.y + dx * std::sin(turn) + dy * std::cos(turn);
            // Ignoring the anchor moves only the placement; scaling and turning still happen about
            // it. In that case the anchor is (5, 5) in points, so the point (0, 0) goes to x = 7 -
            // 10 + 5 = 2 and y = -3 - 5 + 5 = -3.
            if (c.ignoreAnchor) {
                x += ax;
                y += ay;
            }
            const CCPoint mapped = CCPointApplyAffineTransform(p, t);
            EXPECT_NEAR(mapped.x, x, 1e-4f);
            EXPECT_NEAR(mapped.y, y, 1e-4f);
        }
        // A second call returns the kept transform unchanged.
        const CCAffineTransform again = node->nodeToParentTransform();
        EXPECT_EQ(again.tx, t.tx);
        EXPECT_EQ(again.a, t.a);
        node->release();
    }
}

TEST(CCNodeTest, SettersMarkTheTransformDirtyOnlyOnRealChange)
{
    auto* node = new ProbeNode();
    node->setContentSize(CCSize(10, 10));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Asking for both transforms computes them and clears the flags, so any flag seen later was
    // set by a setter in this test.
    node->nodeToParentTransform();
    node->parentToNodeTransform();
    ASSERT_FALSE(node->transformDirty());
    ASSERT_FALSE(node->inverseDirty());

    // Differences below the point and size tolerance are no change.
    node->setAnchorPoint(CCPoint(0.5f + 1e-8f, 0.5f));
    node->setContentSize(CCSize(10.0f + 5e-8f, 10.0f));
    // The flag is already false, so setting it again must not cost a recomputation either.
    node->ignoreAnchorPointForPosition(false);
    EXPECT_FALSE(node->transformDirty());
    EXPECT_FALSE(node->inverseDirty());
    EXPECT_EQ(node->getAnchorPoint().x, 0.5f);

    node->setPositionX(3);
    // A moved node has to mark both matrices, otherwise one of the two conversions would go on
    // using the old position.
    EXPECT_TRUE(node->transformDirty());
    EXPECT_TRUE(node->inverseDirty());
    EXPECT_EQ(node->getPositionX(), 3.0f);

    // The anchor in points follows both the anchor and the size.
    node->setContentSize(CCSize(40, 20));
    // The anchor is not set again here: 0.5 * 40 = 20 and 0.5 * 20 = 10 come from the new size
    // alone.
    EXPECT_TRUE(node->getAnchorPointInPoints().equals(CCPoint(20, 10)));
    node->release();
}

TEST(CCNodeTest, EveryPositionSetterGoesThroughThePointSetter)
{
    // Counts calls to the overridable point setter. Declaring one overload hides the base's others
    // by name, so the using-declaration is needed for the two-float call below.
    struct Counting : CCNode
    {
        using CCNode::setPosition;
        void setPosition(const CCPoint& p) override
        {
            ++calls;
            // Passing the call on stores the position, which the single-coordinate setters read
            // back to keep the other coordinate.
            CCNode::setPosition(p);
        }
        int calls = 0;
    };
    auto* node = new Counting();
    node->setPosition(1, 2);
    node->setPositionX(5);
    node->setPositionY(6);
    // One call for each setter used. The position goes from (1, 2) to (5, 2) to (5, 6), so a
    // subclass overriding the point setter sees each of these moves.
    EXPECT_EQ(node->calls, 3);
    float x = 0, y = 0;
    node->getPosition(&x, &y);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 6.0f);
    node->release();
}

TEST(CCNodeTest, ConvertsBetweenWorldAndNodeSpace)
{
    CCNode* root = makeNode();
    CCNode* mid = makeNode();
    CCNode* leaf = makeNode();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setPosition(100, 0);
    // No size or anchor is set on mid, so it scales and turns about its own origin.
    mid->setScale(2);
    mid->setRotation(90);
    leaf->setPosition(5, 0);

    // (1, 0) in the leaf is (6, 0) in mid, turned clockwise and doubled: (0, -12), then moved.
    const CCPoint world = leaf->convertToWorldSpace(CCPoint(1, 0));
    EXPECT_NEAR(world.x, 100.0f, 1e-4f);
    EXPECT_NEAR(world.y, -12.0f, 1e-4f);

    // Going back must undo the whole chain of parents, not only the leaf's own offset.
    const CCPoint back = leaf->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);

    // The cached inverse is the inverse of the node-to-parent transform.
    const CCPoint local = CCPointApplyAffineTransform(CCPoint(3, 4), mid->nodeToParentTransform());
    const CCPoint undone = CCPointApplyAffineTransform(local, mid->parentToNodeTransform());
    EXPECT_NEAR(undone.x, 3.0f, 1e-4f);
    EXPECT_NEAR(undone.y, 4.0f, 1e-4f);

    leaf->release();
    mid->release();
    root->release();
}

TEST(CCNodeTest, TouchIsConvertedFromTheViewThroughGLIntoNodeSpace)
{
    // The director is given a pointer to this local view, so the director is ended before the test
    // returns.
    SizedView view(480, 320);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(&view);
    director->setProjection(kCCDirectorProjection2D);

    CCNode* node = makeNode();
    node->setPosition(100, 50);
    CCTouch touch;
    // Near the top of the view: high up in GL, whose y grows upwards.
    touch.setTouchInfo(0, 120.0f, 30.0f);
    const CCPoint local = node->convertTouchToNodeSpace(&touch);
    // The view's y grows downwards, so 30 from the top of a 320 high view is 290 in GL. Taking off
    // the node's position leaves 120 - 100 = 20 and 290 - 50 = 240.
    EXPECT_NEAR(local.x, 20.0f, 1e-3f);
    EXPECT_NEAR(local.y, 240.0f, 1e-3f);
    node->release();
    endSharedDirector();
}

TEST(CCNodeTest, RemovalNotifiesAndCleansUpOnlyWhenAsked)
{
    EventLog log;
    RecNode* parent = makeRecording<CCNode>(log, "parent");
    RecNode* kept = makeRecording<CCNode>(log, "kept");
    RecNode* dropped = makeRecording<CCNode>(log, "dropped");
    // Entering the parent first makes each child enter as soon as it is added.
    parent->onEnter();
    parent->addChild(kept, 0, 1);
    parent->addChild(dropped, 0, 2);
    EXPECT_EQ(log, (EventLog{"parent.enter", "kept.enter", "kept.enterDone", "dropped.enter",
                             "dropped.enterDone"}));
    EXPECT_TRUE(kept->isRunning());

    log.clear();
    parent->removeChild(kept, false);
    // Cleanup is the default here, unlike the explicit false above, so only this child logs a
    // cleanup. It comes after the exit events.
    parent->removeChildByTag(2);
    // A tag that no child has changes nothing and logs nothing.
    parent->removeChildByTag(99);
    EXPECT_EQ(log, (EventLog{"kept.exitStart", "kept.exit", "dropped.exitStart", "dropped.exit",
                             "dropped.cleanup"}));
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_FALSE(kept->isRunning());
    EXPECT_EQ(parent->getChildren()->count(), 0u);

    // Removing what is not a child does nothing.
    log.clear();
    parent->removeChild(kept);
    EXPECT_TRUE(log.empty());

    kept->release();
    dropped->release();
    parent->release();
}

TEST(CCNodeTest, RemoveAllChildrenNotifiesEachThenEmpties)
{
    EventLog log;
    RecNode* parent = makeRecording<CCNode>(log, "parent");
    RecNode* a = makeRecording<CCNode>(log, "a");
    RecNode* b = makeRecording<CCNode>(log, "b");
    parent->addChild(a);
    parent->addChild(b);
    // Dropping the test's references leaves the parent's array as the only owner, so removal
    // destroys both children and the log shows when.
    a->release();
    b->release();
    parent->onEnter();
    log.clear();

    parent->removeAllChildren();
    // Each child gets its exit and cleanup before any is destroyed, and the array then lets go
    // from the last to the first. A callback can therefore still reach its siblings.
    EXPECT_EQ(log, (EventLog{"a.exitStart", "a.exit", "a.cleanup", "b.exitStart", "b.exit", "b.cleanup",
                             "b.destroyed", "a.destroyed"}));
    parent->release();
}

TEST(CCNodeTest, ActionsAndCallbacksWaitPausedUntilTheNodeRuns)
{
    EventLog log;
    RecNode* parent = makeRecording<CCNode>(log, "parent");
    RecNode* child = makeRecording<CCNode>(log, "child");
    // The long duration keeps the action from finishing within the test, so an end of its updates
    // can only come from pausing or removal.
    auto* action = RecordingAction::make(100.0f);
    // The child is not running yet, so the action and the timer below are registered but paused.
    child->runAction(action);
    child->schedule(schedule_selector(RecNode::tick));
    parent->addChild(child);

    stepScheduler(0.1f);
    stepScheduler(0.1f);
    EXPECT_EQ(action->updates.size(), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.tick"), 0);

    parent->onEnter();
    stepScheduler(0.1f);  // a new timer's first tick only starts it
    // The action has been updated in both steps, the timer has fired only in this one, and with
    // this step's 0.2.
    stepScheduler(0.2f);
    EXPECT_EQ(action->updates.size(), 2u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.tick"), 1);
    EXPECT_FLOAT_EQ(child->lastDt(), 0.2f);

    // Taken out without cleanup: paused, kept, and resumed on the next entry.
    parent->removeChild(child, false);
    stepScheduler(0.1f);
    EXPECT_EQ(action->updates.size(), 2u);
    parent->addChild(child);
    stepScheduler(0.1f);
    EXPECT_EQ(action->updates.size(), 3u);
    // The action was given no tag, so it is found under the default of -1.
    EXPECT_EQ(child->getActionByTag(-1), action);

    // Cleanup drops them for good.
    parent->removeChild(child, true);
    parent->addChild(child);
    stepScheduler(0.1f);
    // Only the test's own reference is left, so the manager has let go of the action. Adding the
    // child again brings nothing back.
    EXPECT_EQ(action->retainCount(), 1u);
    EXPECT_EQ(child->getActionByTag(-1), nullptr);

    action->release();
    child->release();
    parent->release();
}

TEST(CCNodeTest, ScheduleOnceFiresOnceAndUnscheduleIgnoresNull)
{
    EventLog log;
    RecNode* node = makeRecording<CCNode>(log, "node");
    node->onEnter();
    // With no delay it still takes two steps: the first starts the timer and the second fires it.
    // The remaining steps show that it does not repeat.
    node->scheduleOnce(schedule_selector(RecNode::tick), 0.0f);
    node->unschedule(nullptr);
    for (int i = 0; i < 4; ++i) stepScheduler(0.1f);
    EXPECT_EQ(log, (EventLog{"node.enter", "node.tick"}));

    // Interval timers fire once the interval has gone by.
    log.clear();
    node->schedule(schedule_selector(RecNode::tick), 0.25f);
    // The first step only starts the timer. The next three bring it to 0.1, 0.2 and 0.3, so it
    // passes 0.25 on the fourth and fires once.
    for (int i = 0; i < 4; ++i) stepScheduler(0.1f);
    EXPECT_EQ(log, (EventLog{"node.tick"}));
    node->unschedule(schedule_selector(RecNode::tick));
    for (int i = 0; i < 4; ++i) stepScheduler(0.1f);
    EXPECT_EQ(log.size(), 1u);

    node->cleanup();
    node->release();
}

TEST(CCNodeTest, PerFrameUpdateFollowsRunningAndPriority)
{
    EventLog log;
    // Logs the per-frame update; the inherited constructor takes the log and the node's name.
    struct Updating : RecNode
    {
        using RecNode::RecNode;
        void update(float) override { record("update"); }
    };
    auto* late = new Updating(log, "late");
    auto* early = new Updating(log, "early");
    late->scheduleUpdate();
    // Lower priorities run first. This node is scheduled second, so its place ahead of the other
    // comes from the priority and not from the order of the calls.
    early->scheduleUpdateWithPriority(-1);
    stepScheduler(0.1f);
    EXPECT_TRUE(log.empty());

    late->onEnter();
    early->onEnter();
    // Entering logs events of its own, which would get in the way of the comparison below.
    log.clear();
    stepScheduler(0.1f);
    EXPECT_EQ(log, (EventLog{"early.update", "late.update"}));

    late->unscheduleUpdate();
    log.clear();
    stepScheduler(0.1f);
    EXPECT_EQ(log, (EventLog{"early.update"}));

    early->pauseSchedulerAndActions();
    log.clear();
    stepScheduler(0.1f);
    EXPECT_TRUE(log.empty());

    // Pausing keeps the entry, and with it the scheduler's hold on the node. Cleanup removes it so
    // that the release below destroys the node while the log still exists.
    early->cleanup();
    late->release();
    early->release();
}

TEST(CCNodeTest, CleanupReachesTheWholeSubtree)
{
    CCNode* parent = makeNode();
    CCNode* child = makeNode();
    parent->addChild(child);
    // Both nodes must be running, or the actions would stay at zero updates merely because they
    // were paused.
    parent->onEnter();
    auto* parentAction = RecordingAction::make(100.0f);
    auto* childAction = RecordingAction::make(100.0f);
    parent->runAction(parentAction);
    child->runAction(childAction);

    parent->cleanup();
    stepScheduler(0.1f);
    EXPECT_EQ(parentAction->updates.size(), 0u);
    EXPECT_EQ(childAction->updates.size(), 0u);
    // The child's action is dropped too, though cleanup was called on the parent alone.
    EXPECT_EQ(childAction->retainCount(), 1u);

    parentAction->release();
    childAction->release();
    child->release();
    parent->release();
}

TEST(CCNodeTest, MovingToAnotherSchedulerOrActionManagerDropsTheOldEntries)
{
    CCNode* node = makeNode();
    node->onEnter();
    auto* action = RecordingAction::make(100.0f);
    node->runAction(action);

    auto* manager = new CCActionManager();
    node->setActionManager(manager);
    // The old manager has released the action; it is stopped and not carried over to the new
    // manager.
    EXPECT_EQ(action->retainCount(), 1u);
    EXPECT_EQ(node->getActionManager(), manager);
    EXPECT_EQ(manager->retainCount(), 2u);

    auto* scheduler = new CCScheduler();
    // Registered with the scheduler in use so far, so that the switch has an entry to drop.
    node->scheduleUpdate();
    node->setScheduler(scheduler);
    EXPECT_EQ(node->getScheduler(), scheduler);
    // The old scheduler no longer holds the node.
    EXPECT_EQ(node->retainCount(), 1u);

    // Setting the same manager again must leave its count unchanged: one reference for the test
    // and one for the node.
    node->setActionManager(manager);
    EXPECT_EQ(manager->retainCount(), 2u);

    node->release();
    manager->release();
    scheduler->release();
    action->release();
}

TEST(CCNodeTest, HeldObjectsSurviveBeingSetAgain)
{
    CCNode* node = makeNode();
    auto* object = new CCObject();
    node->setUserObject(object);
    // From here the node is the only owner. Setting the same object again must not release it
    // before retaining it, or it would be destroyed in between.
    object->release();
    node->setUserObject(object);
    EXPECT_EQ(object->retainCount(), 1u);
    EXPECT_EQ(node->getUserObject(), object);
    node->setUserObject(nullptr);
    EXPECT_EQ(node->getUserObject(), nullptr);
    node->release();
}

TEST(CCNodeTest, DestroyingAParentOrphansItsChildren)
{
    CCNode* parent = makeNode();
    CCNode* child = makeNode();
    parent->addChild(child);
    // This was the parent's last reference. The child lives on through the test's own, so its
    // parent pointer has to be cleared or it would point to freed memory.
    parent->release();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->retainCount(), 1u);
    child->release();
}

TEST(CCNodeTest, CameraWorksAboutTheAnchorPoint)
{
    EventLog log;
    RecNode* node = makeRecording<CCNode>(log, "node");
    node->setContentSize(CCSize(100, 100));
    node->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Keeps the node's own transform at identity despite the anchor, so the matrix it is drawn
    // with shows the camera's effect alone.
    node->ignoreAnchorPointForPosition(true);
    CCCamera* camera = node->getCamera();
    // The camera is made on first request and kept, so changes made through this pointer reach
    // later frames.
    EXPECT_EQ(node->getCamera(), camera);

    // Untouched, the camera changes nothing.
    drawFrame(node);
    EXPECT_TRUE(mat4Near(node->drawnWith(), identityMat4()));

    // An eye moved sideways looks along a slant; about the anchor, the anchor itself stays put.
    camera->setEyeXYZ(10, 0, 10);
    drawFrame(node);
    kmVec3 anchor;
    // The anchor in points is 0.5 * 100 = 50 on both axes.
    kmVec3Fill(&anchor, 50, 50, 0);
    kmVec3 seen;
    kmVec3TransformCoord(&seen, &anchor, &node->drawnWith());
    EXPECT_NEAR(seen.x, 50.0f, 1e-3f);
    EXPECT_NEAR(seen.y, 50.0f, 1e-3f);
    kmVec3 corner;
    kmVec3Fill(&corner, 0, 0, 0);
    kmVec3TransformCoord(&seen, &corner, &node->drawnWith());
    // The eye at (10, 0, 10) looks in at 45 degrees, so the 50 points from the corner to the
    // anchor shrink to 50 * cos 45 = 35.4 across. The corner's x lands near 14.6, which rules out
    // a camera that has no effect.
    EXPECT_GT(std::fabs(seen.x), 1.0f);

    node->release();
}

}  // namespace
