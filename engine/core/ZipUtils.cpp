/*
 * Unpacks zlib, gzip and CCZ data into newly allocated buffers and limits the result to
 * kCCMaxInflatedLength. The in-memory functions share one worker, which inflates into a buffer
 * that doubles on demand and comes from new[]. The two file readers use malloc instead, so their
 * results must be freed differently. The gzip reader finds oversized data by reading one byte past
 * the limit, the CCZ reader by checking the header's length before it allocates.
 */
#include "core/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/CCFileUtils.h"

namespace {

constexpr unsigned int kDefaultInflateHint = 256 * 1024;
constexpr size_t kGZipFirstChunk = 512 * 1024;
constexpr size_t kCCZHeaderLength = 16;

uint32_t readBigEndian32(const unsigned char* p)
{
    // Each byte is widened before the shift, since 128 or more shifted by 24 does not fit an int.
    // The bytes 0, 1, 0, 2 give 65538.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

uint16_t readBigEndian16(const unsigned char* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

}  // namespace

int inflateIntoGrowingBuffer(const unsigned char* in, unsigned int inLength, unsigned char** out,
                             size_t* outLength, size_t outLengthHint)
{
    *out = nullptr;
    *outLength = 0;

    // A hint of 0 becomes 1, because doubling 0 would never make room.
    size_t bufferSize = std::clamp<size_t>(outLengthHint, 1, kCCMaxInflatedLength);
    unsigned char* buffer = new (std::nothrow) unsigned char[bufferSize];
    if (!buffer) return Z_MEM_ERROR;

    // Zeroed allocator fields make zlib use its own default allocation functions.
    z_stream stream = {};
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = inLength;
    stream.next_out = buffer;
    stream.avail_out = static_cast<uInt>(bufferSize);

    // 15 + 32: accept a zlib or a gzip header.
    int result = inflateInit2(&stream, 15 + 32);
    if (result != Z_OK) {
        delete[] buffer;
        return result;
    }

    // With a hint of 1000 and 3000 bytes of output, the buffer grows from 1000 to 2000 to 4000,
    // and the 1000 bytes left over at the end give a length of 3000.
    for (;;) {
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) break;
        // No dictionary is ever supplied, so a stream that asks for one cannot be continued.
        if (result == Z_NEED_DICT) result = Z_DATA_ERROR;
        if (result == Z_BUF_ERROR && stream.avail_out > 0) {
            // No progress with room to spare: the input ends before the stream does.
            result = Z_DATA_ERROR;
        }
        if (result != Z_OK && result != Z_BUF_ERROR) break;
        // With room left, inflate is called again; on exhausted input that call makes no progress
        // and the check above ends the loop.
        if (stream.avail_out > 0) continue;

        if (bufferSize >= kCCMaxInflatedLength) {
            result = Z_BUF_ERROR;
            break;
        }
        const size_t grownSize = std::min(bufferSize * 2, kCCMaxInflatedLength);
        unsigned char* grown = new (std::nothrow) unsigned char[grownSize];
        if (!grown) {
            result = Z_MEM_ERROR;
            break;
        }
        // The old buffer is full at this point, so all of it is copied, and next_out must then
        // move to the new block.
        std::memcpy(grown, buffer, bufferSize);
        delete[] buffer;
        buffer = grown;
        stream.next_out = buffer + bufferSize;
        stream.avail_out = static_cast<uInt>(grownSize - bufferSize);
        bufferSize = grownSize;
    }

    if (result != Z_STREAM_END) {
        inflateEnd(&stream);
        delete[] buffer;
        return result;
    }
    result = inflateEnd(&stream);
    if (result != Z_OK) {
        delete[] buffer;
        return result;
    }
    *out = buffer;
    *outLength = bufferSize - stream.avail_out;
    return Z_OK;
}

int ccInflateMemoryWithHint(const unsigned char* in, unsigned int inLength, unsigned char** out,
                            unsigned int outLengthHint)
{
    size_t length = 0;
    // The worker leaves *out null on failure.
    if (inflateIntoGrowingBuffer(in, inLength, out, &length, outLengthHint) != Z_OK) return 0;
    if (length == 0) {
        // 0 reads as failure, so callers never free what comes with it: hand nothing out.
        delete[] *out;
        *out = nullptr;
    }
    // The length limit keeps this within the range of int.
    return static_cast<int>(length);
}

int ccInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    return ccInflateMemoryWithHint(in, inLength, out, kDefaultInflateHint);
}

