/*
 * Drives the application's life cycle: construction sets up the shared services, launch runs the
 * start layer's scene, and going to the background or returning pauses or resumes animation and
 * music. Other code plugs in through the data loader list, the start layer factory and the session
 * release, which are kept here as process-wide state. The factory has to be set before launch,
 * because the first scene is taken from the layer it makes.
 */
#include "framework/AppDelegate.h"

#include <cstdlib>
#include <utility>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "framework/BrennmarMI.h"
#include "framework/Config.h"
#include "framework/MICanLoad.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"
#include "framework/Profile.h"
#include "framework/net/MISocket.h"
#include "framework/ui/MILayer.h"
#include "platform/linux/CCEGLView.h"
#include "core/audio/SimpleAudioEngine.h"
#include "scene/CCScene.h"

namespace {

CCArray* s_dataLoaders = nullptr;

constexpr int kPlatformInitValue = 10;

StartLayerFactory& startLayerFactory()
{
    // Built on first use, so a setter called during static initialisation in another source file
    // still finds it constructed.
    static StartLayerFactory factory;
    return factory;
}

SessionRelease& sessionRelease()
{
    static SessionRelease release;
    return release;
}

}  // namespace

CCArray* getDataLoaders()
{
    if (s_dataLoaders == nullptr) {
        s_dataLoaders = new CCArray();
        s_dataLoaders->init();
    }
    return s_dataLoaders;
}

void addDataLoader(MICanLoad* loader)
{
    // MICanLoad and CCObject are separate bases, so this casts across the object; the loader must
    // derive from both.
    auto* object = dynamic_cast<CCObject*>(loader);
    getDataLoaders()->addObject(object);
    // The list has its own reference, so the caller's is used up here and the caller must not
    // release it again.
    object->release();
}

void setStartLayerFactory(StartLayerFactory factory)
{
    startLayerFactory() = std::move(factory);
}

MILayer* createStartLayer()
{
    // The first call fetches the stored function and the second pair of parentheses runs it; an
    // unset factory tests false.
    if (startLayerFactory()) return startLayerFactory()();
    CCLog("not built yet: StartLayer");
    return nullptr;
}

void setSessionRelease(SessionRelease release)
{
    sessionRelease() = std::move(release);
}

AppDelegate::AppDelegate()
{
    getDataLoaders();
    MI::setSharedMI(new BrennmarMI());
    Config::sharedConfig()->load();
    Profile::sharedProfile()->load();
    std::srand(static_cast<unsigned int>(currentTimeMillis() & 0xFFFFFFFF));
    platformInit(kPlatformInitValue);
}

AppDelegate::~AppDelegate()
{
    SimpleAudioEngine::end();
    // Set to null so that a later getDataLoaders() creates a new list instead of returning the
    // released one.
    if (s_dataLoaders != nullptr) {
        s_dataLoaders->release();
        s_dataLoaders = nullptr;
    }
    MI::purgeSharedMI();
    Config::purgeSharedConfig();
    Profile::purgeSharedProfile();
    // Taken out first: a later application in this process starts without it.
    if (SessionRelease release = std::exchange(sessionRelease(), nullptr)) release();
}

bool AppDelegate::applicationDidFinishLaunching()
{
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    director->setDisplayStats(false);
    // Seconds per frame; the 1.0 avoids an integer division, which would give 0.
    director->setAnimationInterval(1.0 / 60);
    // The start layer comes in its own scene.
    director->runWithScene(static_cast<CCScene*>(createStartLayer()->getParent()));
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    CCDirector::sharedDirector()->stopAnimation();
    SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
    // The receive thread reports the disconnection; the main layer reconnects on return.
    if (MISocket::isCloseOnBackground()) MISocket::sharedSocket()->shutdownSocket();
}

void AppDelegate::applicationWillEnterForeground()
{
    CCDirector::sharedDirector()->startAnimation();
    // Muted music stays paused on return, while the animation restarts either way.
    if (!Profile::sharedProfile()->isMusicMute()) SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}
