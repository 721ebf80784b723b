#pragma once

#include <string>

#include "core/CCObject.h"

// One file to load into one buffer id of a CDSoundEngine.
class CDBufferLoadRequest : public CCObject
{
public:
    bool init(int soundId, const char* filePath);

    const std::string& filePath() const { return filePath_; }
    int soundId() const { return soundId_; }

private:
    std::string filePath_;
    int soundId_ = 0;
};
