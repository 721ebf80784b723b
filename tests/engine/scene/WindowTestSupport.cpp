#include "engine/scene/WindowTestSupport.h"

#include <cstdlib>

#include "support/SDLInput.h"

void WindowTest::SetUp()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    CCClock::setShared(&clock);
    eagl = EAGLView::viewWithFrame(CCRect(0, 0, kWidth, kHeight), kEAGLColorFormatRGBA8, GL_DEPTH_COMPONENT16);
    ASSERT_NE(eagl, nullptr) << "no OpenGL ES window";
    eagl->retain();
    windowId = eagl->context()->getWindowId();
    EAGLView::setVirtualKeyboardHeight(0);

    // The shared view outlives windows: give it this one's size, one unit per pixel.
    view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(kWidth, kHeight);
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);

    director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    // The view may already be the director's, with whatever delegate an earlier user left.
    view->setTouchDelegate(director->getTouchDispatcher());
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    scene = CCScene::create();
    director->runWithScene(scene);
    // A button left down by anything before lets go first.
    sdlinput::mouseButton(windowId, 0, 0, false);
    frame();
}

void WindowTest::TearDown()
{
    if (eagl == nullptr) {
        CCClock::setShared(nullptr);
        return;
    }
    // Nothing of this test's scene, caches or scheduled callbacks stays behind.
    director->end();
    frame();
    CCPoolManager::sharedPoolManager()->pop();
    CCClock::setShared(nullptr);
    eagl->release();
}

void WindowTest::pump()
{
    CCEventPump::sharedEventPump()->pump();
}

void WindowTest::frame(double seconds)
{
    clock.advance(static_cast<int64_t>(seconds * 1e6 + 0.5));
    CCDirector::sharedDirector()->mainLoop();
    pump();
}

void WindowTest::press(float x, float y)
{
    sdlinput::mouseButton(windowId, static_cast<int>(x), static_cast<int>(kHeight - y), true);
    pump();
}

void WindowTest::moveTo(float x, float y)
{
    sdlinput::mouseMotion(windowId, static_cast<int>(x), static_cast<int>(kHeight - y));
    pump();
}

void WindowTest::release(float x, float y)
{
    sdlinput::mouseButton(windowId, static_cast<int>(x), static_cast<int>(kHeight - y), false);
    pump();
}

PixelProbe* PixelProbe::create(std::vector<Sample> samples)
{
    auto* probe = new PixelProbe(std::move(samples));
    probe->autorelease();
    return probe;
}

void PixelProbe::draw()
{
    ++draws;
    pixels.clear();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (const Sample& s : m_samples) {
        GLPixel pixel;
        glReadPixels(s.x, s.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
        pixels.push_back(pixel);
    }
    scissorEnabled = glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
}

::testing::AssertionResult pixelNear(const GLPixel& actual, const GLPixel& expected, int tolerance)
{
    if (actual.near(expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << testing::PrintToString(actual) << ", expected "
                                         << testing::PrintToString(expected);
}
