/*
 * Gives file paths integer buffer ids and has the sound engine load and unload the data behind
 * them. An id moves from freedBuffers, or from the counter when none is free, into loadedBuffers,
 * and back again on release.
 */
#include "core/audio/CDBufferManager.h"

#include "platform/linux/CDSoundEngine.h"

namespace {

constexpr size_t kInitialCapacity = 64;

}  // namespace

bool CDBufferManager::initWithEngine(CDSoundEngine* theSoundEngine)
{
    soundEngine = theSoundEngine;
    loadedBuffers.reserve(kInitialCapacity);
    nextBufferId = 0;
    return true;
}

int CDBufferManager::bufferForFile(const char* filePath, bool create)
{
    if (!filePath) return -1;
    const auto found = loadedBuffers.find(filePath);
    if (found != loadedBuffers.end()) return found->second;
    if (!create || !soundEngine) return -1;
    int soundId = 0;
    if (!freedBuffers.empty()) {
        soundId = freedBuffers.back();
        freedBuffers.pop_back();
    } else {
        soundId = nextBufferId++;
    }
    if (soundEngine->loadBuffer(soundId, filePath)) {
        loadedBuffers[filePath] = soundId;
        return soundId;
    }
    // A failed load returns the id, so the next attempt reuses it.
    freedBuffers.push_back(soundId);
    return -1;
}

void CDBufferManager::releaseBufferForFile(const char* filePath)
{
    // With create false, a path that is not loaded ends at -1 instead of being loaded first.
    const int soundId = bufferForFile(filePath, false);
    if (soundId == -1) return;
    soundEngine->unloadBuffer(soundId);
    loadedBuffers.erase(filePath);
    freedBuffers.push_back(soundId);
}
