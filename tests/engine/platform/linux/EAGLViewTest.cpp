#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine.h"
#include "support/DirectorFixture.h"
#include "support/GLTestContext.h"
#include "support/SDLInput.h"

namespace {

// Finger and text input as the window system queues it; fingers as fractions of the window.
namespace sdl {

void push(SDL_Event event)
{
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void finger(uint32_t window, Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.windowID = window;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
}

void text(Uint32 type, const char* utf8)
{
    SDL_Event e{};
    e.type = type;
    char* target = type == SDL_TEXTINPUT ? e.text.text : e.edit.text;
    std::snprintf(target, SDL_TEXTINPUTEVENT_TEXT_SIZE, "%s", utf8);
    push(e);
}

void key(SDL_Keycode sym)
{
    SDL_Event e{};
    e.key.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    push(e);
}

}  // namespace sdl

constexpr int kWidth = 160;
constexpr int kHeight = 120;

using Log = std::vector<std::string>;

// Drawn last in the scene: reads pixels back before the frame is presented.
class PixelProbe : public CCNode
{
public:
    struct Sample
    {
        int x;
        int y;
    };

    explicit PixelProbe(std::vector<Sample> samples) : m_samples(std::move(samples)) {}

    void draw() override
    {
        ++draws;
        pixels.clear();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (const Sample& s : m_samples) {
            GLPixel pixel;
            glReadPixels(s.x, s.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
            pixels.push_back(pixel);
        }
    }

    int draws = 0;
    std::vector<GLPixel> pixels;

private:
    std::vector<Sample> m_samples;
};

// Logs where each single touch lands, in design units and in GL coordinates.
class TouchLayer : public CCLayer
{
public:
    explicit TouchLayer(Log& log) : m_log(log) {}

    bool ccTouchBegan(CCTouch* touch, CCEvent*) override
    {
        add("began", touch);
        return true;
    }
    void ccTouchMoved(CCTouch* touch, CCEvent*) override { add("moved", touch); }
    void ccTouchEnded(CCTouch* touch, CCEvent*) override { add("ended", touch); }

    std::vector<CCPoint> views;
    std::vector<CCPoint> gl;

private:
    void add(const char* phase, CCTouch* touch)
    {
        m_log.push_back(std::string(phase) + " " + std::to_string(touch->getID()));
        views.push_back(touch->getLocationInView());
        // What CCTouch::getLocation gives.
        gl.push_back(CCDirector::sharedDirector()->convertToGL(touch->getLocationInView()));
    }

    Log& m_log;
};

// Text-input receiver that takes the keyboard whenever asked.
class RecordingIME : public CCIMEDelegate
{
public:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int length) override
    {
        log.push_back("insert " + std::string(text, length));
    }
    void deleteBackward() override { log.push_back("delete"); }
    void keyboardWillShow(CCKeyboardNotificationInfo& info) override { add("willShow", info); }
    void keyboardDidShow(CCKeyboardNotificationInfo& info) override { add("didShow", info); }
    void keyboardWillHide(CCKeyboardNotificationInfo& info) override { add("willHide", info); }
    void keyboardDidHide(CCKeyboardNotificationInfo& info) override { add("didHide", info); }

    Log log;
    std::vector<CCKeyboardNotificationInfo> infos;

private:
    void add(const char* name, const CCKeyboardNotificationInfo& info)
    {
        log.push_back(name);
        infos.push_back(info);
    }
};

class FakeTextField : public EAGLSubview
{
public:
    bool isFirstResponder() override { return focused; }
    void resignFirstResponder() override
    {
        focused = false;
        ++resigned;
    }

    bool focused = false;
    int resigned = 0;
};

void expectRect(const CCRect& rect, float x, float y, float w, float h)
{
    EXPECT_FLOAT_EQ(rect.origin.x, x);
    EXPECT_FLOAT_EQ(rect.origin.y, y);
    EXPECT_FLOAT_EQ(rect.size.width, w);
    EXPECT_FLOAT_EQ(rect.size.height, h);
}

void expectPoint(const CCPoint& point, float x, float y, float tolerance = 1e-3f)
{
    EXPECT_NEAR(point.x, x, tolerance);
    EXPECT_NEAR(point.y, y, tolerance);
}

// The engine as the application starts it: the GL view in a real window, attached to the
// director, running a scene. Every event goes through SDL's queue.
class EAGLViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        eagl = EAGLView::viewWithFrame(CCRect(0, 0, kWidth, kHeight), kEAGLColorFormatRGBA8,
                                       GL_DEPTH_COMPONENT16);
        ASSERT_NE(eagl, nullptr) << "no OpenGL ES window";
        eagl->retain();
        windowId = eagl->context()->getWindowId();

