/*
 * Builds WAVE and MP3 data in memory from small pieces, each function wrapping what the smaller
 * ones return, and sets up audio tests to run without real sound output.
 */
#include "support/AudioFixtures.h"

#include "core/CCPoolManager.h"
#include "platform/linux/LinuxAudioDevice.h"
#include "platform/linux/LinuxAudioPlayer.h"

namespace AudioFixtures {

std::string le16(uint16_t value)
{
    // Low byte first: 0x1234 becomes 34 12.
    return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

std::string le32(uint32_t value)
{
    return le16(static_cast<uint16_t>(value & 0xffff)) + le16(static_cast<uint16_t>(value >> 16));
}

std::string chunk(const std::string& id, const std::string& body)
{
    std::string bytes = id + le32(static_cast<uint32_t>(body.size())) + body;
    // The pad byte is not counted in the size: a body of 3 bytes has size 3 but takes 12 bytes
    // with its header.
    if (body.size() % 2) bytes += '\0';
    return bytes;
}

std::string riff(const std::string& chunks)
{
    return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

std::string formatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign)
{
    // Two channels of 16 bits give 4. A given 0 is kept, as only negative values ask for the
    // computed one.
    const auto align = static_cast<uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8);
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

std::string wave(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& pcm)
{
    return riff(chunk("fmt ", formatBody(1, channels, rate, bits)) + chunk("data", pcm));
}

std::string rampPcm(int frames, int channels, int bits)
{
    std::string pcm;
    // Counts samples, not frames, so the channels of one frame differ. The 8-bit ramp starts again
    // after 100 samples.
    for (int i = 0; i < frames * channels; ++i) {
        if (bits == 8) {
            pcm += static_cast<char>(128 + i % 100);
        } else {
            pcm += le16(static_cast<uint16_t>(i));
        }
    }
    return pcm;
}

std::string mp3Frames(int count)
{
    // Sync, MPEG-1, layer III, no CRC; bitrate index 1 (32 kbit/s), 32 kHz, no padding; mono.
    // All-zero side information and main data decode to silence.
    const std::string header = {'\xff', '\xfb', '\x18', '\xc0'};
    // 144 bytes is 1152 samples / 8 * 32000 bit/s / 32000 Hz.
    std::string frame = header + std::string(144 - header.size(), '\0');
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += frame;
    return bytes;
}

}  // namespace AudioFixtures

LoopbackAudioTest::LoopbackAudioTest()
{
    LinuxAudioDevice::setUseLoopback(true);
    LinuxAudioPlayer::setManualFeeding(true);
}

LoopbackAudioTest::~LoopbackAudioTest()
{
    // Empties the autorelease pools, so that no object is carried into the next test.
    CCPoolManager::purgePoolManager();
}

void LoopbackAudioTest::render(int frames)
{
    LinuxAudioDevice::renderLoopback(frames);
}
