#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/linux/LinuxAudioDecoder.h"

// Reads the PCM samples of a RIFF/WAVE file: format tag 1, one or two channels, 8 or 16 bits,
// little-endian. Files may come from a download, so every size in them is checked against the
// file before it is used; anything malformed or of another kind is refused at open.
class LinuxWaveReader : public LinuxAudioDecoder
{
public:
    // Null when the file cannot be read or is not such a file.
    static std::unique_ptr<LinuxWaveReader> open(const std::string& path);
    ~LinuxWaveReader() override;
    LinuxWaveReader(const LinuxWaveReader&) = delete;
    LinuxWaveReader& operator=(const LinuxWaveReader&) = delete;

    // Bytes of whole frames in the data chunk.
    uint32_t dataSize() const { return dataSize_; }

    long read(unsigned char* buffer, size_t capacity) override;
    bool rewind() override;

private:
    explicit LinuxWaveReader(FILE* file) : file_(file) {}
    bool parse(uint64_t fileSize);
    bool readAt(uint64_t offset, void* buffer, size_t size);

    FILE* file_;
    uint64_t dataOffset_ = 0;
    uint32_t dataSize_ = 0;
    uint32_t position_ = 0;
};