        // The shared view outlives windows: back to this one's size, one unit per pixel, no policy.
        view = CCEGLView::sharedOpenGLView();
        view->setFrameSize(kWidth, kHeight);
        view->setDesignResolutionSize(kWidth, kHeight, kResolutionUnKnown);
        director = CCDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setDisplayStats(false);
        director->setAnimationInterval(1.0 / 60);
        scene = CCScene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }

    void TearDown() override
    {
        // The scene leaves while the test's layers and logs still exist; the shared view keeps
        // no delegate of this test.
        endSharedDirector();
        CCPoolManager::sharedPoolManager()->pop();
        if (view != nullptr) view->setTouchDelegate(nullptr);
        if (eagl != nullptr) eagl->release();
    }

    // Whatever arrived since the last pass of the event loop.
    static void pump() { CCEventPump::sharedEventPump()->pump(); }

    // One frame, then the events that arrived before the next.
    void frame()
    {
        director->mainLoop();
        pump();
    }

    TouchLayer* addTouchLayer(Log& log)
    {
        auto* layer = new TouchLayer(log);
        layer->init();
        layer->autorelease();
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        return layer;
    }

    EAGLView* eagl = nullptr;
    uint32_t windowId = 0;
    CCEGLView* view = nullptr;
    CCDirector* director = nullptr;
    CCScene* scene = nullptr;
};

TEST_F(EAGLViewTest, DesignSizeIsTheSurfaceInPixels)
{
    EXPECT_EQ(EAGLView::sharedEGLView(), eagl);
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(eagl->getWidth(), kWidth);
    EXPECT_EQ(eagl->getHeight(), kHeight);
    EXPECT_TRUE(view->getFrameSize().equals(CCSize(kWidth, kHeight)));
    EXPECT_TRUE(director->getWinSize().equals(CCSize(kWidth, kHeight)));

    // The window's first layout reads the surface back and draws.
    pump();
    EXPECT_TRUE(eagl->surfaceSize().equals(CCSize(kWidth, kHeight)));

    GLint depthBits = 0;
    GLint stencilBits = -1;
    GLint framebuffer = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_GE(depthBits, 16);
    EXPECT_EQ(stencilBits, 0);
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(eagl->renderer()->pixelFormat(), static_cast<GLuint>(GL_RGBA8_OES));
    EXPECT_EQ(EAGLView::convertPixelFormat(kEAGLColorFormatRGB565), static_cast<GLenum>(GL_RGB565));
}

TEST_F(EAGLViewTest, ColourLayerIsDrawnWithItsColourAndOpacity)
{
    CCLayerColor* full = CCLayerColor::create(ccColor4B{255, 0, 0, 128});
    scene->addChild(full);
    CCLayerColor* corner = CCLayerColor::create(ccColor4B{0, 0, 255, 255}, kWidth / 2, kHeight / 2);
    scene->addChild(corner);
    auto* probe = new PixelProbe({{20, 20}, {120, 90}, {kWidth / 2 + 4, 10}});
    scene->addChild(probe, INT_MAX);
    probe->release();

    frame();
    ASSERT_GE(probe->draws, 1);
    const GLPixel blue{0, 0, 255, 255};
    EXPECT_PRED3([](GLPixel a, GLPixel b, int t) { return a.near(b, t); }, probe->pixels[0], blue, 1);
    // Red at alpha 128/255 over the black clear colour.
    EXPECT_NEAR(probe->pixels[1].r, 128, 2);
    EXPECT_EQ(probe->pixels[1].g, 0);
    EXPECT_EQ(probe->pixels[1].b, 0);
    EXPECT_NEAR(probe->pixels[2].r, 128, 2);

    full->setOpacity(64);
    frame();
    EXPECT_NEAR(probe->pixels[1].r, 64, 2);
    full->setColor(ccColor3B{0, 255, 0});
    frame();
    EXPECT_EQ(probe->pixels[1].r, 0);
    EXPECT_NEAR(probe->pixels[1].g, 64, 2);
}

