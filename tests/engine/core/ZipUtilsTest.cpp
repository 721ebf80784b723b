/*
 * Tests inflation of zlib, gzip and CCZ data, from memory and from files, against input packed
 * here with zlib itself. The helpers produce repeatable content, compress it and, for CCZ, put a
 * 16-byte header in front. Cases cover round trips, damaged input and the bound
 * kCCMaxInflatedLength. The two families differ in their contract: in-memory calls fail with 0 and
 * their buffers are released with delete[], while file calls fail with -1 and theirs are released
 * with free.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "support/TemporaryFolder.h"

namespace {

enum class Wrapper
{
    Zlib,
    Gzip
};

// Deflates `length` zero bytes without ever holding them all in memory.
std::string deflateZeros(size_t length, Wrapper wrapper)
{
    z_stream stream = {};
    // Window bits of 15 give a zlib wrapper; adding 16, which makes 31, gives a gzip wrapper
    // around the same deflate data.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, wrapper == Wrapper::Gzip ? 31 : 15, 9, Z_DEFAULT_STRATEGY),
              Z_OK);
    // The same block of zeros is fed in every round, as deflate only reads its input.
    std::string chunk(1 << 20, '\0');
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    size_t left = length;
    int flush = Z_NO_FLUSH;
    do {
        const size_t take = std::min(left, chunk.size());
        stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_in = static_cast<uInt>(take);
        left -= take;
        // Z_FINISH has to come with the last piece. For 1.5 MiB the first round takes 1 MiB
        // without it and the second takes the remaining half with it. A length of 0 still runs one
        // round and gives a valid empty stream.
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer means deflate may hold more output, so it is called again
        // with the same flush value until it leaves room.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

std::string compress(const std::string& data, Wrapper wrapper)
{
    z_stream stream = {};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, wrapper == Wrapper::Gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY),
              Z_OK);
    // deflateBound covers the worst case, so one call with Z_FINISH must reach the end of the
    // stream; the string is then cut to the bytes really written.
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Varied bytes that still compress, so inflating them takes many steps.
std::string sampleData(size_t length)
{
    std::string data(length, '\0');
    // A fixed seed makes every call return the same bytes for the same length.
    unsigned int state = 12345;
    for (size_t i = 0; i < length; ++i) {
        // Unsigned arithmetic wraps by definition, which this generator relies on. The letter is
        // picked from bits 16 to 18, because the lowest bits of such a sequence repeat after a few
        // steps.
        state = state * 1103515245u + 12345u;
        data[i] = static_cast<char>("abcdefgh"[(state >> 16) % 8]);
    }
    return data;
}

const unsigned char* bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Lays out the header: tag in bytes 0 to 3, type in 4 and 5, version in 6 and 7, inflated length
// in 12 to 15, numbers with the high byte first. Bytes 8 to 11 stay zero. Nothing is checked
// against the body, so tests can build headers that contradict it.
std::string ccz(const char tag[4], uint16_t type, uint16_t version, uint32_t length, const std::string& body)
{
    std::string header(16, '\0');
    std::memcpy(header.data(), tag, 4);
    header[4] = static_cast<char>(type >> 8);
    header[5] = static_cast<char>(type);
    header[6] = static_cast<char>(version >> 8);
    header[7] = static_cast<char>(version);
    // The shifts are 24, 16, 8 and 0: 70000 is 0x00011170 and is stored as 00 01 11 70.
    for (int i = 0; i < 4; ++i) header[12 + i] = static_cast<char>(length >> (24 - 8 * i));
    return header + body;
}

TEST(ZipUtilsTest, InflatesZlibAndGzipAlikeWhileTheBufferGrows)
{
    // That is 307200 bytes. Doubling from 7 passes it after sixteen steps, at 458752; 262144 needs
    // one step, and 4 MiB holds it from the start.
    const std::string data = sampleData(300 * 1024);
    for (Wrapper wrapper : {Wrapper::Zlib, Wrapper::Gzip}) {
        const std::string packed = compress(data, wrapper);
        // A tiny hint makes the buffer double many times; the default one needs a single growth.
        for (unsigned int hint : {7u, 262144u, 4u * 1024 * 1024}) {
            unsigned char* out = nullptr;
            const int length = ccInflateMemoryWithHint(bytes(packed), packed.size(), &out, hint);
            // Stops the test on a wrong length, as the comparison below reads data.size() bytes
            // from the buffer.
            ASSERT_EQ(length, static_cast<int>(data.size())) << "hint " << hint;
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::memcmp(out, data.data(), data.size()), 0) << "hint " << hint;
            delete[] out;
        }
        unsigned char* out = nullptr;
        EXPECT_EQ(ccInflateMemory(bytes(packed), packed.size(), &out), static_cast<int>(data.size()));
        delete[] out;
    }
}

TEST(ZipUtilsTest, BrokenStreamsGiveZeroAndNull)
{
    const std::string data = sampleData(50000);
    const std::string zlib = compress(data, Wrapper::Zlib);
    // A gzip stream ends in 8 bytes of checksum and length. The case that drops 5 of them
    // therefore keeps all the deflate data and lacks only a full trailer.
    const std::string gzip = compress(data, Wrapper::Gzip);
    std::string flipped = zlib;
    // Damages the middle, so the header still looks right and the fault shows only while inflating
    // or at the checksum.
    flipped[flipped.size() / 2] ^= 0x55;

    // A stream that needs a preset dictionary cannot be inflated here.
    z_stream stream = {};
    deflateInit(&stream, 6);
    // Must come after the init and before the first deflate call. The zlib header then announces
    // the dictionary, and an inflater without it cannot go on.
    deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>("dictionary"), 10);
    std::string withDictionary(256, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>("dictionary words"));
    stream.avail_in = 16;
    stream.next_out = reinterpret_cast<Bytef*>(withDictionary.data());
    stream.avail_out = 256;
    deflate(&stream, Z_FINISH);
    withDictionary.resize(stream.total_out);
    deflateEnd(&stream);

    const struct
    {
        const char* name;
        std::string input;
    } cases[] = {
        {"empty", ""},
        {"not compressed", "plain text, no header"},
        {"zlib cut short", zlib.substr(0, zlib.size() / 2)},
        {"gzip cut short", gzip.substr(0, gzip.size() - 5)},
        {"zlib with a flipped byte", flipped},
        {"needs a dictionary", withDictionary},
    };
    for (const auto& c : cases) {
        // Starts as a non-null address that is not read through, so a null afterwards proves the
        // call wrote it.
        unsigned char* out = reinterpret_cast<unsigned char*>(&stream);
        EXPECT_EQ(ccInflateMemoryWithHint(bytes(c.input), c.input.size(), &out, 1024), 0) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
    }
}

TEST(ZipUtilsTest, AnEmptyStreamHandsOutNoBuffer)
{
    // 0 means failure to every caller, so a valid stream of nothing must not come with a buffer.
    for (const Wrapper wrapper : {Wrapper::Zlib, Wrapper::Gzip}) {
        const std::string packed = compress("", wrapper);
        // Non-null beforehand, so the null expected below must come from the call.
        unsigned char* out = reinterpret_cast<unsigned char*>(const_cast<char*>(packed.data()));
        EXPECT_EQ(ccInflateMemory(bytes(packed), packed.size(), &out), 0);
        EXPECT_EQ(out, nullptr);
    }
}

TEST(ZipUtilsTest, InMemoryInflationStopsAtTheBound)
{
    // The bound is inclusive: exactly this many bytes still inflate, one more fails.
    const std::string exact = deflateZeros(kCCMaxInflatedLength, Wrapper::Zlib);
    unsigned char* out = nullptr;
    // With the hint equal to the bound, the size asked for at the start already fits the whole
    // result.
    EXPECT_EQ(ccInflateMemoryWithHint(bytes(exact), exact.size(), &out, kCCMaxInflatedLength),
              static_cast<int>(kCCMaxInflatedLength));
    delete[] out;

    // A few hundred kilobytes that would inflate past the bound fail like corrupt data.
    const std::string bomb = deflateZeros(kCCMaxInflatedLength + 1, Wrapper::Gzip);
    out = nullptr;
    EXPECT_EQ(ccInflateMemory(bytes(bomb), bomb.size(), &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(ZipUtilsTest, ReadsGzipFiles)
{
    TemporaryFolder folder;
    // 1638400 bytes: the first two chunks take 1536 KiB, which leaves 64 KiB for the third.
    const std::string data = sampleData(1600 * 1024);
    const struct
    {
        const char* name;
        size_t length;
    } cases[] = {
        {"empty", 0},
        {"small", 1000},
        // Exactly one first chunk: the second read returns nothing.
        {"one chunk", 524288},
        // Three chunks: 512 KB, 1 MB and part of 2 MB.
        {"several chunks", data.size()},
    };
    for (const auto& c : cases) {
        const std::string path = folder.write(c.name, compress(data.substr(0, c.length), Wrapper::Gzip));
        unsigned char* out = nullptr;
        ASSERT_EQ(ccInflateGZipFile(path.c_str(), &out), static_cast<int>(c.length)) << c.name;
        // Holds for the empty case too: unlike the in-memory call, a file with an empty stream
        // succeeds with length 0 and still hands out a buffer to free.
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(std::memcmp(out, data.data(), c.length), 0) << c.name;
        std::free(out);
    }
}

TEST(ZipUtilsTest, GzipFileFailuresGiveMinusOneAndNull)
{
    TemporaryFolder folder;
    const std::string packed = compress(sampleData(100000), Wrapper::Gzip);
    std::string corrupt = packed;
    corrupt[corrupt.size() / 2] ^= 0x55;
    // Half the stream is gone, including its end marker and trailer, so running out of input must
    // count as an error and not as a short file.
    const std::string truncated = folder.write("truncated.gz", packed.substr(0, packed.size() / 2));
    const std::string flipped = folder.write("corrupt.gz", corrupt);

    for (const std::string& path : {folder.file("missing.gz"), truncated, flipped}) {
        unsigned char* out = nullptr;
        EXPECT_EQ(ccInflateGZipFile(path.c_str(), &out), -1) << path;
        EXPECT_EQ(out, nullptr) << path;
    }
}

TEST(ZipUtilsTest, GzipFileStopsAtTheBound)
{
    TemporaryFolder folder;
    // As in memory, the bound itself is still accepted.
    const std::string exact = folder.write("exact.gz", deflateZeros(kCCMaxInflatedLength, Wrapper::Gzip));
    unsigned char* out = nullptr;
    EXPECT_EQ(ccInflateGZipFile(exact.c_str(), &out), static_cast<int>(kCCMaxInflatedLength));
    std::free(out);

    const std::string bomb = folder.write("bomb.gz", deflateZeros(kCCMaxInflatedLength + 1, Wrapper::Gzip));
    out = nullptr;
    // One byte more fails the whole call; no shortened result is returned.
    EXPECT_EQ(ccInflateGZipFile(bomb.c_str(), &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST(ZipUtilsTest, ReadsCCZFilesAndRejectsBadHeaders)
{
    TemporaryFolder folder;
    const std::string data = sampleData(70000);
    const std::string body = compress(data, Wrapper::Zlib);
    // The header carries the inflated length, not the size of the packed body.
    const uint32_t length = static_cast<uint32_t>(data.size());

    const struct
    {
        const char* name;
        std::string file;
        int expected;
    } cases[] = {
        {"version 0", ccz("CCZ!", 0, 0, length, body), static_cast<int>(length)},
        {"version 2", ccz("CCZ!", 0, 2, length, body), static_cast<int>(length)},
        {"version 3", ccz("CCZ!", 0, 3, length, body), -1},
        {"compression type 1", ccz("CCZ!", 1, 0, length, body), -1},
        {"enciphered, version 0", ccz("CCZp", 0, 0, length, body), -1},
        {"enciphered, version 1", ccz("CCZp", 0, 1, length, body), -1},
        {"other tag", ccz("CCX!", 0, 0, length, body), -1},
        {"not CC", ccz("PVR!", 0, 0, length, body), -1},
        {"header only", ccz("CCZ!", 0, 0, length, ""), -1},
        {"short header", ccz("CCZ!", 0, 0, length, "").substr(0, 15), -1},
        {"empty", "", -1},
    };
    for (const auto& c : cases) {
        // The case name becomes the file name, so each row reads its own file.
        const std::string path = folder.write(std::string(c.name) + ".ccz", c.file);
        unsigned char* out = nullptr;
        EXPECT_EQ(ccInflateCCZFile(path.c_str(), &out), c.expected) << c.name;
        if (c.expected > 0) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::memcmp(out, data.data(), data.size()), 0) << c.name;
        } else {
            EXPECT_EQ(out, nullptr) << c.name;
        }
        // Rejected rows leave a null pointer here, and free does nothing with null.
        std::free(out);
    }
}

TEST(ZipUtilsTest, CCZBodyMustInflateToTheHeaderLength)
{
    TemporaryFolder folder;
    const std::string data = sampleData(70000);
    const std::string body = compress(data, Wrapper::Zlib);
    const uint32_t length = static_cast<uint32_t>(data.size());
    std::string corrupt = body;
    // Only the body is altered; the header put in front of it stays valid, so the failure has to
    // come from inflating.
    corrupt[corrupt.size() / 2] ^= 0x55;

    // Rejected once the output buffer exists: the out pointer becomes null.
    const struct
    {
        const char* name;
        std::string file;
    } late[] = {
        {"header says more", ccz("CCZ!", 0, 0, length + 1, body)},
        {"header says less", ccz("CCZ!", 0, 0, length - 1, body)},
        {"corrupt body", ccz("CCZ!", 0, 0, length, corrupt)},
    };
    for (const auto& c : late) {
        const std::string path = folder.write(std::string(c.name) + ".ccz", c.file);
        // A non-null start shows that the call reset the pointer. A header that is off by one in
        // either direction, 70001 or 69999 for 70000 bytes, is refused as firmly as a corrupt
        // body.
        unsigned char* out = reinterpret_cast<unsigned char*>(&folder);
        EXPECT_EQ(ccInflateCCZFile(path.c_str(), &out), -1) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
    }

    // A length past the bound is refused before any allocation: the out pointer is left alone.
    const std::string huge =
        folder.write("huge.ccz", ccz("CCZ!", 0, 0, static_cast<uint32_t>(kCCMaxInflatedLength) + 1, body));
    // Serves only as a recognisable address to compare with afterwards; it is not read or freed.
    unsigned char* const untouched = reinterpret_cast<unsigned char*>(&folder);
    unsigned char* out = untouched;
    EXPECT_EQ(ccInflateCCZFile(huge.c_str(), &out), -1);
    EXPECT_EQ(out, untouched);
}

TEST(ZipUtilsTest, CCZFileIsFoundThroughTheSearchPaths)
{
    TemporaryFolder resources;
    // Set before the look-up, so the relative path below is resolved inside this folder.
    ScopedEnvironment root("BRENNMAR_RESOURCES", resources.path());
    const std::string data = sampleData(1000);
    // The 1000 in the header must match the length of the sample, or the file would be rejected.
    resources.write("textures/a.pvr.ccz", ccz("CCZ!", 0, 1, 1000, compress(data, Wrapper::Zlib)));

    unsigned char* out = nullptr;
    ASSERT_EQ(ccInflateCCZFile("textures/a.pvr.ccz", &out), 1000);
    // The length is passed explicitly, so the comparison does not depend on a terminating NUL in
    // the buffer.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 1000), data);
    std::free(out);
    // Drops the shared file utilities, so that later cases do not go on with this temporary root.
    CCFileUtils::purgeFileUtils();
}

}  // namespace
