#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A source of interleaved little-endian PCM: one or two channels of 8-bit unsigned or 16-bit
// signed samples. One thread at a time.
class LinuxAudioDecoder
{
public:
    virtual ~LinuxAudioDecoder() = default;

    // True when the path's extension is "wav" in any case, or when it has none: such files are
    // read as RIFF/WAVE PCM, all others are decoded as MPEG audio.
    static bool isWaveName(const std::string& path);
    // The decoder for the file by that rule; null when it cannot be opened or is not valid.
    static std::unique_ptr<LinuxAudioDecoder> open(const std::string& path);

    int channels() const { return channels_; }
    int bitsPerSample() const { return bits_; }
    int sampleRate() const { return rate_; }
    int frameSize() const { return channels_ * bits_ / 8; }

    // Reads whole frames, at most capacity bytes, from the current position: the bytes read,
    // 0 at the end, -1 on a read or decoding error.
    virtual long read(unsigned char* buffer, size_t capacity) = 0;
    // Back to the first frame; false on failure.
    virtual bool rewind() = 0;

    // Appends everything from the current position to the end. False on an error or when the
    // data would pass maxBytes.
    bool readAll(std::vector<unsigned char>& out, size_t maxBytes);

protected:
    int channels_ = 0;
    int bits_ = 0;
    int rate_ = 0;
};