TEST_F(EAGLViewTest, MouseAndFingerEventsReachTouchHandlersInDesignUnitsUnderEveryPolicy)
{
    struct Case
    {
        const char* name;
        ResolutionPolicy policy;
        // Where window point (40, 30) lands, and the design size.
        CCPoint at;
        CCSize design;
    };
    const Case cases[] = {
        {"unset", kResolutionUnKnown, {40, 30}, {kWidth, kHeight}},
        {"show all", kResolutionShowAll, {20 / 1.5f, 20}, {80, 80}},
        {"no border", kResolutionNoBorder, {20, 25}, {80, 80}},
        {"exact fit", kResolutionExactFit, {20, 20}, {80, 80}},
        {"fixed height", kResolutionFixedHeight, {40.25f / 1.5f, 20}, {107, 80}},
        {"fixed width", kResolutionFixedWidth, {20, 15}, {80, 60}},
    };

    Log log;
    TouchLayer* layer = addTouchLayer(log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.policy != kResolutionUnKnown) view->setDesignResolutionSize(80, 80, c.policy);
        ASSERT_TRUE(view->getDesignResolutionSize().equals(c.design));
        ASSERT_TRUE(director->getWinSize().equals(c.design));
        log.clear();
        layer->views.clear();
        layer->gl.clear();

        // The mouse: down at (40, 30), dragged to the window's centre, released there.
        sdlinput::mouseMotion(windowId, 30, 30);  // hovering: no touch
        sdlinput::mouseButton(windowId, 40, 30, true);
        sdlinput::mouseMotion(windowId, 80, 60);
        sdlinput::mouseButton(windowId, 80, 60, false);
        // A finger at the same place.
        sdl::finger(windowId, SDL_FINGERDOWN, 7, 0.25f, 0.25f);
        sdl::finger(windowId, SDL_FINGERUP, 7, 0.25f, 0.25f);
        pump();

        ASSERT_EQ(log, (Log{"began 0", "moved 0", "ended 0", "began 0", "ended 0"}));
        expectPoint(layer->views[0], c.at.x, c.at.y);
        expectPoint(layer->views[3], c.at.x, c.at.y);
        // The window's centre is the design area's centre, in view and in GL coordinates.
        expectPoint(layer->views[1], c.design.width / 2, c.design.height / 2);
        expectPoint(layer->gl[1], c.design.width / 2, c.design.height / 2, 0.01f);
        // GL coordinates grow upwards.
        EXPECT_GT(layer->gl[0].y, c.design.height / 2);
    }
}

