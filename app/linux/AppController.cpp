#include "AppController.h"

#include "core/CCDirector.h"
#include "core/CCLog.h"
#include "core/CCPoolManager.h"
#include "core/CCString.h"
#include "core/textures/CCTextureCache.h"
#include "framework/AppDelegate.h"
#include "framework/BrennmarMI.h"
#include "framework/ChannelSettings.h"
#include "framework/MI.h"
#include "framework/PlatformBridge.h"
#include "framework/Profile.h"
#include "framework/QXPlatform.h"
#include "framework/StartupPhase.h"
#include "framework/net/MISocket.h"
#include "model/account/AccountCache.h"
#include "platform/CCGL.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEventPump.h"
#include "platform/linux/CCPlatformNotificationCenter.h"
#include "platform/linux/CCRunLoop.h"
#include "platform/linux/CDAudioManager.h"
#include "platform/linux/EAGLView.h"
#include "screens/GameScreens.h"
#include "screens/main/GameHooks.h"
#include "screens/start/BrennmarLoadingLayer.h"
#include "screens/start/StartLayer.h"

AppController::AppController()
    : m_push(MI::sharedMI()->getWritablePath(), m_queue),
      m_platform(MI::sharedMI()->getWritablePath(), m_queue)
{
}

AppController::~AppController()
{
    teardown();
}

bool AppController::applicationDidFinishLaunching()
{
    // The sound device opens on a worker while the window and its GL context are made; the start
    // screen's music then finds the audio manager made, or waits only for the rest of it.
    CDAudioManager::initAsynchronously(kCDAudioModeMusicUnlessOtherAudio);
    // Its pictures decode on a worker meanwhile too.
    if (StartLayer::isFirstStart()) StartLayer::prefetchFirstPictures();
    m_view = EAGLView::viewWithFrame(CCRect(0, 0, kWindowWidth, kWindowHeight), kEAGLColorFormatRGBA8,
                                     GL_DEPTH_COMPONENT16, false, nullptr, false, 0);
    if (m_view == nullptr) {
        CCLog("cannot open a window with an OpenGL ES 2.0 context");
        // No screen will take the pictures decoded meanwhile; the worker ends with the cache.
        CCTextureCache::purgeSharedTextureCache();
        return false;
    }
    m_view->retain();
    m_launched = true;
    StartupPhase::mark("window open");

    CCEventPump* pump = CCEventPump::sharedEventPump();
    CCRunLoop* loop = CCRunLoop::sharedRunLoop();
    loop->setWindow(m_view->context());
    loop->setEventPump(pump);
    // A reply that comes while the loop waits for the next refresh brings that frame forward: the
    // screen's pump handles it there, and the next request of the road goes out sooner.
    MISocket::setEventListener([] { CCRunLoop::sharedRunLoop()->wake(); });
    CCAppLifecycle::sharedLifecycle()->attach(pump);
    CCAppLifecycle::sharedLifecycle()->addListener(this);
    // Before the game starts, so that its first screen can reach the channel platform.
    platformSetServices(&m_platform);
    installGameHooks();
    registerGameScreens();
    setStartLayerFactory([]() -> MILayer* { return StartLayer::create(); });
    BrennmarMI::setLoadingLayerFactory([]() -> MILoadingLayer* { return new BrennmarLoadingLayer(); });

    CCApplication::sharedApplication()->run();

    m_push.registerForRemoteNotificationTypes(kNotificationTypes);
    m_push.setup();
    CCPlatformNotificationCenter* center = CCPlatformNotificationCenter::defaultCenter();
    center->addObserver(this, kPushNetworkDidLoginNotification,
                        [this](const CCPlatformNotification&) { networkDidLoginNotification(); });
    center->addObserver(this, kPushNetworkDidSetupNotification,
                        [this](const CCPlatformNotification&) { networkDidSetupNotification(); });

    const ChannelSettings channel = ChannelSettings::load();
    m_share.registerApp(channel.shareAppId);

    QXPlatform* platform = QXPlatform::defaultQXPlatform();
    platform->setAppId(channel.appId);
    platform->setAppKey(channel.appKey);
    platform->setMerchantId(channel.merchantId);
    platform->setServerId(channel.serverId);
    platform->setQXScreenOrientation(kScreenOrientation);
    platform->submitInit();
    platform->setAssistivePosition(kAssistivePosition);
    platform->setAppScheme(kAppScheme);

    CCLog("brennmar started: %dx%d window", kWindowWidth, kWindowHeight);
    return true;
}

void AppController::frame()
{
    CCRunLoop* loop = CCRunLoop::sharedRunLoop();
    const uint64_t frames = loop->getFrameWork().count();
    loop->step();
    if (loop->getFrameWork().count() != frames) StartupPhase::frameWorked(loop->getFrameWork().last() / 1e6);
    m_queue.drain();
}

void AppController::run(const std::function<void()>& afterEachFrame)
{
    while (!m_quitting && m_launched) {
        frame();
        if (afterEachFrame) afterEachFrame();
    }
}

void AppController::teardown()
{
    // A manager still being made on the worker is waited for, so the audio engine's end finds it.
    if (CDAudioManager::sharedManagerState() == 1) CDAudioManager::sharedManager();
    if (!m_launched) return;
    m_launched = false;
    removeGameHooks();
    unregisterGameScreens();
    setStartLayerFactory(nullptr);
    // The next launch in this process is a new run, whose first start screen loads again.
    StartLayer::setFirstStart(true);
    BrennmarMI::setLoadingLayerFactory(nullptr);
    platformSetServices(nullptr);
    CCPlatformNotificationCenter::defaultCenter()->removeObserver(this);
    CCAppLifecycle::sharedLifecycle()->removeListener(this);
    CCAppLifecycle::sharedLifecycle()->detach();

    // The director purges itself, its scene and the engine's caches at its next tick.
    CCDirector* director = CCDirector::sharedDirector();
    director->end();
    director->mainLoop();
    CCPoolManager::sharedPoolManager()->pop();
    // The accounts are written off the main thread: the last save, even one the scenes made as
    // they ended, is on disk before the run ends.
    AccountCache::sharedAccountCache()->waitForSaves();

    CCRunLoop* loop = CCRunLoop::sharedRunLoop();
    MISocket::setEventListener(nullptr);
    loop->setWindow(nullptr);
    loop->setEventPump(nullptr);
    m_view->release();
    m_view = nullptr;
    QXPlatform::purgeDefaultQXPlatform();
    CCLog("brennmar stopped");
}

void AppController::applicationWillResignActive()
{
    CCDirector::sharedDirector()->pause();
}

void AppController::applicationDidBecomeActive()
{
    CCDirector::sharedDirector()->resume();
}

void AppController::applicationDidEnterBackground()
{
    CCApplication::sharedApplication()->applicationDidEnterBackground();
}

void AppController::applicationWillEnterForeground()
{
    m_push.setBadge(0);
    m_iconBadge = 0;
    CCApplication::sharedApplication()->applicationWillEnterForeground();
}

void AppController::applicationWillTerminate()
{
    // The desktop's quit (closing the window, SIGTERM) ends the run loop; teardown follows.
    m_quitting = true;
}

void AppController::networkDidSetupNotification()
{
    storePushRegistrationId();
}

void AppController::networkDidLoginNotification()
{
    storePushRegistrationId();
}

void AppController::storePushRegistrationId()
{
    auto* id = new CCString(m_push.getRegistrationId());
    Profile::sharedProfile()->setPushRegistrationId(id);
    id->release();
}
