/*
 * Brings up an offscreen window, attaches it to the director and runs an empty scene, then takes
 * it all down in reverse.
 */
#include "engine/scene/WindowTestSupport.h"

#include <cstdlib>

void SceneWindowTest::SetUp()
{
    // Must come before the view is made; the final 0 keeps a driver already set in the
    // environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    eagl = EAGLView::viewWithFrame(CCRect(0, 0, kWidth, kHeight), kEAGLColorFormatRGBA8, GL_DEPTH_COMPONENT16);
    ASSERT_NE(eagl, nullptr) << "no OpenGL ES window";
    eagl->retain();
    windowId = eagl->context()->getWindowId();

    director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    director->setDisplayStats(false);
    scene = CCScene::create();
    director->runWithScene(scene);
    director->mainLoop();
    pump();
}

void SceneWindowTest::TearDown()
{
    // TearDown also runs when SetUp stopped at its ASSERT, with the director still null.
    if (director != nullptr) {
        director->end();
        director->mainLoop();
    }
    if (eagl != nullptr) eagl->release();
}

void SceneWindowTest::pump()
{
    CCEventPump::sharedEventPump()->pump();
}

void SceneWindowTest::frame()
{
    CCDirector::sharedDirector()->mainLoop();
    pump();
}
