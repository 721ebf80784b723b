/*
 * Composes WAVE files byte by byte, writes them to a temporary folder and checks what
 * LinuxWaveReader makes of them. Each test builds its bytes from the audio fixtures, passes them
 * through a real file to open(), then compares the format fields or the samples with the PCM that
 * was put in. A null reader is how open() reports a refusal, so a test asserts the pointer before
 * using it. Reading advances a position inside the reader, so a second pass over the same samples
 * needs rewind() first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "support/AudioFixtures.h"
#include "support/TemporaryFolder.h"

using namespace AudioFixtures;

namespace {

class LinuxWaveReaderTest : public testing::Test
{
protected:
    std::unique_ptr<LinuxWaveReader> open(const std::string& bytes)
    {
        return LinuxWaveReader::open(folder.write("sound.wav", bytes));
    }

    // Reads from the current position under a limit of 1 << 20 (1048576) bytes, far above the few
    // dozen bytes these tests use. The bytes come back as a string so that they compare directly
    // with the composed PCM, zeros included.
    std::string readAll(LinuxAudioDecoder& reader)
    {
        std::vector<unsigned char> out;
        EXPECT_TRUE(reader.readAll(out, 1 << 20));
        return std::string(out.begin(), out.end());
    }

    TemporaryFolder folder;
};

TEST_F(LinuxWaveReaderTest, ReadsEachPcmLayout)
{
    struct Case
    {
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
    };
    for (const Case& c : {Case{1, 8, 8000}, Case{2, 8, 11025}, Case{1, 16, 22050}, Case{2, 16, 44100}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits");
        const std::string pcm = rampPcm(10, c.channels, c.bits);
        auto reader = open(wave(c.channels, c.rate, c.bits, pcm));
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->channels(), c.channels);
        EXPECT_EQ(reader->bitsPerSample(), c.bits);
        EXPECT_EQ(reader->sampleRate(), static_cast<int>(c.rate));
        EXPECT_EQ(reader->dataSize(), pcm.size());
        EXPECT_EQ(readAll(*reader), pcm);
    }
}

TEST_F(LinuxWaveReaderTest, SkipsOtherChunksAndHonoursPadBytes)
{
    // The "LIST" body is 3 bytes long and RIFF pads chunks to an even length, so the next header
    // starts 4 bytes after that body begins. A reader that advanced by 3 would take the pad byte
    // for the first letter of "fmt ".
    const std::string pcm = rampPcm(4, 1, 16);
    // An odd-sized chunk before the format and one between format and data; a chunk after the
    // data does not belong to the samples.
    const std::string bytes = riff(chunk("LIST", "abc") + chunk("fmt ", formatBody(1, 1, 8000, 16)) +
                                   chunk("fact", le32(4)) + chunk("data", pcm) + chunk("junk", "zz"));
    auto reader = open(bytes);
    ASSERT_TRUE(reader);
    EXPECT_EQ(readAll(*reader), pcm);
}

TEST_F(LinuxWaveReaderTest, AcceptsALongerFormatChunkAndDropsAPartialFrame)
{
    // Three stereo 16-bit frames make 12 bytes. The data chunk below holds 15, and 15 / 4 leaves
    // three whole frames, so the last 3 bytes must not be counted or returned.
    const std::string pcm = rampPcm(3, 2, 16);
    const std::string bytes = riff(chunk("fmt ", formatBody(1, 2, 8000, 16) + le16(0)) +
                                   chunk("data", pcm + std::string(3, '\x7f')));
    auto reader = open(bytes);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->dataSize(), pcm.size());
    EXPECT_EQ(readAll(*reader), pcm);
}

TEST_F(LinuxWaveReaderTest, RefusesMalformedAndUnsupportedFiles)
{
    const std::string fmt16 = chunk("fmt ", formatBody(1, 1, 8000, 16));
    const std::string data = chunk("data", rampPcm(4, 1, 16));
    const std::string good = riff(fmt16 + data);
    std::string riffSizePastEnd = good;
    // Byte 4 is the low byte of the little-endian RIFF size. One more than the true size makes the
    // header promise a byte that the file does not have.
    riffSizePastEnd[4] = static_cast<char>(riffSizePastEnd[4] + 1);
    std::string bigEndian = good;
    bigEndian.replace(0, 4, "RIFX");

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Each entry departs from a readable file in the way its name says. For example, "chunk header
    // cut short" keeps the 12-byte RIFF header, the format chunk and 6 of the 8 bytes of the data
    // header, and "block size disagrees" gives 2 where two 16-bit channels need 4.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"truncated header", good.substr(0, 10)},
        {"header only", riff("")},
        {"not WAVE", "RIFF" + le32(4) + "AVI "},
        {"big-endian", bigEndian},
        {"RIFF size past the end", riffSizePastEnd},
        {"file cut inside the data", good.substr(0, good.size() - 3)},
        {"data size past the end", riff(fmt16 + "data" + le32(1000) + rampPcm(4, 1, 16))},
        {"chunk size past the end", riff(fmt16 + "LIST" + le32(0xffffffff) + data)},
        {"chunk header cut short", riff(fmt16 + data).substr(0, 12 + fmt16.size() + 6)},
        {"no format chunk", riff(data)},
        {"no data chunk", riff(fmt16)},
        {"format chunk too short", riff(chunk("fmt ", formatBody(1, 1, 8000, 16).substr(0, 14)) + data)},
        {"24 bits", riff(chunk("fmt ", formatBody(1, 1, 8000, 24)) + data)},
        {"32 bits", riff(chunk("fmt ", formatBody(1, 1, 8000, 32)) + data)},
        {"no channels", riff(chunk("fmt ", formatBody(1, 0, 8000, 16)) + data)},
        {"three channels", riff(chunk("fmt ", formatBody(1, 3, 8000, 16)) + data)},
        {"float samples", riff(chunk("fmt ", formatBody(3, 1, 8000, 16)) + data)},
        {"compressed samples", riff(chunk("fmt ", formatBody(2, 1, 8000, 16)) + data)},
        {"rate 0", riff(chunk("fmt ", formatBody(1, 1, 0, 16)) + data)},
        {"block size disagrees", riff(chunk("fmt ", formatBody(1, 2, 8000, 16, 2)) + data)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(open(c.bytes));
    }
}

TEST_F(LinuxWaveReaderTest, MissingFileAndFolderAreRefused)
{
    EXPECT_FALSE(LinuxWaveReader::open(folder.file("absent.wav")));
    // On Linux a folder can often be opened for reading and fail only at the read, so it is a
    // different case from a missing path.
    EXPECT_FALSE(LinuxWaveReader::open(folder.makeFolder("folder.wav")));
}

TEST_F(LinuxWaveReaderTest, ReadsInWholeFramesAndRewinds)
{
    const std::string pcm = rampPcm(5, 2, 16);
    auto reader = open(wave(2, 8000, 16, pcm));
    ASSERT_TRUE(reader);
    unsigned char buffer[64];
    // Room for 1.5 frames gives one frame.
    EXPECT_EQ(reader->read(buffer, 6), 4);
    EXPECT_EQ(std::string(buffer, buffer + 4), pcm.substr(0, 4));
    // One of the five 4-byte frames is gone, so a request for 64 bytes returns the remaining 16,
    // and the call after it returns 0 to mark the end.
    EXPECT_EQ(reader->read(buffer, sizeof buffer), 16);
    EXPECT_EQ(reader->read(buffer, sizeof buffer), 0);
    ASSERT_TRUE(reader->rewind());
    EXPECT_EQ(readAll(*reader), pcm);
}

TEST_F(LinuxWaveReaderTest, ReadAllStopsAtItsLimit)
{
    const std::string pcm = rampPcm(8, 1, 16);
    auto reader = open(wave(1, 8000, 16, pcm));
    ASSERT_TRUE(reader);
    std::vector<unsigned char> out;
    // The samples take 16 bytes and the limit is 14, so the call fails; a limit of exactly 16
    // succeeds below. The rewind and the clear between the two calls keep the second result
    // independent of whatever the failed call consumed or stored.
    EXPECT_FALSE(reader->readAll(out, pcm.size() - 2));
    ASSERT_TRUE(reader->rewind());
    out.clear();
    EXPECT_TRUE(reader->readAll(out, pcm.size()));
    EXPECT_EQ(out.size(), pcm.size());
}

}  // namespace
