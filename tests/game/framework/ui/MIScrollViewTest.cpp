/*
 * Places a scroll view by fractions of its parent, then sends it presses, moves and releases at
 * stage points and reads back how many touches it holds and whether the last one became a drag. A
 * second touch receiver, either a swallowing layer or a menu, shows in which order touches are
 * handed out, since a swallowed touch never reaches receivers with a higher priority number.
 * Reference counts show when the touch dispatcher holds the view.
 */
#include <gtest/gtest.h>

#include "framework/ui/MIScrollView.h"
#include "game/framework/net/StageTestSupport.h"
#include "game/framework/ui/SwallowingLayer.h"

namespace {

class ClickTarget : public CCObject
{
public:
    void onClick(CCObject*) { ++clicks; }
    int clicks = 0;
};

class MIScrollViewTest : public StageTest
{
protected:
    // The middle half of the stage: x 120..360, y 80..240 (view points, y down, alike).
    MIScrollView* addView(int priority)
    {
        auto* container = CCLayer::create();
        container->setContentSize(CCSize(480, 320));
        // The rectangle gives centre and size as fractions: 0.5 * 480 = 240 wide around x 240, so
        // the left edge is at 120. A last argument of 1 adds the view to mainLayer; 0 leaves it
        // without a parent.
        return MIScrollView::create(CCRect(0.5f, 0.5f, 0.5f, 0.5f), priority, mainLayer, container, 1);
    }
};

TEST_F(MIScrollViewTest, CoversItsRectangleOfTheParent)
{
    MIScrollView* view = addView(3);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), mainLayer);
    EXPECT_FLOAT_EQ(view->getViewSize().width, 240);
    EXPECT_FLOAT_EQ(view->getViewSize().height, 160);
    EXPECT_FLOAT_EQ(view->getPositionX(), 120);
    EXPECT_FLOAT_EQ(view->getPositionY(), 80);
    EXPECT_EQ(view->getTouchPriority(), 3);
    // The content size is the container's, twice the view's own width.
    EXPECT_FLOAT_EQ(view->getContentSize().width, 480);

    // Inside a moved parent the box's origin is in world space.
    mainLayer->setPosition(CCPoint(10, 20));
    const CCRect world = view->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(world.origin.x, 130);
    EXPECT_FLOAT_EQ(world.origin.y, 100);
    EXPECT_FLOAT_EQ(world.size.width, 240);
    EXPECT_FLOAT_EQ(world.size.height, 160);

    MIScrollView* loose = MIScrollView::create(CCRect(0.5f, 0.5f, 0.25f, 0.25f), 0, mainLayer, nullptr, 0);
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_NE(loose->getContainer(), nullptr);
}

TEST_F(MIScrollViewTest, ATouchIsADragOnceItMovesMoreThanNinePointsInWholePoints)
{
    MIScrollView* view = addView(0);
    struct Case
    {
        // The whole parts of both distances are added: (5, -4) gives 9 and is no drag, (5, -5)
        // gives 10 and is one. (9.5, 0.9) counts as 9 + 0, although the plain sum is 10.4.
        float dx, dy;
        bool drag;
    };
    // View points, y down: a negative dy is upwards.
    const Case cases[] = {
        {5, -4, false}, {5, -5, true}, {-5, 4, false},   {-5, 5, true},
        {0, 9, false},  {0, 10, true}, {9.9f, 0, false}, {9.5f, 0.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        press(240, 160);
        ASSERT_EQ(view->heldTouches(), 1u);
        EXPECT_FALSE(view->isTouchMoved());
        moveTo(240 + c.dx, 160 + c.dy);
        EXPECT_EQ(view->isTouchMoved(), c.drag);
        release(240 + c.dx, 160 + c.dy);
    }

    // A drag stays one when the finger comes back, and after the release, until the next touch.
    press(240, 160);
    moveTo(252, 160);
    moveTo(240, 160);
    EXPECT_TRUE(view->isTouchMoved());
    release(240, 160);
    EXPECT_TRUE(view->isTouchMoved());
    press(240, 160);
    EXPECT_FALSE(view->isTouchMoved());
    release(240, 160);
}

TEST_F(MIScrollViewTest, AChangedPriorityTakesEffectAtTheNextContainer)
{
    MIScrollView* view = addView(0);
    // Priority 5 comes after the view's 0, so the guard swallows the touch only once the view has
    // it.
    auto* guard = SwallowingLayer::create(5);
    mainLayer->addChild(guard);

    press(240, 160);
    EXPECT_EQ(view->heldTouches(), 1u);
    EXPECT_EQ(guard->began, 1);
    release(240, 160);

    view->setTouchPriority(10);
    EXPECT_EQ(view->getTouchPriority(), 10);
    press(240, 160);
    EXPECT_EQ(view->heldTouches(), 1u) << "registered again before its container changed";
    release(240, 160);

    // Changing the container registers the view again, now at 10, behind the guard.
    view->setContainer(CCLayer::create());
    press(240, 160);
    EXPECT_EQ(view->heldTouches(), 0u);
    // All three presses reached the guard, as the view did not swallow the two it held.
    EXPECT_EQ(guard->began, 3);
    release(240, 160);
}

TEST_F(MIScrollViewTest, TheViewNeverSwallowsSoAButtonAfterItStillGetsTheTouch)
{
    struct Case
    {
        // At -1 the menu comes before the view and swallows the touch; at 1 it comes after.
        int buttonPriority;
        bool viewSeesIt;
    };
    const Case cases[] = {{-1, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttonPriority);
        MIScrollView* view = addView(0);
        ClickTarget target;
        CCMenuItem* item = CCMenuItem::create(&target, menu_selector(ClickTarget::onClick));
        item->setContentSize(CCSize(40, 40));
        item->setPosition(CCPoint(240, 160));
        CCMenu* menu = CCMenu::create(item, nullptr);
        // A menu starts at the centre of the window; at the origin, the item's position is a stage
        // point.
        menu->setPosition(CCPoint(0, 0));
        menu->setTouchPriority(c.buttonPriority);
        mainLayer->addChild(menu);

        press(240, 160);
        EXPECT_EQ(view->heldTouches(), c.viewSeesIt ? 1u : 0u);
        release(240, 160);
        EXPECT_EQ(target.clicks, 1);

        // The target dies with this pass of the loop, so the menu calling it has to go first.
        menu->removeFromParentAndCleanup(true);
        view->removeFromParentAndCleanup(true);
    }
}

TEST_F(MIScrollViewTest, AViewOffStageTakesNoTouchesAndIsNotKeptByTheDispatcher)
{
    // Covering the whole stage, the view would hold the press below if it were registered.
    MIScrollView* loose = MIScrollView::create(CCRect(0.5f, 0.5f, 1, 1), -5, mainLayer, CCLayer::create(), 0);
    loose->retain();
    loose->setContainer(CCLayer::create());
    tick();  // drains the pool
    EXPECT_EQ(loose->retainCount(), 1u) << "held by the touch dispatcher while off stage";
    press(240, 160);
    EXPECT_EQ(loose->heldTouches(), 0u);
    release(240, 160);

    // On stage it registers at its priority; off stage again it lets go.
    mainLayer->addChild(loose);
    press(240, 160);
    EXPECT_EQ(loose->heldTouches(), 1u);
    release(240, 160);
    loose->removeFromParentAndCleanup(true);
    tick();
    // Only the test's own reference is left, so neither the parent nor the dispatcher still holds
    // the view.
    EXPECT_EQ(loose->retainCount(), 1u);
    loose->release();
}

}  // namespace
