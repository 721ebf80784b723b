#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "platform/linux/LinuxWaveReader.h"

// RIFF/WAVE files: opened, read to the end in small pieces, rewound and read again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeScratch(data, size, "sound.wav");
    std::unique_ptr<LinuxWaveReader> reader = LinuxWaveReader::open(path);
    if (!reader) return 0;
    std::vector<unsigned char> samples;
    reader->readAll(samples, 1 << 20);
    if (reader->rewind()) reader->readAll(samples, 2 << 20);
    return 0;
}