TEST_F(EAGLViewTest, FingersAndTheMouseAreSeparateTouches)
{
    Log log;
    addTouchLayer(log);
    sdl::finger(windowId, SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    sdlinput::mouseButton(windowId, 10, 10, true);
    sdl::finger(windowId, SDL_FINGERDOWN, 4, 0.1f, 0.1f);
    sdl::finger(windowId, SDL_FINGERUP, 3, 0.5f, 0.5f);
    sdlinput::mouseButton(windowId, 10, 10, false);
    sdl::finger(windowId, SDL_FINGERDOWN, 5, 0.2f, 0.2f);
    pump();
    EXPECT_EQ(log, (Log{"began 0", "began 1", "began 2", "ended 0", "ended 1", "began 0"}));
    // The touch slots are the process's: no finger stays down after the test.
    sdl::finger(windowId, SDL_FINGERUP, 4, 0.1f, 0.1f);
    sdl::finger(windowId, SDL_FINGERUP, 5, 0.2f, 0.2f);
    pump();
}

TEST_F(EAGLViewTest, FingerIdsThatDifferOnlyAboveBit31AreTwoTouches)
{
    Log log;
    addTouchLayer(log);
    const SDL_FingerID first = (SDL_FingerID{1} << 32) | 3;
    const SDL_FingerID second = (SDL_FingerID{2} << 32) | 3;
    sdl::finger(windowId, SDL_FINGERDOWN, first, 0.5f, 0.5f);
    sdl::finger(windowId, SDL_FINGERDOWN, second, 0.1f, 0.1f);
    sdl::finger(windowId, SDL_FINGERUP, first, 0.5f, 0.5f);
    sdl::finger(windowId, SDL_FINGERUP, second, 0.1f, 0.1f);
    pump();
    EXPECT_EQ(log, (Log{"began 0", "began 1", "ended 0", "ended 1"}));
}

TEST_F(EAGLViewTest, AtMostTenTouchesOfOneEventAreForwarded)
{
    struct Counter : EGLTouchDelegate
    {
        void touchesBegan(CCSet* touches, CCEvent*) override { began += static_cast<int>(touches->count()); }
        void touchesMoved(CCSet*, CCEvent*) override {}
        void touchesEnded(CCSet* touches, CCEvent*) override { ended += static_cast<int>(touches->count()); }
        void touchesCancelled(CCSet*, CCEvent*) override {}
        int began = 0;
        int ended = 0;
    } counter;
    view->setTouchDelegate(&counter);

    // Eleven fingers in one event: ten reach the view protocol, which keeps five.
    std::vector<EAGLTouch> touches;
    for (int64_t i = 0; i < 11; ++i) touches.push_back({100 + i, CCPoint(1, 1)});
    eagl->touchesBegan(touches.data(), 11);
    EXPECT_EQ(counter.began, 5);
    // The eleventh finger was never forwarded, so its end does not free anything.
    eagl->touchesEnded(&touches[10], 1);
    EXPECT_EQ(counter.ended, 0);
    eagl->touchesEnded(touches.data(), 11);
    EXPECT_EQ(counter.ended, 5);
}

TEST_F(EAGLViewTest, ResizeLogsTheSurfaceSizeAndDrawsAFrameAtOnce)
{
    pump();
    auto* probe = new PixelProbe({});
    scene->addChild(probe, INT_MAX);
    probe->release();
    const uint64_t presents = eagl->context()->getPresentCount();

    testing::internal::CaptureStderr();
    SDL_SetWindowSize(SDL_GetWindowFromID(windowId), 200, 150);
    pump();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_NE(err.find("engine: surface size: 200x150\n"), std::string::npos) << err;
    EXPECT_TRUE(eagl->surfaceSize().equals(CCSize(200, 150)));
    EXPECT_GE(probe->draws, 1);
    EXPECT_GT(eagl->context()->getPresentCount(), presents);
}

// Counts the taps of a button.
class TapTarget : public CCObject
{
public:
    void onTap(CCObject*) { ++taps; }
    int taps = 0;
};

TEST_F(EAGLViewTest, AResizedWindowFitsTheWholeSceneAndTapsFollowIt)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        // Where the design area lands in the window: origin (top left) and scale.
        float x;
        float y;
        float scale;
    };
    // The design size stays 160 x 120 (4:3).
    const Case cases[] = {
        {"wider: bars left and right", 320, 120, 80, 0, 1.0f},
        {"taller: bars above and below", 160, 240, 0, 60, 1.0f},
        {"maximised", 640, 360, 80, 0, 3.0f},
        {"smaller than the design: scaled down", 120, 60, 20, 0, 0.5f},
        {"back to its own size", kWidth, kHeight, 0, 0, 1.0f},
    };

    // A 20 x 20 button centred at design point (120, 90), GL coordinates.
    TapTarget target;
    CCMenuItem* item = CCMenuItem::create(&target, menu_selector(TapTarget::onTap));
    item->setContentSize(CCSize(20, 20));
    item->setPosition(CCPoint(120, 90));
    CCMenu* menu = CCMenu::create(item, nullptr);
    menu->setPosition(CCPointZero);
    scene->addChild(menu);
    pump();
    SDL_Window* window = SDL_GetWindowFromID(windowId);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_SetWindowSize(window, c.width, c.height);
        pump();
        ASSERT_TRUE(view->getFrameSize().equals(CCSize(c.width, c.height)));
        EXPECT_TRUE(director->getWinSize().equals(CCSize(kWidth, kHeight)));
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        expectRect(view->getViewPortRect(), c.x, c.y, kWidth * c.scale, kHeight * c.scale);

        // The button's centre, design (120, 30) from the top, at its new place in the window.
        const int tapX = static_cast<int>(c.x + 120 * c.scale);
        const int tapY = static_cast<int>(c.y + 30 * c.scale);
        target.taps = 0;
        sdlinput::click(windowId, tapX, tapY);
        pump();
        EXPECT_EQ(target.taps, 1);
        // Where the button sat in the window before the resize is off it now, unless nothing moved.
        if (std::abs(tapX - 120) > 12 || std::abs(tapY - 30) > 12) {
            sdlinput::click(windowId, 120, 30);
            pump();
            EXPECT_EQ(target.taps, 1);
        }
    }
}