int ccInflateGZipFile(const char* filename, unsigned char** out)
{
    *out = nullptr;
    gzFile file = gzopen(filename, "rb");
    if (!file) return -1;

    size_t chunk = kGZipFirstChunk;
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(chunk));
    if (!buffer) {
        gzclose(file);
        return -1;
    }

    size_t offset = 0;
    // The reads take 512 KB, 1 MB, 2 MB and so on up to an offset of 127.5 MB; the last one is
    // then 512 KB plus one byte.
    for (;;) {
        const int read = gzread(file, buffer + offset, static_cast<unsigned int>(chunk));
        if (read < 0) break;
        offset += static_cast<size_t>(read);
        // A read shorter than requested means the end of the data.
        if (static_cast<size_t>(read) < chunk) {
            // gzread hands out what it has when the file ends inside the stream; only closing tells.
            if (gzclose(file) != Z_OK) {
                std::free(buffer);
                return -1;
            }
            *out = buffer;
            return static_cast<int>(offset);
        }
        if (offset > kCCMaxInflatedLength) break;

        // The chunks double; the last one may reach one byte past the bound, which tells an
        // oversized file from one of exactly the bound.
        chunk = std::min(chunk * 2, kCCMaxInflatedLength + 1 - offset);
        unsigned char* grown = static_cast<unsigned char*>(std::realloc(buffer, offset + chunk));
        // A failed realloc leaves the old block valid, so it stays in buffer and is freed below
        // the loop.
        if (!grown) break;
        buffer = grown;
    }

    std::free(buffer);
    gzclose(file);
    return -1;
}

int ccInflateCCZFile(const char* filename, unsigned char** out)
{
    unsigned long fileLength = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(filename, "rb", &fileLength);
    auto reject = [data]() {
        delete[] data;
        return -1;
    };
    // The size check comes before any header byte is read.
    if (!data || fileLength < kCCZHeaderLength) return reject();
    if (data[0] != 'C' || data[1] != 'C') return reject();

    const uint16_t compressionType = readBigEndian16(data + 4);
    const uint16_t version = readBigEndian16(data + 6);
    if (data[2] == 'Z' && data[3] == '!') {
        // Only type 0, a zlib body, with a version from 0 to 2 is accepted.
        if (version >= 3 || compressionType != 0) return reject();
    } else if (data[2] == 'Z' && data[3] == 'p') {
        // Enciphered files need a key, and nothing ever provides one: they cannot be read.
        return reject();
    } else {
        return reject();
    }

    const uint32_t length = readBigEndian32(data + 12);
    if (length > kCCMaxInflatedLength) return reject();
    // malloc may return null for size 0, which would look like a failed allocation.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(std::max<size_t>(length, 1)));
    if (!buffer) return reject();
    *out = buffer;

    // Passed in as the buffer's capacity and changed to the length produced. If the header says
    // 100, a body of 120 bytes fails in uncompress, and one of 80 succeeds but fails the
    // comparison below.
    uLongf inflated = length;
    const int result = uncompress(buffer, &inflated, data + kCCZHeaderLength,
                                  static_cast<uLong>(fileLength - kCCZHeaderLength));
    // From here on reject must not be called, as it would delete the data a second time.
    delete[] data;
    // A body that inflates to anything but the header's length is as broken as a corrupt one.
    if (result != Z_OK || inflated != length) {
        std::free(buffer);
        *out = nullptr;
        return -1;
    }
    return static_cast<int>(length);
}
