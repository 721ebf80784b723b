/*
 * Pins down a byte buffer that grows by adding chunks, so bytes already written stay at their
 * address. Writes append at the length and reads advance a separate position, and both may cross
 * from one chunk to the next. Integers are big-endian, and a string is an int32 length followed by
 * its bytes. A read that needs more than was written returns a fixed fallback, marks the buffer as
 * overrun and moves the position to the end. Writes that cannot be made change nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/net/MIBuffer.h"
#include "framework/net/MISocketBuffer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Neighbouring bytes differ by 7, so shifted, lost or repeated bytes show up in a comparison. For
// example, pattern(3, 1) gives 1, 8, 15.
Bytes pattern(size_t n, uint8_t seed)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// Reads from the current position to the length, and so uses up the buffer: a second call would
// return nothing.
Bytes contents(MISocketBuffer& buffer)
{
    Bytes bytes(static_cast<size_t>(buffer.getRemaining()));
    buffer.readBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The offset is the chunk's place in the whole buffer: {1024, 1976} covers bytes 1024 to 2999.
struct Chunk
{
    int32_t offset;
    int32_t capacity;
    bool operator==(const Chunk&) const = default;
};

std::vector<Chunk> chunksOf(const MISocketBuffer& buffer)
{
    std::vector<Chunk> chunks;
    for (unsigned int i = 0; i < buffer.getChunkCount(); ++i) {
        chunks.push_back({buffer.getChunk(i)->getOffset(), buffer.getChunk(i)->getCapacity()});
    }
    return chunks;
}

// The sizes to write one after another, with the chunks and total capacity they must leave behind.
struct GrowthCase
{
    std::vector<size_t> writes;
    std::vector<Chunk> chunks;
    int32_t capacity;
};

TEST(MISocketBufferTest, GrowsByChunksWithoutMovingWrittenBytes)
{
    // A new chunk has at least 1024 bytes, or more if the write still lacks more. After 1020 and
    // 10 bytes the length is 1030, which needs a second chunk; 2000 more make 3030 and pass 2048,
    // lacking 982, so a third of 1024 follows. A single write of 3000 lacks 1976 and gets exactly
    // that. Filling 1024 exactly adds nothing, while one byte more does.
    const GrowthCase cases[] = {
        {{1020, 10, 2000}, {{0, 1024}, {1024, 1024}, {2048, 1024}}, 3072},
        {{3000}, {{0, 1024}, {1024, 1976}}, 3000},
        {{1024}, {{0, 1024}}, 1024},
        {{1024, 1}, {{0, 1024}, {1024, 1024}}, 2048},
    };
    for (const GrowthCase& c : cases) {
        auto* buffer = new MISocketBuffer(1024);
        Bytes written;
        const uint8_t* firstChunk = buffer->getChunk(0)->getBytes();
        for (size_t n : c.writes) {
            // Seeding with the length so far gives the parts different contents, so parts put down
            // in the wrong order would be noticed.
            const Bytes part = pattern(n, static_cast<uint8_t>(written.size()));
            const int32_t position = buffer->writeBytes(part.data(), static_cast<int32_t>(n));
            written.insert(written.end(), part.begin(), part.end());
            // writeBytes() returns the length after the write.
            EXPECT_EQ(position, static_cast<int32_t>(written.size()));
        }
        EXPECT_EQ(chunksOf(*buffer), c.chunks);
        EXPECT_EQ(buffer->getCapacity(), c.capacity);
        EXPECT_EQ(buffer->getLength(), static_cast<int32_t>(written.size()));
        // An unchanged address shows that growth added chunks and did not reallocate the first
        // one.
        EXPECT_EQ(buffer->getChunk(0)->getBytes(), firstChunk);
        EXPECT_EQ(contents(*buffer), written);
        EXPECT_FALSE(buffer->isOverrun());
        buffer->release();
    }
}

TEST(MISocketBufferTest, RoomReservedAheadIsFilledInOrder)
{
    auto* buffer = new MISocketBuffer(1024);
    const Bytes head = pattern(10, 1);
    const Bytes tail = pattern(2500, 2);
    buffer->writeBytes(head.data(), 10);
    // The argument is the total capacity wanted, not an addition to it: 3000 less the present 1024
    // gives a chunk of 1976. The length stays at 10.
    buffer->reserve(3000);
    EXPECT_EQ(chunksOf(*buffer), (std::vector<Chunk>{{0, 1024}, {1024, 1976}}));
    // The write must go on at byte 10 and not at the new chunk: 1014 bytes fill the first chunk
    // and the other 1486 go into the second.
    buffer->writeBytes(tail.data(), 2500);

    Bytes expected = head;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(buffer->getCapacity(), 3000);
    EXPECT_EQ(contents(*buffer), expected);
    buffer->release();
}

TEST(MISocketBufferTest, EncodesIntegersAndStringsBigEndian)
{
    auto* buffer = new MISocketBuffer(1024);
    buffer->writeInt64(0x0102030405060708LL);
    buffer->writeString("abc");
    buffer->writeString("");
    buffer->writeInt32(-2);
    buffer->writeInt64(-3);
    // Negative numbers are written in two's complement, so -2 ends in 0xFE. The empty string still
    // takes four bytes for its zero length.
    EXPECT_EQ(contents(*buffer), (Bytes{1, 2, 3, 4, 5, 6, 7, 8,           //
                                        0, 0, 0, 3, 'a', 'b', 'c',       //
                                        0, 0, 0, 0,                      //
                                        0xFF, 0xFF, 0xFF, 0xFE,          //
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD}));
    buffer->release();
}

TEST(MISocketBufferTest, ReadsBackWhatWasWrittenAcrossChunks)
{
    auto* buffer = new MISocketBuffer(1024);
    // This leaves three free bytes in the first chunk, so the int32 written next has three bytes
    // there and its last byte in the second.
    const Bytes filler = pattern(1021, 3);
    buffer->writeBytes(filler.data(), 1021);
    // Each of these straddles the first chunk's end.
    buffer->writeInt32(0x7F00FF01);
    buffer->writeInt64(INT64_MIN + 5);
    buffer->writeString("straddling text");

    // Reading the filler first brings the position to 1021, where the int32 that crosses the
    // boundary begins.
    Bytes skipped(1021);
    buffer->readBytes(skipped.data(), 1021);
    EXPECT_EQ(skipped, filler);
    EXPECT_EQ(buffer->readInt32(), 0x7F00FF01);
    EXPECT_EQ(buffer->readInt64(), INT64_MIN + 5);
    CCString* text = buffer->readString();
    EXPECT_STREQ(text->getCString(), "straddling text");
    text->release();
    EXPECT_EQ(buffer->getRemaining(), 0);
    EXPECT_FALSE(buffer->isOverrun());
    buffer->release();
}

TEST(MISocketBufferTest, ReceivedBufferReadsItsFirstWord)
{
    const Bytes payload = {0x00, 0x00, 0xC7, 0x38, 0xAA};
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(payload.size()));
    // The bytes are placed straight into the chunk, as a receiver would do it, and this leaves the
    // length unchanged.
    std::copy(payload.begin(), payload.end(), buffer->getChunk(0)->getBytes());
    // Reads stop at the length, so it has to be set before the copied bytes can be read. The first
    // word is 0x0000C738, which is 51000.
    buffer->setLength(static_cast<int32_t>(payload.size()));
    EXPECT_EQ(buffer->getCapacity(), 5);
    EXPECT_EQ(buffer->readInt32(), 51000);
    buffer->release();
}

TEST(MISocketBufferTest, ReadsStopAtTheWrittenLength)
{
    // Each buffer has room far beyond its length, so a read that ignored the length would
    // return leftovers instead of failing.
    struct Case
    {
        const char* name;
        Bytes written;
        std::function<void(MISocketBuffer&)> read;
    };
    // Integers fall back to -1, strings to an empty string and raw bytes to zeros. In the last
    // case six bytes give 1, then two bytes are too few for an int32; that failed read moves to
    // the end, so the next one fails too. The length 0xFFFFFFFE is -2 and must not be taken for a
    // huge size.
    const Case cases[] = {
        {"int32 from 3 bytes", {1, 2, 3}, [](MISocketBuffer& b) { EXPECT_EQ(b.readInt32(), -1); }},
        {"int64 from 7 bytes", {1, 2, 3, 4, 5, 6, 7}, [](MISocketBuffer& b) { EXPECT_EQ(b.readInt64(), -1); }},
        {"string longer than the rest",
         {0, 0, 0, 100, 'a', 'b', 'c'},
         [](MISocketBuffer& b) {
             CCString* s = b.readString();
             EXPECT_EQ(s->length(), 0u);
             s->release();
         }},
        {"negative string length",
         {0xFF, 0xFF, 0xFF, 0xFE, 'a', 'b'},
         [](MISocketBuffer& b) {
             CCString* s = b.readString();
             EXPECT_EQ(s->length(), 0u);
             s->release();
         }},
        {"bytes past the end",
         {9, 9},
         [](MISocketBuffer& b) {
             uint8_t out[4] = {7, 7, 7, 7};
             b.readBytes(out, 4);
             EXPECT_EQ(Bytes(out, out + 4), (Bytes{0, 0, 0, 0}));
         }},
        {"a field after a short one",
         {0, 0, 0, 1, 0, 0},
         [](MISocketBuffer& b) {
             EXPECT_EQ(b.readInt32(), 1);
             EXPECT_EQ(b.readInt32(), -1);
             EXPECT_EQ(b.readInt32(), -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* buffer = new MISocketBuffer(1024);
        // The junk stays in the chunk after the length goes back to 0. An int32 read that ignored
        // the length of {1, 2, 3} would then give 0x0102035A and not -1.
        const Bytes junk(1024, 0x5A);
        buffer->writeBytes(junk.data(), 1024);
        buffer->setLength(0);
        buffer->writeBytes(c.written.data(), static_cast<int32_t>(c.written.size()));

        c.read(*buffer);
        EXPECT_TRUE(buffer->isOverrun());
        // A failed read uses up what was left, so later reads cannot pick up the tail as if it
        // were a field.
        EXPECT_EQ(buffer->getReadPosition(), buffer->getLength());
        buffer->release();
    }
}

// Shortening a buffer of several chunks left the next write aimed at the last chunk, before
// its start: it went outside the chunk's storage and never showed in a read.
TEST(MISocketBufferTest, WritesAfterShorteningGoWhereTheLengthNowEnds)
{
    // The 3000 bytes lie in chunks of 1024 and 1976, and the values sit at the start, inside, and
    // on both sides of that boundary. From 1023, one byte of the new write goes into the first
    // chunk and 99 into the second.
    for (const int32_t shortened : {0, 10, 1023, 1024, 1025, 2500}) {
        SCOPED_TRACE(shortened);
        auto* buffer = new MISocketBuffer(1024);
        const Bytes first = pattern(3000, 1);
        buffer->writeBytes(first.data(), 3000);
        ASSERT_EQ(buffer->getChunkCount(), 2u);
        buffer->setLength(shortened);
        const Bytes second = pattern(100, 99);
        buffer->writeBytes(second.data(), 100);

        Bytes expected(first.begin(), first.begin() + shortened);
        expected.insert(expected.end(), second.begin(), second.end());
        EXPECT_EQ(contents(*buffer), expected);
        // The largest end is 2500 + 100 = 2600, within the 3000 available, so existing chunks must
        // be reused and none added.
        EXPECT_EQ(buffer->getChunkCount(), 2u);
        buffer->release();
    }
}

// Writes the buffer cannot make leave it as it was: a negative count (its copy would run over
// memory), a count that would carry the 32-bit length past its end (the length would wrap); no
// text at all is the empty text.
TEST(MISocketBufferTest, WritesThatCannotBeMadeLeaveTheBufferAsItWas)
{
    auto* buffer = new MISocketBuffer(16);
    buffer->writeInt32(7);
    const uint8_t byte = 1;
    // The 4 returned is the unchanged length after the one int32.
    EXPECT_EQ(buffer->writeBytes(&byte, -5), 4);
    EXPECT_EQ(buffer->writeBytes(&byte, INT32_MAX), 4);
    // A refused write must not have reserved room either.
    EXPECT_EQ(chunksOf(*buffer), (std::vector<Chunk>{{0, 16}}));
    // Null is written as a zero length alone, which takes the length from 4 to 8.
    EXPECT_EQ(buffer->writeString(nullptr), 8);
    EXPECT_EQ(contents(*buffer), (Bytes{0, 0, 0, 7, 0, 0, 0, 0}));
    buffer->release();
}

TEST(MISocketBufferTest, ExactReadsToTheEndAreNoOverrun)
{
    // Eight bytes are written, four for the number and four for the empty string's length, and
    // exactly eight are read. Reaching the end is fine; only asking for more counts as an overrun.
    auto* buffer = new MISocketBuffer(16);
    buffer->writeInt32(5);
    buffer->writeString("");
    EXPECT_EQ(buffer->readInt32(), 5);
    CCString* s = buffer->readString();
    EXPECT_EQ(s->length(), 0u);
    s->release();
    EXPECT_FALSE(buffer->isOverrun());
    buffer->release();
}

}  // namespace
