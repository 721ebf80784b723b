#pragma once

#include "core/CCObject.h"

class CCArray;
class CDSoundEngine;

// Loads a list of CDBufferLoadRequest into an engine; run on a worker thread. Keeps the list and
// the engine alive until it is gone.
class CDAsynchBufferLoader : public CCObject
{
public:
    CDAsynchBufferLoader() = default;
    ~CDAsynchBufferLoader() override;

    bool init(CCArray* loadRequests, CDSoundEngine* theSoundEngine);
    // Loads each request in order, moving the engine's progress towards 1, then posts
    // kCDN_AsynchLoadComplete on the calling thread.
    void main();

private:
    CCArray* _loadRequests = nullptr;
    CDSoundEngine* _soundEngine = nullptr;
};
