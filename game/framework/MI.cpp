#include "framework/MI.h"

#include <cstdlib>
#include <cstring>

#include "core/CCFileUtils.h"
#include "core/CCString.h"
#include "framework/MIResource.h"
#include "framework/MIUtils.h"
#include "framework/net/MINotifyProtocolHeaderDecoder.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "core/audio/SimpleAudioEngine.h"

namespace {

MI* s_sharedMI = nullptr;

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
    MINotifyProtocolHeaderDecoder* decoder = mi != nullptr ? mi->createNotifyHeaderDecoder() : nullptr;
    MISocket::createShared(decoder);
    if (decoder != nullptr) decoder->release();
    std::srand(static_cast<unsigned int>(currentTimeMillis() / 1000));
    MIResource::initResourceLists();
    setupSearchPaths();
}

void MI::purgeSharedMI()
{
    MIResource::freeResourceLists();
    MISocket::destroyShared();
    if (s_sharedMI != nullptr) s_sharedMI->release();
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
    if (file == nullptr) return;
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    const bool same = m_backgroundMusicName != nullptr && std::strcmp(m_backgroundMusicName->getCString(), file) == 0;
    if (m_backgroundMusicName != nullptr) {
        if (same && audio->isBackgroundMusicPlaying()) return;
        // The engine keeps one music source; a resident file is simply loaded again when asked.
        audio->stopBackgroundMusic();
    }
    m_musicStarted = false;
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
        if (audio->isBackgroundMusicPlaying()) audio->pauseBackgroundMusic();
    } else if (m_musicStarted) {
        audio->resumeBackgroundMusic();
    } else if (m_backgroundMusicName != nullptr) {
        audio->playBackgroundMusic(m_backgroundMusicName->getCString(), true);
        m_musicStarted = true;
    }
    m_musicPaused = paused;
}

void MI::sendProtocol(MIProtocol* protocol, bool showConnecting)
{
    if (protocol == nullptr) return;
    if (MISocket* socket = MISocket::sharedSocket()) {
        if (protocol->isLocal()) {
            socket->postLocalProtocol(protocol);
        } else {
            socket->send(protocol, showConnecting);
        }
    }
    protocol->release();
}
