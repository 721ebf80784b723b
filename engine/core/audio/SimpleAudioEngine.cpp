/*
 * Forwards the application's music and effect calls to the platform engine in namespace CD. Calls
 * that take a file name first resolve it to a full path; the others pass straight on. The facade
 * keeps no playback state, and each call fetches the platform engine anew.
 */
#include "core/audio/SimpleAudioEngine.h"

#include <string>

#include "core/CCFileUtils.h"
#include "platform/linux/SimpleAudioEngine.h"

namespace {

SimpleAudioEngine* g_facade = nullptr;

std::string fullPath(const char* fileName)
{
    // A null name is looked up as an empty string, so null does not reach the file utilities.
    return CCFileUtils::sharedFileUtils()->fullPathForFilename(fileName ? fileName : "");
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    if (!g_facade) g_facade = new SimpleAudioEngine();
    return g_facade;
}

void SimpleAudioEngine::end()
{
    delete g_facade;
    // Clearing the pointer lets the next sharedEngine() create a new facade; pointers kept from
    // before must not be used any more.
    g_facade = nullptr;
    CD::SimpleAudioEngine::end();
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* pszFilePath)
{
    // The temporary path lives until this statement ends, so its pointer is valid during the call
    // but not after it.
    CD::SimpleAudioEngine::sharedEngine()->preloadBackgroundMusic(fullPath(pszFilePath).c_str());
}

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop)
{
    CD::SimpleAudioEngine::sharedEngine()->playBackgroundMusic(fullPath(pszFilePath).c_str(), bLoop);
}

void SimpleAudioEngine::stopBackgroundMusic()
{
    CD::SimpleAudioEngine::sharedEngine()->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    CD::SimpleAudioEngine::sharedEngine()->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    CD::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    return CD::SimpleAudioEngine::sharedEngine()->isBackgroundMusicPlaying();
}

uint32_t SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop)
{
    return CD::SimpleAudioEngine::sharedEngine()->playEffect(fullPath(pszFilePath).c_str(), bLoop);
}

void SimpleAudioEngine::preloadEffect(const char* pszFilePath)
{
    CD::SimpleAudioEngine::sharedEngine()->preloadEffect(fullPath(pszFilePath).c_str());
}

void SimpleAudioEngine::unloadEffect(const char* pszFilePath)
{
    CD::SimpleAudioEngine::sharedEngine()->unloadEffect(fullPath(pszFilePath).c_str());
}

uint32_t SimpleAudioEngine::getClassTypeInfo()
{
    return TypeInfo::hashOf<SimpleAudioEngine>();
}
