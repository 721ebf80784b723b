/*
 * Works through a retained list of load requests on the calling thread, handing each file to the
 * sound engine and publishing the progress on the engine itself.
 */
#include "platform/linux/CDAsynchBufferLoader.h"

#include "core/CCArray.h"
#include "platform/linux/CCPlatformNotificationCenter.h"
#include "platform/linux/CDBufferLoadRequest.h"
#include "platform/linux/CDSoundEngine.h"

CDAsynchBufferLoader::~CDAsynchBufferLoader()
{
    if (_loadRequests) _loadRequests->release();
    if (_soundEngine) _soundEngine->release();
}

bool CDAsynchBufferLoader::init(CCArray* loadRequests, CDSoundEngine* theSoundEngine)
{
    // The new list is retained before the old one is released, so passing in the list already held
    // cannot destroy it. The engine below is swapped the same way.
    if (loadRequests) loadRequests->retain();
    if (_loadRequests) _loadRequests->release();
    _loadRequests = loadRequests;
    if (theSoundEngine) theSoundEngine->retain();
    if (_soundEngine) _soundEngine->release();
    _soundEngine = theSoundEngine;
    return true;
}

void CDAsynchBufferLoader::main()
{
    if (!_soundEngine) return;
    _soundEngine->setAsynchLoadProgress(0.0f);
    const unsigned int total = _loadRequests ? _loadRequests->count() : 0;
    if (total > 0) {
        const float step = 1.0f / static_cast<float>(total);
        for (unsigned int i = 0; i < total; ++i) {
            // An entry of another type is skipped but still counts as a step: with 4 entries the
            // progress moves by 0.25 each time.
            auto* request = dynamic_cast<CDBufferLoadRequest*>(_loadRequests->objectAtIndex(i));
            if (request) _soundEngine->loadBuffer(request->soundId(), request->filePath().c_str());
            _soundEngine->setAsynchLoadProgress(_soundEngine->asynchLoadProgress() + step);
        }
    }
    // Repeated float additions may miss 1 slightly, and an empty list adds nothing, so the end
    // value is set outright.
    _soundEngine->setAsynchLoadProgress(1.0f);
    CCPlatformNotificationCenter::defaultCenter()->postNotification(kCDN_AsynchLoadComplete);
}
