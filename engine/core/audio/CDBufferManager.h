#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/CCObject.h"

class CDSoundEngine;

// Maps effect file paths to buffer ids of a sound engine, loading each path once. Paths are
// compared as text. Main thread.
class CDBufferManager : public CCObject
{
public:
    bool initWithEngine(CDSoundEngine* theSoundEngine);

    // The id loaded for the path; otherwise, with create, loads it now into a free id. -1 when
    // the path is not loaded and create is false, or when loading fails.
    int bufferForFile(const char* filePath, bool create);
    void releaseBufferForFile(const char* filePath);

private:
    std::unordered_map<std::string, int> loadedBuffers;
    // Ids given back, reused last first.
    std::vector<int> freedBuffers;
    CDSoundEngine* soundEngine = nullptr;
    int nextBufferId = 0;
};
