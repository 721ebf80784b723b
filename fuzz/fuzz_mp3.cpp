#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "platform/linux/LinuxMp3Reader.h"

// MPEG audio files: opened and decoded to the end, at most a few seconds of it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeScratch(data, size, "music.mp3");
    std::unique_ptr<LinuxMp3Reader> reader = LinuxMp3Reader::open(path);
    if (!reader) return 0;
    std::vector<unsigned char> samples;
    reader->readAll(samples, 1 << 20);
    return 0;
}
