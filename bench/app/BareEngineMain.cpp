// bare_engine: the engine alone, started as the client starts it (window, GL view, director, a
// scene), logging when its first scene has entered; the baseline of the start-up benchmarks.
#include <csignal>

#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "platform/CCGL.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCRunLoop.h"
#include "platform/linux/EAGLView.h"
#include "scene/CCLayer.h"
#include "scene/CCScene.h"

namespace {

// Written by the signal handler and polled by main's loop; volatile sig_atomic_t is the type a
// handler may portably write.
volatile std::sig_atomic_t s_stop = 0;

void onSignal(int)
{
    s_stop = 1;
}

class FirstFrameLayer : public CCLayer
{
public:
    // BM_BareEngineFirstFrame waits for this exact text in the output and stops its clock there,
    // so the wording must change in both places together.
    void onEnterTransitionDidFinish() override
    {
        CCLayer::onEnterTransitionDidFinish();
        CCLog("bare engine first frame");
    }
};

class BareApplication : public CCApplication
{
public:
    bool applicationDidFinishLaunching() override
    {
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        director->setAnimationInterval(1.0 / 60);
        CCScene* scene = CCScene::create();
        auto* layer = new FirstFrameLayer();
        layer->init();
        scene->addChild(layer);
        // Drops the reference from new; the scene's child list retains the layer from here on.
        layer->release();
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

int main()
{
    // Installed before the window exists, so a SIGTERM during start-up is only recorded and the
    // loop below then ends without a step.
    std::signal(SIGTERM, onSignal);
    BareApplication application;
    EAGLView* view = EAGLView::viewWithFrame(CCRect(0, 0, 960, 640), kEAGLColorFormatRGBA8, GL_DEPTH_COMPONENT16,
                                             false, nullptr, false, 0);
    if (view == nullptr) return 1;
    CCRunLoop* loop = CCRunLoop::sharedRunLoop();
    loop->setWindow(view->context());
    // Must return before any step runs: main drives the loop itself, checking the stop flag
    // between steps.
    application.run();
    while (s_stop == 0) loop->step();
    return 0;
}
