#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "engine.h"
#include "engine/scene/WindowTestSupport.h"

namespace {

struct RecordingScrollDelegate : CCScrollViewDelegate
{
    void scrollViewDidScroll(CCScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(CCScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

// Distance in design units (one per pixel here) that a finger must move before a drag starts.
float moveThreshold()
{
    return 7.0f / 160.0f * static_cast<float>(CCDevice::getDPI());
}

class ScrollViewTest : public WindowTest
{
protected:
    // A 100 x 80 view at (20, 20) over a container of the given size.
    CCScrollView* addView(CCScrollViewDirection direction, CCSize content, bool bounceable)
    {
        CCScrollView* view = CCScrollView::create(CCSize(100, 80));
        view->setDirection(direction);
        view->setBounceable(bounceable);
        view->setContentSize(content);
        view->setPosition(CCPoint(20, 20));
        view->setDelegate(&delegate);
        scene->addChild(view);
        return view;
    }

    // Touches reach GL coordinates through the projection: a few hundredths off per step.
    static void expectOffset(CCScrollView* view, float x, float y)
    {
        EXPECT_NEAR(view->getContentOffset().x, x, 0.2f);
        EXPECT_NEAR(view->getContentOffset().y, y, 0.2f);
    }

    RecordingScrollDelegate delegate;
};

TEST_F(ScrollViewTest, DragMovesNothingUntilPastTheThresholdThenTheFullStepAlongTheAxis)
{
    // Moves as multiples of a 3-4-5 triangle: one just short of the threshold, one past it.
    const float threshold = moveThreshold();
    const float shortUnit = std::max(1.0f, std::floor((threshold - 0.5f) / 5.0f));
    const float longUnit = std::floor(threshold / 5.0f) + 1.0f;
    ASSERT_LT(5 * shortUnit, threshold);

    struct Case
    {
        const char* name;
        CCScrollViewDirection direction;
        // Unit moves: the threshold is measured along the axis (or the length for both).
        CCPoint shortMove;
        CCPoint longMove;
        // What a step of (5, 6) moves the container by.
        CCPoint step;
    };
    const Case cases[] = {
        {"vertical", kCCScrollViewDirectionVertical, {0, 5}, {3, 5}, {0, 6}},
        {"horizontal", kCCScrollViewDirectionHorizontal, {5, 0}, {5, 3}, {5, 0}},
        {"both", kCCScrollViewDirectionBoth, {3, 4}, {3, 4}, {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCScrollView* view = addView(c.direction, CCSize(400, 400), true);
        view->setContentOffset(CCPoint(-150, -160));
        delegate.scrolls = 0;

        const CCPoint start(70, 60);
        press(start.x, start.y);
        EXPECT_EQ(view->heldTouches(), 1u);
        const CCPoint near = start + c.shortMove * shortUnit;
        moveTo(near.x, near.y);
        EXPECT_FALSE(view->isTouchMoved());
        expectOffset(view, -150, -160);
        EXPECT_EQ(delegate.scrolls, 0);

        // Past the threshold: the drag starts, the container stays.
        const CCPoint far = start + c.longMove * longUnit;
        moveTo(far.x, far.y);
        EXPECT_TRUE(view->isTouchMoved());
        expectOffset(view, -150, -160);

        // Every later move, however small, moves by its full step on the scroll axis.
        moveTo(far.x + 5, far.y + 6);
        expectOffset(view, -150 + c.step.x, -160 + c.step.y);
        moveTo(far.x + 4, far.y + 5);
        expectOffset(view, -150 + c.step.x - c.step.x / 5, -160 + c.step.y - c.step.y / 6);

        release(far.x + 4, far.y + 5);
        view->removeFromParentAndCleanup(true);
    }
}

TEST_F(ScrollViewTest, ReleaseAfterADragSlowsByFivePercentAFrameThenSpringsBackIntoRange)
{
    // 400 high in an 80 high view: offsets -320..0, bouncing to 16 past either end.
    CCScrollView* view = addView(kCCScrollViewDirectionVertical, CCSize(100, 400), true);
    view->setContentOffset(CCPoint(0, -100));

    press(70, 30);
    moveTo(70, 50);  // starts the drag
    for (int i = 1; i <= 3; ++i) moveTo(70, 50 + 12 * i);
    expectOffset(view, 0, -64);
    release(70, 86);

    std::vector<float> ys{view->getContentOffset().y};
    float firstStep = 0;
    float previousStep = 0;
    int steps = 0;
    // Sliding: each frame moves by 0.95 of the one before, until the container passes the
    // bouncing limit (after eight steps: -64 + 12 (1 - 0.95^8) / 0.05 > 16).
    while (ys.back() <= 16 && ys.size() < 60) {
        frame();
        ys.push_back(view->getContentOffset().y);
        const float step = ys.back() - ys[ys.size() - 2];
        if (step == 0 && steps == 0) continue;  // the callback's first frame only starts it
        if (steps == 0) {
            firstStep = step;
            EXPECT_NEAR(step, 12, 0.05f);
        } else {
            EXPECT_NEAR(step / previousStep, 0.95f, 1e-4f);
        }
        previousStep = step;
        ++steps;
    }
    ASSERT_EQ(steps, 8);
    EXPECT_NEAR(ys.back(), ys.front() + firstStep * (1 - std::pow(0.95, 8)) / 0.05, 1e-3);

    // Then back to the top within 0.15 s (nine frames, and the action's first frame, which only
    // starts it).
    float last = ys.back();
    int frames = 0;
    while (view->getContentOffset().y != 0 && frames < 20) {
        frame();
        ++frames;
        const float y = view->getContentOffset().y;
        EXPECT_LE(y, last);
        EXPECT_GE(y, 0);
        last = y;
    }
    EXPECT_EQ(frames, 10);
    for (int i = 0; i < 5; ++i) frame();
    expectOffset(view, 0, 0);
}

TEST_F(ScrollViewTest, ATapStartsNeitherSlidingNorSpringingBack)
{
    CCScrollView* view = addView(kCCScrollViewDirectionVertical, CCSize(100, 400), true);
    // Past the top: only a release after a drag brings it back.
    view->setContentOffset(CCPoint(0, 30));
    press(70, 60);
    moveTo(70, 62);
    release(70, 62);
    EXPECT_FALSE(view->isDragging());
    for (int i = 0; i < 30; ++i) frame();
    expectOffset(view, 0, 30);

    // The same after a drag springs back.
    press(70, 60);
    moveTo(70, 40);
    moveTo(70, 39);
    release(70, 39);
    for (int i = 0; i < 30; ++i) frame();
    expectOffset(view, 0, 0);
}

TEST_F(ScrollViewTest, ANonBouncingViewClampsToTheContentAndTheFixedAxisToOne)
{
    struct Case
    {
        const char* name;
        CCScrollViewDirection direction;
        CCPoint requested;
        CCPoint expected;
    };
    // 300 x 400 content in a 100 x 80 view: x from -200 to 0, y from -320 to 0.
    const Case cases[] = {
        {"vertical, right and below", kCCScrollViewDirectionVertical, {50, -500}, {1, -320}},
        {"vertical, left and above", kCCScrollViewDirectionVertical, {-50, 20}, {-1, 0}},
        {"vertical, inside", kCCScrollViewDirectionVertical, {0.5f, -100}, {0.5f, -100}},
        {"horizontal, left and above", kCCScrollViewDirectionHorizontal, {-500, 50}, {-200, 1}},
        {"horizontal, right and below", kCCScrollViewDirectionHorizontal, {20, -50}, {0, -1}},
        {"both", kCCScrollViewDirectionBoth, {-500, 50}, {-200, 0}},
        {"both, other corner", kCCScrollViewDirectionBoth, {20, -999}, {0, -320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCScrollView* view = addView(c.direction, CCSize(300, 400), false);
        view->setContentOffset(c.requested);
        expectOffset(view, c.expected.x, c.expected.y);
        view->removeFromParentAndCleanup(true);
    }

    // Content shorter than the view rests against the top, whatever is asked.
    CCScrollView* shortView = addView(kCCScrollViewDirectionVertical, CCSize(100, 50), false);
    shortView->setContentOffset(CCPoint(0, 0));
    expectOffset(shortView, 0, 30);
    shortView->setBounceable(true);
    shortView->setContentOffset(CCPoint(0, -40));
    shortView->relocateContainer(false);
    expectOffset(shortView, 0, 30);
}

TEST_F(ScrollViewTest, AnimatedOffsetTakesAFifthOfASecondAndIsNotClamped)
{
    CCScrollView* view = addView(kCCScrollViewDirectionVertical, CCSize(100, 400), false);
    view->setContentOffset(CCPoint(0, 50), true);
    for (int i = 0; i < 12; ++i) frame();
    expectOffset(view, 0, 50);
    EXPECT_GE(delegate.scrolls, 9);

    // Zooming to the current scale tells nobody.
    const int zooms = delegate.zooms;
    view->setZoomScale(1.0f);
    EXPECT_EQ(delegate.zooms, zooms);
}

TEST_F(ScrollViewTest, AViewHiddenDuringADragLetsGoAndTakesTouchesAgainWhenShown)
{
    CCScrollView* view = addView(kCCScrollViewDirectionVertical, CCSize(100, 400), false);
    view->setContentOffset(CCPoint(0, -160));
    press(70, 60);
    moveTo(70, 80);
    ASSERT_TRUE(view->isTouchMoved());
    view->setVisible(false);
    release(70, 80);
    EXPECT_EQ(view->heldTouches(), 0u);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());

    view->setVisible(true);
    frame();
    const float y = view->getContentOffset().y;
    press(70, 60);
    moveTo(70, 80);
    moveTo(70, 90);
    EXPECT_NEAR(view->getContentOffset().y, y + 10, 0.05f);
    release(70, 90);
}

TEST_F(ScrollViewTest, NestedViewsDrawOnlyInsideBothRectanglesAndRestoreTheScissor)
{
    // Outer: world (10, 10) to (110, 70), blue. Inner, in the outer's content: world (70, 40)
    // to (150, 90), red.
    CCScrollView* outer = CCScrollView::create(CCSize(100, 60));
    outer->setPosition(CCPoint(10, 10));
    outer->addChild(CCLayerColor::create(ccColor4B{0, 0, 255, 255}, 200, 200));
    CCScrollView* inner = CCScrollView::create(CCSize(80, 50));
    inner->setPosition(CCPoint(60, 30));
    inner->addChild(CCLayerColor::create(ccColor4B{255, 0, 0, 255}, 300, 300));
    outer->addChild(inner, 1);
    PixelProbe* insideOuter = PixelProbe::create({});
    outer->addChild(insideOuter, 2);
    scene->addChild(outer);
    PixelProbe* probe = PixelProbe::create({{90, 55}, {130, 55}, {90, 80}, {50, 30}, {5, 5}, {108, 68}});
    scene->addChild(probe, INT_MAX);

    frame();
    ASSERT_EQ(probe->pixels.size(), 6u);
    const GLPixel red{255, 0, 0, 255};
    const GLPixel blue{0, 0, 255, 255};
    const GLPixel black{0, 0, 0, 255};
    EXPECT_TRUE(pixelNear(probe->pixels[0], red));    // both rectangles
    EXPECT_TRUE(pixelNear(probe->pixels[1], black));  // the inner's only, to the right
    EXPECT_TRUE(pixelNear(probe->pixels[2], black));  // the inner's only, above
    EXPECT_TRUE(pixelNear(probe->pixels[3], blue));   // the outer's only
    EXPECT_TRUE(pixelNear(probe->pixels[4], black));  // neither
    EXPECT_TRUE(pixelNear(probe->pixels[5], red));    // the common corner

    // After the inner view the outer's clip is back; after the outer none is left on.
    EXPECT_TRUE(insideOuter->scissorEnabled);
    EXPECT_EQ(std::vector<GLint>(insideOuter->scissorBox, insideOuter->scissorBox + 4),
              (std::vector<GLint>{10, 10, 100, 60}));
    EXPECT_FALSE(probe->scissorEnabled);
}

TEST_F(ScrollViewTest, AViewOutsideItsParentsClipDrawsNothingAndRestoresTheParentsClip)
{
    // Outer: world (10, 10) to (70, 70). Inner: world (100, 10) to (140, 50), its content moved
    // left so that it covers the outer's rectangle too.
    CCScrollView* outer = CCScrollView::create(CCSize(60, 60));
    outer->setPosition(CCPoint(10, 10));
    outer->addChild(CCLayerColor::create(ccColor4B{0, 0, 255, 255}, 200, 200));
    CCScrollView* inner = CCScrollView::create(CCSize(40, 40));
    inner->setPosition(CCPoint(90, 0));
    inner->addChild(CCLayerColor::create(ccColor4B{255, 0, 0, 255}, 200, 200));
    inner->setContentOffset(CCPoint(-100, 0));
    outer->addChild(inner, 1);
    PixelProbe* insideOuter = PixelProbe::create({});
    outer->addChild(insideOuter, 2);
    scene->addChild(outer);
    PixelProbe* probe = PixelProbe::create({{40, 40}, {120, 30}, {80, 40}});
    scene->addChild(probe, INT_MAX);

    frame();
    ASSERT_EQ(probe->pixels.size(), 3u);
    // The outer's own content only: the inner one's rows do not leak into the outer's rectangle.
    EXPECT_TRUE(pixelNear(probe->pixels[0], GLPixel{0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(probe->pixels[1], GLPixel{0, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(probe->pixels[2], GLPixel{0, 0, 0, 255}));
    EXPECT_TRUE(insideOuter->scissorEnabled);
    EXPECT_EQ(std::vector<GLint>(insideOuter->scissorBox, insideOuter->scissorBox + 4),
              (std::vector<GLint>{10, 10, 60, 60}));
    EXPECT_FALSE(probe->scissorEnabled);
}

TEST_F(ScrollViewTest, TouchesOutsideTheScaledViewAreNotClaimed)
{
    // Inside a parent scaled by 0.5 the 100 x 80 view covers world (10, 10) to (60, 50).
    auto* parent = new CCNode();
    parent->autorelease();
    parent->setScale(0.5f);
    scene->addChild(parent);
    CCScrollView* view = CCScrollView::create(CCSize(100, 80));
    view->setPosition(CCPoint(20, 20));
    parent->addChild(view);
    frame();

    press(80, 40);
    EXPECT_EQ(view->heldTouches(), 0u);
    release(80, 40);
    press(30, 30);
    EXPECT_EQ(view->heldTouches(), 1u);
    release(30, 30);
    EXPECT_EQ(view->heldTouches(), 0u);
}

}  // namespace
