/*
 * Opens a RIFF/WAVE file, checks its layout and then serves its samples from disk. parse walks the
 * chunks once and records where the data starts, how long it is and the sample format; after that,
 * read copies whole frames from position_ onwards. Each access seeks to an absolute offset through
 * readAt, so nothing depends on where the file pointer was left, and rewind only has to reset
 * position_.
 */
#include "platform/linux/LinuxWaveReader.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Builds the value from single bytes, so the host's byte order does not matter: 44 AC gives
// 0xAC44, which is 44100.
uint16_t le16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t le32(const unsigned char* p)
{
    // Widened before shifting, since a top byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;

}  // namespace

std::unique_ptr<LinuxWaveReader> LinuxWaveReader::open(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    std::unique_ptr<LinuxWaveReader> reader(new LinuxWaveReader(file));
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    if (!reader->parse(static_cast<uint64_t>(info.st_size))) return nullptr;
    return reader;
}

LinuxWaveReader::~LinuxWaveReader()
{
    fclose(file_);
}

bool LinuxWaveReader::readAt(uint64_t offset, void* buffer, size_t size)
{
    if (offset > static_cast<uint64_t>(LLONG_MAX)) return false;
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return fread(buffer, 1, size, file_) == size;
}

bool LinuxWaveReader::parse(uint64_t fileSize)
{
    unsigned char header[12];
    if (fileSize < sizeof header || !readAt(0, header, sizeof header)) return false;
    // "RIFX" (big-endian) and everything else is refused here.
    if (memcmp(header, "RIFF", 4) != 0 || memcmp(header + 8, "WAVE", 4) != 0) return false;
    // The stored size leaves out the first 8 bytes: a value of 44 puts the end at 52. The end must
    // lie within the file, because the chunk checks below rely on it.
    const uint64_t riffEnd = 8 + static_cast<uint64_t>(le32(header + 4));
    if (riffEnd < sizeof header || riffEnd > fileSize) return false;

    bool haveFormat = false;
    bool haveData = false;
    unsigned char format[16];
    uint64_t position = sizeof header;
    while (position + 8 <= riffEnd) {
        unsigned char chunk[8];
        if (!readAt(position, chunk, sizeof chunk)) return false;
        const uint64_t body = position + 8;
        const uint32_t size = le32(chunk + 4);
        // body is at most riffEnd by the loop condition, so the subtraction cannot wrap.
        if (size > riffEnd - body) return false;
        if (!haveFormat && memcmp(chunk, "fmt ", 4) == 0) {
            if (size < sizeof format || !readAt(body, format, sizeof format)) return false;
            haveFormat = true;
        } else if (!haveData && memcmp(chunk, "data", 4) == 0) {
            dataOffset_ = body;
            dataSize_ = size;
            haveData = true;
        }
        // Chunks start on even offsets; a missing pad byte after the last one ends the walk.
        position = body + size + (size & 1u);
    }
    if (!haveFormat || !haveData) return false;

    const uint16_t tag = le16(format);
    const uint16_t channels = le16(format + 2);
    const uint32_t rate = le32(format + 4);
    const uint16_t blockAlign = le16(format + 12);
    const uint16_t bits = le16(format + 14);
    if (tag != kFormatPcm || channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return false;
    if (rate == 0 || rate > static_cast<uint32_t>(INT_MAX)) return false;
    // Two channels of 16 bits must give 4. Passing this also means blockAlign is not zero for the
    // remainder taken below.
    if (blockAlign != channels * bits / 8) return false;

    channels_ = channels;
    bits_ = bits;
    rate_ = static_cast<int>(rate);
    // A partial frame at the end is dropped.
    dataSize_ -= dataSize_ % blockAlign;
    return true;
}

long LinuxWaveReader::read(unsigned char* buffer, size_t capacity)
{
    const size_t frame = static_cast<size_t>(frameSize());
    const size_t count = std::min<size_t>(capacity / frame * frame, dataSize_ - position_);
    if (count == 0) return 0;
    // position_ moves only after a full read; on failure it stays where it was.
    if (!readAt(dataOffset_ + position_, buffer, count)) return -1;
    position_ += static_cast<uint32_t>(count);
    return static_cast<long>(count);
}

bool LinuxWaveReader::rewind()
{
    position_ = 0;
    return true;
}
