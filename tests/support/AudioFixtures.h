#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Audio files written byte by byte, so that each test shows exactly what the reader gets.
namespace AudioFixtures {

// OpenAL's PCM formats.
constexpr int kMono8 = 0x1100;
constexpr int kMono16 = 0x1101;
constexpr int kStereo8 = 0x1102;
constexpr int kStereo16 = 0x1103;

std::string le16(uint16_t value);
std::string le32(uint32_t value);

// A chunk: id, little-endian size, body, and a pad byte after an odd body.
std::string chunk(const std::string& id, const std::string& body);
// "RIFF", the size of what follows, "WAVE" and the chunks.
std::string riff(const std::string& chunks);
// The 16-byte body of a "fmt " chunk; blockAlign and the byte rate follow from the others
// unless blockAlign is given.
std::string formatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1);
// A whole PCM file.
std::string wave(uint16_t channels, uint32_t rate, uint16_t bits, const std::string& pcm);
// Frames of 16-bit samples counting up from 0 (or 8-bit from 128), so that order can be seen.
std::string rampPcm(int frames, int channels, int bits);

// Silent MPEG-1 layer III frames: 32 kbit/s, 32 kHz, one channel, 144 bytes each, each decoding
// to kMp3FrameSamples samples.
std::string mp3Frames(int count);
constexpr int kMp3FrameSamples = 1152;
constexpr int kMp3Rate = 32000;

}  // namespace AudioFixtures

// Audio tests mix on loopback devices, which advance only when told to, and feed music players by
// hand, so nothing in them depends on time passing.
class LoopbackAudioTest : public testing::Test
{
protected:
    LoopbackAudioTest();
    ~LoopbackAudioTest() override;

    // Mixes that many frames of sound on every device.
    static void render(int frames);
};
