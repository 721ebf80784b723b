/*
 * Checks how a GL view turns a frame size, a design size and a resolution policy into scales, a
 * viewport and a visible area, and how it turns the platform's finger ids into touches for a
 * delegate. The tests drive a view without a window, and a recording delegate copies what each
 * touch phase delivers so that it can be examined after the call. Touch slots belong to the
 * process and not to a view, so a test that puts a finger down must lift it again before it ends.
 * A new design size also reaches the shared director and the matrix stacks, which both fixtures
 * reset after each test. The viewport and scissor test reads back GL state and therefore uses the
 * fixture built on GLTest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "support/DirectorFixture.h"
#include "support/GLTestContext.h"

namespace {

// Gives the platform hooks empty bodies, so a view can be created without a window and the tests
// exercise the logic of the base class alone.
class TestView : public CCEGLViewProtocol
{
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}

    // Returns the stored name itself, so a test sees how much of a long name was kept.
    const char* viewName() const { return m_szViewName; }
};

// Holds copied values instead of the CCTouch pointer, so a record does not depend on what happens
// to the touch after the delegate call.
struct SeenTouch
{
    // The slot number from 0 to 4, not the finger id that the platform passed in: finger 100 shows
    // up as 0 when it takes the first slot.
    int id;
    CCPoint point;
    CCPoint previous;
    // Stays at the point where the finger went down, through moves and the end.
    CCPoint start;
};

// One delegate call. The list may be empty, since an end or a cancel is delivered even when no
// finger matched.
struct TouchCall
{
    std::string phase;
    std::vector<SeenTouch> touches;  // ordered by id
};

// Records what each phase delivers, reading the touches while the call runs.
class RecordingTouchDelegate : public EGLTouchDelegate
{
public:
    void touchesBegan(CCSet* touches, CCEvent*) override { record("began", touches); }
    void touchesMoved(CCSet* touches, CCEvent*) override { record("moved", touches); }
    void touchesEnded(CCSet* touches, CCEvent*) override { record("ended", touches); }
    void touchesCancelled(CCSet* touches, CCEvent*) override { record("cancelled", touches); }

    std::vector<TouchCall> calls;

private:
    // Shared by the four phases. The cast is unchecked, so it relies on the view putting nothing
    // but CCTouch objects into the set.
    void record(const char* phase, CCSet* set)
    {
        TouchCall call{phase, {}};
        for (CCObject* object : *set) {
            auto* touch = static_cast<CCTouch*>(object);
            call.touches.push_back({touch->getID(), touch->getLocationInView(),
                                    touch->getPreviousLocationInView(), touch->getStartLocationInView()});
        }
        // Sorting removes the dependence on the set's iteration order, so tests can compare with a
        // fixed list of ids.
        std::sort(call.touches.begin(), call.touches.end(),
                  [](const SeenTouch& a, const SeenTouch& b) { return a.id < b.id; });
        calls.push_back(call);
    }
};

std::vector<int> ids(const TouchCall& call)
{
    std::vector<int> result;
    for (const SeenTouch& touch : call.touches) result.push_back(touch.id);
    return result;
}

// Setting a design size reaches the shared director: its window size, and its projection on
// the matrix stacks. The tests leave neither behind.
void endDirectorAndMatrices()
{
    endSharedDirector();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    // Model-view comes last so that it is the current matrix mode when the next test starts.
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

// For tests that make no GL queries of their own. Its teardown keeps a design size set in one test
// from showing up in the next.
class CCEGLViewProtocolTest : public testing::Test
{
protected:
    void TearDown() override { endDirectorAndMatrices(); }
};

class CCEGLViewProtocolGLTest : public GLTest
{
protected:
    void TearDown() override
    {
        // The reset runs before the base fixture takes down what it set up, hence the explicit
        // call to the base afterwards.
        endDirectorAndMatrices();
        GLTest::TearDown();
    }
};

// One row of the policy table: frame, design and policy go in, and the remaining values are what
// the view must report.
struct PolicyCase
{
    const char* name;
    CCSize frame;
    CCSize design;
    ResolutionPolicy policy;
    float scaleX;
    float scaleY;
    // Differs from the design size only under the fixed policies, which keep one side and
    // recompute the other: 480 x 320 at fixed height becomes 568 x 320 on 1136 x 640.
    CCSize designAfter;
    // In surface pixels, and the origin may be negative when the scaled design is larger than the
    // frame. The visible size and origin below are in design units.
    CCRect viewPort;
    CCSize visibleSize;
    CCPoint visibleOrigin;
};

TEST_F(CCEGLViewProtocolTest, NewViewHasNoScaleAndFrameSizeSetsTheDesignSize)
{
    TestView view;
    EXPECT_EQ(view.getScaleX(), 1.0f);
    EXPECT_EQ(view.getScaleY(), 1.0f);
    EXPECT_TRUE(view.getViewPortRect().equalsToRect(CCRect(0, 0, 0, 0)));

    // No design size was given, so the frame size serves as one.
    view.setFrameSize(1136, 640);
    EXPECT_TRUE(view.getFrameSize().equals(CCSize(1136, 640)));
    EXPECT_TRUE(view.getDesignResolutionSize().equals(CCSize(1136, 640)));
    // Unset policy: the design area is all there is.
    EXPECT_TRUE(view.getVisibleSize().equals(CCSize(1136, 640)));
    EXPECT_TRUE(view.getVisibleOrigin().equals(CCPoint(0, 0)));
}

TEST_F(CCEGLViewProtocolTest, DesignResolutionPolicies)
{
    // The ratios are 1.803 across and 2.4 down. Taking the smaller makes the viewport 640 * 1.803
    // = 1153.8 pixels high, which leaves bars of 191.1 pixels above and below.
    const float s = 2048.0f / 1136.0f;  // show all on 2048 x 1536: the width ratio is the smaller
    // No border takes the larger ratio, 2.4, so the viewport is 2726.4 pixels wide and starts at
    // -339.2; only 2048 / 2.4 = 853.3 design units are visible, starting at x = 141.3. Fixed
    // height derives the width from the height ratio and rounds it up: 1135 / 2 = 567.5 becomes
    // 568, the viewport is 1136 wide, and centring it on 1135 pixels puts its origin at -0.5.
    const PolicyCase cases[] = {
        {"show all, same aspect",
         {2048, 1536},
         {1024, 768},
         kResolutionShowAll,
         2,
         2,
         {1024, 768},
         {0, 0, 2048, 1536},
         {1024, 768},
         {0, 0}},
        {"show all, wider design",
         {2048, 1536},
         {1136, 640},
         kResolutionShowAll,
         s,
         s,
         {1136, 640},
         {0, (1536 - 640 * s) / 2, 2048, 640 * s},
         {1136, 640},
         {0, 0}},
        {"no border crops the sides",
         {2048, 1536},
         {1136, 640},
         kResolutionNoBorder,
         2.4f,
         2.4f,
         {1136, 640},
         {(2048 - 1136 * 2.4f) / 2, 0, 1136 * 2.4f, 1536},
         {2048 / 2.4f, 640},
         {(1136 - 2048 / 2.4f) / 2, 0}},
        {"exact fit distorts",
         {1000, 500},
         {500, 500},
         kResolutionExactFit,
         2,
         1,
         {500, 500},
         {0, 0, 1000, 500},
         {500, 500},
         {0, 0}},
        {"fixed height, same aspect",
         {960, 640},
         {480, 320},
         kResolutionFixedHeight,
         2,
         2,
         {480, 320},
         {0, 0, 960, 640},
         {480, 320},
         {0, 0}},
        {"fixed height widens the design",
         {1136, 640},
         {480, 320},
         kResolutionFixedHeight,
         2,
         2,
         {568, 320},
         {0, 0, 1136, 640},
         {568, 320},
         {0, 0}},
        {"fixed height rounds the width up",
         {1135, 640},
         {480, 320},
         kResolutionFixedHeight,
         2,
         2,
         {568, 320},
         {-0.5f, 0, 1136, 640},
         {568, 320},
         {0, 0}},
        {"fixed width heightens the design",
         {640, 1136},
         {320, 480},
         kResolutionFixedWidth,
         2,
         2,
         {320, 568},
         {0, 0, 640, 1136},
         {320, 568},
         {0, 0}},
        {"unknown policy keeps both ratios",
         {1000, 500},
         {250, 100},
         kResolutionUnKnown,
         4,
         5,
         {250, 100},
         {0, 0, 1000, 500},
         {250, 100},
         {0, 0}},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each row, so no scale or policy carries over from the row before.
        TestView view;
        view.setFrameSize(c.frame.width, c.frame.height);
        view.setDesignResolutionSize(c.design.width, c.design.height, c.policy);

        EXPECT_FLOAT_EQ(view.getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(view.getScaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, c.designAfter.width);
        EXPECT_FLOAT_EQ(view.getDesignResolutionSize().height, c.designAfter.height);
        const CCRect& vp = view.getViewPortRect();
        // The viewport and visible area come from products and differences of floats, some of them
        // expected to be zero, where a comparison in units of float precision would be too strict.
        EXPECT_NEAR(vp.origin.x, c.viewPort.origin.x, 1e-3);
        EXPECT_NEAR(vp.origin.y, c.viewPort.origin.y, 1e-3);
        EXPECT_NEAR(vp.size.width, c.viewPort.size.width, 1e-3);
        EXPECT_NEAR(vp.size.height, c.viewPort.size.height, 1e-3);
        EXPECT_NEAR(view.getVisibleSize().width, c.visibleSize.width, 1e-3);
        EXPECT_NEAR(view.getVisibleSize().height, c.visibleSize.height, 1e-3);
        EXPECT_NEAR(view.getVisibleOrigin().x, c.visibleOrigin.x, 1e-3);
        EXPECT_NEAR(view.getVisibleOrigin().y, c.visibleOrigin.y, 1e-3);
    }
}

// A zero on either side makes the view ignore the whole call, policy included, so the first scale
// of 960 / 480 = 2 stands.
TEST_F(CCEGLViewProtocolTest, ZeroDesignSizeChangesNothing)
{
    TestView view;
    view.setFrameSize(960, 640);
    view.setDesignResolutionSize(480, 320, kResolutionShowAll);
    view.setDesignResolutionSize(0, 320, kResolutionNoBorder);
    view.setDesignResolutionSize(480, 0, kResolutionNoBorder);

    EXPECT_TRUE(view.getDesignResolutionSize().equals(CCSize(480, 320)));
    EXPECT_EQ(view.getScaleX(), 2.0f);
    // Still show all: visible size is the design size, not the no-border one.
    EXPECT_TRUE(view.getVisibleSize().equals(CCSize(480, 320)));
}

// The director receives the size after the policy was applied: the scale is 640 / 320 = 2, so the
// width is 1136 / 2 = 568 and not the 480 that was asked for.
TEST_F(CCEGLViewProtocolTest, NewDesignResolutionBecomesTheDirectorsWindowSize)
{
    TestView view;
    view.setFrameSize(1136, 640);
    view.setDesignResolutionSize(480, 320, kResolutionFixedHeight);
    EXPECT_TRUE(CCDirector::sharedDirector()->getWinSize().equals(CCSize(568, 320)));
}

TEST_F(CCEGLViewProtocolTest, ViewNameIsCutTo50Characters)
{
    TestView view;
    view.setViewName("first");
    EXPECT_STREQ(view.viewName(), "first");
    // Null and an empty name are both ignored, and the earlier name stays.
    view.setViewName(nullptr);
    view.setViewName("");
    EXPECT_STREQ(view.viewName(), "first");

    // Longer than the limit, so the stored name must be cut and still end in a terminator, because
    // it is read back as a C string.
    const std::string longName(80, 'n');
    view.setViewName(longName.c_str());
    EXPECT_EQ(std::string(view.viewName()), std::string(50, 'n'));
}

// A point is mapped by subtracting the viewport origin and dividing by the scale. The move to
// (140, 500) gives (140 / 2, (500 - 320) / 2) = (70, 90), and the end at (200, 340) gives (100,
// 10).
TEST_F(CCEGLViewProtocolTest, TouchesAreMappedFromSurfacePixelsToDesignUnits)
{
    TestView view;
    RecordingTouchDelegate delegate;
    view.setTouchDelegate(&delegate);
    // Show all of 480 x 320 on 960 x 1280: scale 2, the design area starts 320 pixels down.
    view.setFrameSize(960, 1280);
    view.setDesignResolutionSize(480, 320, kResolutionShowAll);
    ASSERT_FLOAT_EQ(view.getViewPortRect().origin.y, 320);

    // The platform's id ties the three phases together; the delegate never sees the 7, only the
    // slot.
    const int64_t id[] = {7};
    const float x0[] = {100}, y0[] = {420};
    const float x1[] = {140}, y1[] = {500};
    view.handleTouchesBegin(1, id, x0, y0);
    view.handleTouchesMove(1, id, x1, y1);
    const float x2[] = {200}, y2[] = {340};
    view.handleTouchesEnd(1, id, x2, y2);

    // This has to stop the test on failure, because the lines below index into the recorded calls.
    ASSERT_EQ(delegate.calls.size(), 3u);
    EXPECT_EQ(delegate.calls[0].phase, "began");
    EXPECT_TRUE(delegate.calls[0].touches[0].point.equals(CCPoint(50, 50)));
    EXPECT_EQ(delegate.calls[1].phase, "moved");
    const SeenTouch& moved = delegate.calls[1].touches[0];
    EXPECT_TRUE(moved.point.equals(CCPoint(70, 90)));
    EXPECT_TRUE(moved.previous.equals(CCPoint(50, 50)));
    EXPECT_TRUE(moved.start.equals(CCPoint(50, 50)));
    EXPECT_EQ(delegate.calls[2].phase, "ended");
    EXPECT_TRUE(delegate.calls[2].touches[0].point.equals(CCPoint(100, 10)));
    EXPECT_TRUE(delegate.calls[2].touches[0].start.equals(CCPoint(50, 50)));
}

TEST_F(CCEGLViewProtocolTest, AtMostFiveTouchesLiveAndFreedSlotsAreReusedLowestFirst)
{
    TestView view;
    RecordingTouchDelegate delegate;
    view.setTouchDelegate(&delegate);
    // The design size equals the frame here, so the scale is 1 and coordinates arrive unchanged.
    view.setFrameSize(480, 320);

    // The arrays run in parallel: entry i of each describes one finger, so finger 104 is at (5,
    // 50).
    const int64_t six[] = {100, 101, 102, 103, 104, 105};
    const float xs[] = {1, 2, 3, 4, 5, 6};
    const float ys[] = {10, 20, 30, 40, 50, 60};
    // One event gives one delegate call, holding the five touches that got a slot.
    view.handleTouchesBegin(6, six, xs, ys);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(ids(delegate.calls[0]), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(delegate.calls[0].touches[4].point.equals(CCPoint(5, 50)));

    // The sixth finger never got a slot: its move is dropped and its end delivers nothing.
    const int64_t sixth[] = {105};
    view.handleTouchesMove(1, sixth, xs, ys);
    view.handleTouchesEnd(1, sixth, xs, ys);
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[1].phase, "ended");
    EXPECT_TRUE(delegate.calls[1].touches.empty());

    // Lifting slots 2 and 0 (as one event) frees them; new fingers take 0, then 2, then none.
    const int64_t lifted[] = {102, 100};
    // Fingers 101, 103 and 104 stay down and keep slots 1, 3 and 4.
    view.handleTouchesCancel(2, lifted, xs, ys);
    EXPECT_EQ(delegate.calls[2].phase, "cancelled");
    EXPECT_EQ(ids(delegate.calls[2]), (std::vector<int>{0, 2}));

    const int64_t fresh[] = {200, 201, 202};
    view.handleTouchesBegin(3, fresh, xs, ys);
    EXPECT_EQ(ids(delegate.calls[3]), (std::vector<int>{0, 2}));

    // A finger that is down again keeps its touch; the move reaches the slot it holds.
    const int64_t again[] = {201};
    view.handleTouchesBegin(1, again, xs, ys);
    // Still four calls: a begin whose only finger is already down reaches no delegate.
    EXPECT_EQ(delegate.calls.size(), 4u);
    const float far[] = {99};
    view.handleTouchesMove(1, again, far, far);
    ASSERT_EQ(delegate.calls.size(), 5u);
    EXPECT_EQ(ids(delegate.calls[4]), (std::vector<int>{2}));
    EXPECT_TRUE(delegate.calls[4].touches[0].point.equals(CCPoint(99, 99)));

    // The slots are the process's: every finger is lifted before the next test.
    const int64_t all[] = {101, 103, 104, 200, 201};
    view.handleTouchesCancel(5, all, xs, ys);
    EXPECT_EQ(ids(delegate.calls[5]).size(), 5u);
}

// A move without a known finger makes no call, but an end or a cancel makes one with an empty set,
// so a delegate must cope with that.
TEST_F(CCEGLViewProtocolTest, UnmappedFingersAreIgnoredButAnEndIsAlwaysReported)
{
    TestView view;
    RecordingTouchDelegate delegate;
    view.setTouchDelegate(&delegate);

    const int64_t unknown[] = {42};
    const float xy[] = {1};
    view.handleTouchesMove(1, unknown, xy, xy);
    EXPECT_TRUE(delegate.calls.empty());

    view.handleTouchesEnd(1, unknown, xy, xy);
    // Even a count of zero is reported as a cancel.
    view.handleTouchesCancel(0, unknown, xy, xy);
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[0].phase, "ended");
    EXPECT_TRUE(delegate.calls[0].touches.empty());
    EXPECT_EQ(delegate.calls[1].phase, "cancelled");
}

// The first view has no delegate and takes slot 0; the second then ends a touch whose begin it
// never saw.
TEST_F(CCEGLViewProtocolTest, TouchSlotsAreSharedByEveryView)
{
    TestView first;
    TestView second;
    RecordingTouchDelegate delegate;
    second.setTouchDelegate(&delegate);

    const int64_t finger[] = {9};
    const float xy[] = {4};
    first.handleTouchesBegin(1, finger, xy, xy);
    second.handleTouchesEnd(1, finger, xy, xy);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(ids(delegate.calls[0]), (std::vector<int>{0}));
}

TEST_F(CCEGLViewProtocolTest, TouchesWithoutADelegateAreStillTracked)
{
    TestView view;
    const int64_t finger[] = {3};
    const float xy[] = {4};
    // Slots are taken and freed whether or not anyone listens. Were the end skipped without a
    // delegate, the next finger would get slot 1.
    view.handleTouchesBegin(1, finger, xy, xy);
    view.handleTouchesMove(1, finger, xy, xy);
    view.handleTouchesEnd(1, finger, xy, xy);

    // The slot was freed on the end: a new finger gets slot 0 again.
    RecordingTouchDelegate delegate;
    view.setTouchDelegate(&delegate);
    const int64_t next[] = {5};
    view.handleTouchesBegin(1, next, xy, xy);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(ids(delegate.calls[0]), (std::vector<int>{0}));
    // Gives slot 0 back, since later tests expect to start with free slots.
    view.handleTouchesEnd(1, next, xy, xy);
}

TEST_F(CCEGLViewProtocolGLTest, ViewportAndScissorGoToGLInSurfacePixels)
{
    TestView view;
    view.setFrameSize(100, 100);

    GLint box[4] = {};
    // Without a design size the scale is 1, and the fraction is cut off rather than rounded: 100.7
    // becomes 100.
    view.setViewPortInPoints(0, 0, 100.7f, 50);
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{0, 0, 100, 50}));

    // Show all of 50 x 25 on 100 x 100: scale 2, design area 25 pixels up.
    view.setDesignResolutionSize(50, 25, kResolutionShowAll);
    // Positions are scaled and then moved by the viewport origin, sizes are only scaled: x = 1 *
    // 2, y = 2 * 2 + 25 = 29, width = 3.9 * 2 = 7.8 cut to 7, height = 8.
    view.setViewPortInPoints(1, 2, 3.9f, 4);
    glGetIntegerv(GL_VIEWPORT, box);
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{2, 29, 7, 8}));

    view.setScissorInPoints(5, 6, 10, 12);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(std::vector<GLint>(box, box + 4), (std::vector<GLint>{10, 37, 20, 24}));
    // The getter undoes the mapping and answers in design units: (37 - 25) / 2 = 6.
    EXPECT_TRUE(view.getScissorRect().equalsToRect(CCRect(5, 6, 10, 12)));

    // Setting the box does not switch the scissor test on. The view's answer follows direct GL
    // calls, so it cannot be a flag kept by the setter.
    EXPECT_FALSE(view.isScissorEnabled());
    glEnable(GL_SCISSOR_TEST);
    EXPECT_TRUE(view.isScissorEnabled());
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace
