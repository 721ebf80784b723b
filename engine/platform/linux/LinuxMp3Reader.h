#pragma once

#include <memory>
#include <string>

#include "platform/linux/LinuxAudioDecoder.h"

// Decodes MPEG audio (layers 1 to 3) into 16-bit PCM of one or two channels. A stream whose
// sample rate or channel count changes midway is reported as an error at the change.
class LinuxMp3Reader : public LinuxAudioDecoder
{
public:
    // Null when the file cannot be opened or holds no decodable frame.
    static std::unique_ptr<LinuxMp3Reader> open(const std::string& path);
    ~LinuxMp3Reader() override;
    LinuxMp3Reader(const LinuxMp3Reader&) = delete;
    LinuxMp3Reader& operator=(const LinuxMp3Reader&) = delete;

    long read(unsigned char* buffer, size_t capacity) override;
    bool rewind() override;

private:
    explicit LinuxMp3Reader(void* handle) : handle_(handle) {}

    // The decoder's handle (mpg123_handle*).
    void* handle_;
};
