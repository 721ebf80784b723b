/*
 * Connects the framework's global services to the one installed facade. setSharedMI brings up the
 * push socket and the resource lists that the other methods rely on, and purgeSharedMI takes them
 * down. Screen changes pass through replaceMainLayer, which either builds the next layer at once
 * or leaves that to a loading layer. Music is tracked by a remembered name and two flags, so that
 * a request made while paused can start later.
 */
#include "framework/MI.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/CCDirector.h"
#include "core/CCFileUtils.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/MIResource.h"
#include "framework/MIUtils.h"
#include "framework/StartupPhase.h"
#include "framework/net/MIConnectingLayer.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MINotifyProtocolHeaderDecoder.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "framework/ui/MILoadingLayer.h"
#include "framework/ui/MIMessageLayer.h"
#include "scene/CCScene.h"
#include "scene/transitions/CCTransitionFade.h"
#include "core/audio/SimpleAudioEngine.h"

namespace {

// Holds the reference setSharedMI took over; purgeSharedMI releases it.
MI* s_sharedMI = nullptr;
constexpr float kReplaceFadeSeconds = 0.5f;

}  // namespace

MI::~MI()
{
    if (m_backgroundMusicName != nullptr) m_backgroundMusicName->release();
}

MI* MI::sharedMI()
{
    return s_sharedMI;
}

void MI::setSharedMI(MI* mi)
{
    s_sharedMI = mi;
    MINotifyProtocolHeaderDecoder* decoder = mi->createNotifyHeaderDecoder();
    MISocket::Settings settings;
    // The facade is looked up at each request rather than captured, so the socket's settings hold
    // no reference to it.
    settings.showConnecting = [](MIProtocol* protocol, int timeoutSeconds) {
        sharedMI()->showConnectingLayer(protocol, timeoutSeconds);
    };
    MISocket::createShared(decoder, std::move(settings));
    decoder->release();
    // MIRandom draws from rand() unless a source is set, so this seed decides its numbers. It
    // counts whole seconds: two launches within the same second get the same sequence.
    std::srand(static_cast<unsigned int>(currentTimeMillis() / 1000));
    MIResource::initResourceLists();
    setupSearchPaths();
}

void MI::purgeSharedMI()
{
    MIResource::freeResourceLists();
    // The socket goes before the facade because its showConnecting callback calls through
    // sharedMI(), which is null afterwards.
    MISocket::destroyShared();
    s_sharedMI->release();
    s_sharedMI = nullptr;
}

void MI::setupSearchPaths()
{
    // Downloaded updates in the writable folder come before the bundle's copies; the engine adds
    // the resource root after it.
    CCFileUtils::sharedFileUtils()->setSearchPaths({CCFileUtils::sharedFileUtils()->getWritablePath()});
}

const char* MI::getDefaultFontName()
{
    return "Arial";
}

std::string MI::getWritablePath()
{
    return CCFileUtils::sharedFileUtils()->getWritablePath();
}

int MI::playEffect(const char* file, bool loop)
{
    return static_cast<int>(SimpleAudioEngine::sharedEngine()->playEffect(file, loop));
}

void MI::playBackgroundMusic(const char* file, bool loop)
{
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    // Names are compared by content, before anything changes. If file points into the remembered
    // name itself, same is true and that string is not released below.
    const bool same = m_backgroundMusicName != nullptr && std::strcmp(m_backgroundMusicName->getCString(), file) == 0;
    if (m_backgroundMusicName != nullptr) {
        if (same && audio->isBackgroundMusicPlaying()) return;
        // The engine keeps one music source; a resident file is simply loaded again when asked.
        audio->stopBackgroundMusic();
    }
    m_musicStarted = false;
    // m_musicPaused starts out true, so music asked for before the first
    // setBackgroundMusicPaused(false) is only remembered.
    if (!m_musicPaused) {
        audio->playBackgroundMusic(file, loop);
        m_musicStarted = true;
    }
    if (!same) {
        if (m_backgroundMusicName != nullptr) m_backgroundMusicName->release();
        m_backgroundMusicName = new CCString(file);
    }
}

void MI::setBackgroundMusicPaused(bool paused)
{
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    if (paused) {
        // Un-pausing has three cases: music started here is resumed, a name that was only
        // remembered is started now, and with no name nothing plays.
        if (audio->isBackgroundMusicPlaying()) audio->pauseBackgroundMusic();
    } else if (m_musicStarted) {
        audio->resumeBackgroundMusic();
    } else if (m_backgroundMusicName != nullptr) {
        audio->playBackgroundMusic(m_backgroundMusicName->getCString(), true);
        m_musicStarted = true;
    }
    CCLog(paused ? "background music paused" : "background music on");
    m_musicPaused = paused;
}

MIConnectingLayer* MI::showConnectingLayer(MIProtocol* protocol, int timeoutSeconds)
{
    // An overlay already shown is returned unchanged: it keeps its own protocol and time-out, and
    // the new ones are ignored.
    if (MIConnectingLayer* shown = MIMainLayer::getCurrentMainLayer()->getConnectingLayer()) return shown;
    MIConnectingLayer* layer = createConnectingLayer();
    layer->show(timeoutSeconds);
    layer->autorelease();
    layer->setProtocol(protocol);
    return layer;
}

void MI::sendProtocol(MIProtocol* protocol, bool showConnecting)
{
    if (protocol->isLocal()) {
        MISocket::sharedSocket()->postLocalProtocol(protocol);
    } else {
        MISocket::sharedSocket()->send(protocol, showConnecting);
    }
    // The caller's reference ends here, so a caller that still needs the protocol afterwards must
    // hold one of its own.
    protocol->release();
}

void MI::replaceMainLayer(MILayer* layer, CCScene* scene)
{
    CCScene* layerScene = MIMainLayer::createSceneWithLayer(layer);
    // This extra reference keeps the layer alive until it is built. It passes to the loading
    // layer, or is given up by the autorelease after init.
    layer->retain();
    CCDirector* director = CCDirector::sharedDirector();
    MILoadingLayer* loading = createLoadingLayer();
    loading->autorelease();
    // The count of newly queued files picks the path: with 0 the layer is built right here, with 1
    // or more the loading screen comes first.
    const int queued = layer->queueResourceLoads(0);
    if (queued > 0) {
        // The loading layer takes over the reference and builds the layer when all is loaded.
        loading->startLoading(layer, scene);
        CCScene* loadingScene = CCScene::create();
        loadingScene->addChild(loading);
        StartupPhase::mark("animation begin: fade to the loading screen");
        director->replaceScene(CCTransitionFade::create(kReplaceFadeSeconds, loadingScene));
        return;
    }
    // Loads left in the queue by others still run here, and they run before init so that the layer
    // can use their files while it is built.
    MIResource::runPendingLoads();
    layer->init();
    layer->autorelease();
    StartupPhase::mark("animation begin: fade to the next screen");
    director->replaceScene(
        CCTransitionFade::create(kReplaceFadeSeconds, scene != nullptr ? scene : layerScene));
}

void MI::showMessageBox(const char* text, int mode, int extra, CCObject* userData, int tag)
{
    MIMessageLayer* box = createMessageLayer();
    // The animation plays only if show succeeded; either way the creation reference is given up.
    if (box->show(text, mode, extra, userData, tag)) box->playShowAnimation(false);
    box->autorelease();
}