TEST_F(EAGLViewTest, ASmallerWindowDrawsTheWholeSceneScaledDownBetweenBars)
{
    pump();
    scene->addChild(CCLayerColor::create(ccColor4B{0, 0, 255, 255}));
    // The top right design corner, red.
    CCLayerColor* corner = CCLayerColor::create(ccColor4B{255, 0, 0, 255}, 20, 20);
    corner->setPosition(CCPoint(kWidth - 20, kHeight - 20));
    scene->addChild(corner);
    // 120 x 60: the 160 x 120 design area at half size, 20 px bars left and right. The surface of
    // the offscreen window keeps its first size, so every sample lies inside 120 x 60.
    auto* probe = new PixelProbe({{10, 30}, {60, 30}, {95, 55}, {110, 55}});
    scene->addChild(probe, INT_MAX);
    probe->release();

    SDL_SetWindowSize(SDL_GetWindowFromID(windowId), 120, 60);
    pump();
    frame();

    ASSERT_GE(probe->draws, 1);
    const GLPixel black{0, 0, 0, 255};
    const GLPixel blue{0, 0, 255, 255};
    const GLPixel red{255, 0, 0, 255};
    EXPECT_PRED3([](GLPixel a, GLPixel b, int t) { return a.near(b, t); }, probe->pixels[0], black, 1);
    EXPECT_PRED3([](GLPixel a, GLPixel b, int t) { return a.near(b, t); }, probe->pixels[1], blue, 1);
    // The corner is not cut off: it ends at the design area's edge, 20 px inside the window's.
    EXPECT_PRED3([](GLPixel a, GLPixel b, int t) { return a.near(b, t); }, probe->pixels[2], red, 1);
    EXPECT_PRED3([](GLPixel a, GLPixel b, int t) { return a.near(b, t); }, probe->pixels[3], black, 1);
}

TEST_F(EAGLViewTest, GLErrorsAfterASetUpStepAreReported)
{
    glEnable(0x7FFF);  // not a capability: GL_INVALID_ENUM
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    eagl->layoutSubviews();
    testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("OpenGL error 0x0500 in -[CCES2Renderer resizeFromLayer:] "), std::string::npos)
        << out;
}

TEST_F(EAGLViewTest, TextInputReachesTheAttachedDelegateWhileTheKeyboardIsOpen)
{
    RecordingIME ime;
    ASSERT_TRUE(ime.attachWithIME());

    // The keyboard is closed: nothing is typed.
    sdl::text(SDL_TEXTINPUT, "early");
    pump();
    EXPECT_TRUE(ime.log.empty());

    view->setIMEKeyboardState(true);
    EXPECT_EQ(ime.log, (Log{"willShow", "didShow"}));
    EXPECT_TRUE(eagl->isFirstResponder());
    ime.log.clear();

    sdl::text(SDL_TEXTINPUT, "h\xC3\xA9");
    sdl::key(SDLK_BACKSPACE);
    sdl::key(SDLK_a);  // its text comes as text input
    sdl::key(SDLK_RETURN);
    // A composition is not dispatched until it is committed.
    sdl::text(SDL_TEXTEDITING, "ni");
    sdl::text(SDL_TEXTINPUT, "\xE4\xBD\xA0");
    pump();
    EXPECT_EQ(ime.log, (Log{"insert h\xC3\xA9", "delete", "insert \n", "insert \xE4\xBD\xA0"}));

    ime.log.clear();
    view->setIMEKeyboardState(false);
    EXPECT_EQ(ime.log, (Log{"willHide", "didHide"}));
    sdl::text(SDL_TEXTINPUT, "late");
    pump();
    EXPECT_EQ(ime.log.size(), 2u);
}

TEST_F(EAGLViewTest, MarkedTextIsDeliveredOnceWhenUnmarked)
{
    RecordingIME ime;
    ASSERT_TRUE(ime.attachWithIME());
    view->setIMEKeyboardState(true);
    ime.log.clear();

    eagl->setMarkedText("ka");
    eagl->unmarkText();
    eagl->unmarkText();
    eagl->setMarkedText("ki");
    eagl->insertText("x");
    eagl->unmarkText();
    EXPECT_EQ(ime.log, (Log{"insert ka", "insert x"}));
}

