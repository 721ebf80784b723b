/*
 * Chooses a decoder for a file by its name and drains any decoder into memory. The subclasses
 * supply read, which readAll calls until the data ends, fails or reaches the limit.
 */
#include "platform/linux/LinuxAudioDecoder.h"

#include <strings.h>

#include <algorithm>

#include "platform/linux/LinuxMp3Reader.h"
#include "platform/linux/LinuxWaveReader.h"

bool LinuxAudioDecoder::isWaveName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched in the bare name, so the dot in "music.d/theme" does not count as an extension.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return true;
    return strcasecmp(name.c_str() + dot + 1, "wav") == 0;
}

std::unique_ptr<LinuxAudioDecoder> LinuxAudioDecoder::open(const std::string& path)
{
    if (isWaveName(path)) return LinuxWaveReader::open(path);
    return LinuxMp3Reader::open(path);
}

bool LinuxAudioDecoder::readAll(std::vector<unsigned char>& out, size_t maxBytes)
{
    constexpr size_t kChunk = 64 * 1024;
    for (;;) {
        const size_t start = out.size();
        const size_t frame = static_cast<size_t>(std::max(frameSize(), 1));
        // Rounded down to whole frames: with 4-byte frames, a limit of 10 gives 8 bytes, then 2 /
        // 4 * 4 = 0, which leads to the end check.
        const size_t want = std::min(kChunk, maxBytes - std::min(start, maxBytes)) / frame * frame;
        if (want == 0) {
            // Full: only a clean end may follow.
            unsigned char probe[16];
            return read(probe, sizeof probe) == 0;
        }
        out.resize(start + want);
        const long got = read(out.data() + start, want);
        if (got < 0) {
            out.resize(start);
            return false;
        }
        out.resize(start + static_cast<size_t>(got));
        if (got == 0) return true;
    }
}
