/*
 * Checks the functions that read an audio file into a block of PCM samples with an OpenAL format
 * and a frequency. The tests write small generated files to a temporary folder and pass them
 * through decode(), which turns the C-style result into a value that is easy to compare.
 * CDReadPcmFile and CDReadConvertedFile are tested directly, then CDReadAudioFile, which picks a
 * reader by the extension. A file that can't be read gives null.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine.h"
#include "support/AudioFixtures.h"
#include "support/TemporaryFolder.h"

using namespace AudioFixtures;

namespace {

struct Decoded
{
    bool ok = false;
    std::string pcm;
    int format = 0;
    int frequency = 0;
};

using Reader = unsigned char* (*)(const char*, int*, int*, int*);

// Copies the samples into a string and frees the reader's buffer, which belongs to the caller.
// After a failure pcm stays empty, and free accepts the null.
Decoded decode(Reader reader, const std::string& path)
{
    Decoded result;
    int size = -1;
    unsigned char* data = reader(path.c_str(), &size, &result.format, &result.frequency);
    result.ok = data != nullptr;
    if (data) result.pcm.assign(reinterpret_cast<char*>(data), static_cast<size_t>(size));
    free(data);
    return result;
}

class CDAudioFileReadersTest : public testing::Test
{
protected:
    TemporaryFolder folder;
};

TEST_F(CDAudioFileReadersTest, PcmFilesGiveTheirSamplesAndOpenALFormat)
{
    struct Case
    {
        uint16_t channels;
        uint16_t bits;
        int format;
    };
    for (const Case& c :
         {Case{1, 8, kMono8}, Case{2, 8, kStereo8}, Case{1, 16, kMono16}, Case{2, 16, kStereo16}}) {
        SCOPED_TRACE(c.format);
        const std::string pcm = rampPcm(6, c.channels, c.bits);
        const Decoded d = decode(CDReadPcmFile, folder.write("a.wav", wave(c.channels, 22050, c.bits, pcm)));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.pcm, pcm);
        EXPECT_EQ(d.format, c.format);
        EXPECT_EQ(d.frequency, 22050);
    }
}

TEST_F(CDAudioFileReadersTest, MpegAudioIsDecodedTo16BitPcm)
{
    const Decoded d = decode(CDReadConvertedFile, folder.write("a.mp3", mp3Frames(12)));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.format, kMono16);
    EXPECT_EQ(d.frequency, kMp3Rate);
    // Whole frames of silence.
    ASSERT_FALSE(d.pcm.empty());
    // Mono 16-bit samples take two bytes each, so a whole frame is kMp3FrameSamples * 2 bytes.
    EXPECT_EQ(d.pcm.size() % (kMp3FrameSamples * 2), 0u);
    EXPECT_EQ(d.pcm.find_first_not_of('\0'), std::string::npos);
}

TEST_F(CDAudioFileReadersTest, ACutMpegFileGivesWhatItHolds)
{
    const Decoded whole = decode(CDReadConvertedFile, folder.write("whole.mp3", mp3Frames(12)));
    // Six and a half frames of the twelve.
    const Decoded cut =
        decode(CDReadConvertedFile, folder.write("cut.mp3", mp3Frames(12).substr(0, 144 * 6 + 72)));
    ASSERT_TRUE(whole.ok);
    ASSERT_TRUE(cut.ok);
    EXPECT_GT(cut.pcm.size(), 0u);
    // At 144 bytes a frame, the 936 bytes kept end in the middle of the seventh frame, so no more
    // than seven can come out.
    EXPECT_LE(cut.pcm.size(), 7u * kMp3FrameSamples * 2);
    EXPECT_LT(cut.pcm.size(), whole.pcm.size());
    // Even at the cut, no 16-bit sample is split.
    EXPECT_EQ(cut.pcm.size() % 2, 0u);
}

TEST_F(CDAudioFileReadersTest, TheExtensionChoosesTheReader)
{
    const std::string pcmFile = wave(1, 8000, 16, rampPcm(4, 1, 16));
    const std::string mpegFile = mp3Frames(12);
    struct Case
    {
        const char* name;
        const std::string& bytes;
        bool decodes;
    };
    // The comparison ignores case, and a dot in a folder's name is no extension. Without an
    // extension the PCM reader is used, which is why "no_extension" decodes and "mpeg" does not.
    const Case cases[] = {
        {"plain.wav", pcmFile, true},
        {"upper.WAV", pcmFile, true},
        {"mixed.Wav", pcmFile, true},
        {"no_extension", pcmFile, true},
        {"folder.mp3/inside", pcmFile, true},
        {"music.mp3", mpegFile, true},
        // Each reader refuses the other's files.
        {"pcm.mp3", pcmFile, false},
        {"mpeg.wav", mpegFile, false},
        {"mpeg", mpegFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(CDReadAudioFile, folder.write(c.name, c.bytes)).ok, c.decodes);
    }
}

TEST_F(CDAudioFileReadersTest, BrokenOrMissingFilesGiveNull)
{
    EXPECT_FALSE(decode(CDReadAudioFile, folder.file("absent.wav")).ok);
    EXPECT_FALSE(decode(CDReadAudioFile, folder.file("absent.mp3")).ok);
    EXPECT_FALSE(decode(CDReadAudioFile, folder.write("empty.mp3", "")).ok);
    // Long enough to hold frames, but without a frame header anywhere.
    EXPECT_FALSE(decode(CDReadAudioFile, folder.write("text.mp3", std::string(4000, 'x'))).ok);
    // A PCM file whose data chunk holds no sample has nothing to play.
    EXPECT_FALSE(decode(CDReadAudioFile, folder.write("silent.wav", wave(1, 8000, 16, ""))).ok);
    int size = 0;
    int format = 0;
    int frequency = 0;
    // Called directly, since decode() takes a std::string and can't pass a null path.
    EXPECT_EQ(CDReadAudioFile(nullptr, &size, &format, &frequency), nullptr);
}

}  // namespace