TEST_F(EAGLViewTest, KeyboardFramesReachEveryTextReceiverInDesignUnits)
{
    RecordingIME current;
    RecordingIME other;
    ASSERT_TRUE(current.attachWithIME());
    EAGLView::setVirtualKeyboardHeight(40);
    // Show all of 80 x 80 on 160 x 120: scale 1.5, the design area 20 pixels in from the left.
    view->setDesignResolutionSize(80, 80, kResolutionShowAll);

    view->setIMEKeyboardState(true);
    EXPECT_EQ(other.log, (Log{"willShow", "didShow"}));
    ASSERT_EQ(current.infos.size(), 2u);
    // The keyboard rises from below the bottom edge to rest on it (y grows upwards).
    expectRect(current.infos[0].begin, 0, -40 / 1.5f, kWidth / 1.5f, 40 / 1.5f);
    expectRect(current.infos[0].end, 0, 0, kWidth / 1.5f, 40 / 1.5f);
    EXPECT_TRUE(eagl->isKeyboardShown());
    ASSERT_NE(eagl->keyboardShowNotification(), nullptr);

    view->setIMEKeyboardState(false);
    ASSERT_EQ(current.infos.size(), 4u);
    expectRect(current.infos[3].begin, 0, 0, kWidth / 1.5f, 40 / 1.5f);
    expectRect(current.infos[3].end, 0, -40 / 1.5f, kWidth / 1.5f, 40 / 1.5f);
    EXPECT_FALSE(eagl->isKeyboardShown());
    EXPECT_EQ(other.log, (Log{"willShow", "didShow", "willHide", "didHide"}));

    // A newly focused edit box gets the last will-show again.
    eagl->doAnimationWhenAnotherEditBeClicked();
    EXPECT_EQ(other.log.back(), "willShow");
    expectRect(other.infos.back().end, 0, 0, kWidth / 1.5f, 40 / 1.5f);
}

TEST_F(EAGLViewTest, ViewMovesOutOfTheKeyboardsWayAndBack)
{
    view->setDesignResolutionSize(80, 60, kResolutionShowAll);  // scale 2
    eagl->doAnimationWhenKeyboardMoveWithDuration(0.25f, 15);
    expectRect(eagl->getFrame(), 0, -30, kWidth, kHeight);

    // While the view is up, keyboard frames are measured from the moved view.
    RecordingIME ime;
    EAGLView::setVirtualKeyboardHeight(40);
    view->setIMEKeyboardState(true);
    expectRect(ime.infos.back().end, 0, -15, kWidth / 2, 20);

    eagl->doAnimationWhenKeyboardMoveWithDuration(0.25f, -5);
    expectRect(eagl->getFrame(), 0, 0, kWidth, kHeight);
}

TEST_F(EAGLViewTest, TouchWhileTheKeyboardIsShownClosesTheTextFieldsKeyboardInstead)
{
    Log log;
    addTouchLayer(log);
    FakeTextField plain;
    FakeTextField focused;
    focused.focused = true;
    eagl->addSubview(&plain);
    eagl->addSubview(&focused);
    view->setIMEKeyboardState(true);

    sdlinput::mouseButton(windowId, 10, 10, true);
    sdlinput::mouseButton(windowId, 10, 10, false);
    pump();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(plain.resigned, 0);
    EXPECT_EQ(focused.resigned, 1);

    view->setIMEKeyboardState(false);
    sdlinput::mouseButton(windowId, 10, 10, true);
    pump();
    EXPECT_EQ(log, (Log{"began 0"}));
    sdlinput::mouseButton(windowId, 10, 10, false);
    pump();
    eagl->removeSubview(&plain);
    eagl->removeSubview(&focused);
}

TEST(EAGLViewSetupTest, NoViewWithoutAGLContext)
{
    // SDL's video, kept started by the windows of earlier tests, would ignore the driver chosen.
    GLTestContext::closeKeptWindows();
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const std::string previous = chosen != nullptr ? chosen : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(EAGLView::viewWithFrame(CCRect(0, 0, 64, 64), kEAGLColorFormatRGBA8), nullptr);
    EXPECT_EQ(EAGLView::sharedEGLView(), nullptr);
    EXPECT_FALSE(CCEGLView::sharedOpenGLView()->isOpenGLReady());
    // Later tests in this process need their GL contexts.
    if (chosen != nullptr) {
        setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace
