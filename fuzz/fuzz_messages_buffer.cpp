/*
 * Turns the input into a list of operations and runs each one twice, on a MISocketBuffer and on a
 * simple model of it, then compares the two. Script hands out the input bytes that pick the
 * operations and supply their arguments, while Shadow holds the expected contents, read position
 * and overrun flag. Each operation first acts on the buffer and then on the model, and checkLayout
 * compares the two before the next one starts. A mismatch ends the process through fail, so a run
 * that returns found none.
 */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/CCString.h"
#include "framework/net/MIBuffer.h"
#include "framework/net/MISocketBuffer.h"

// The message byte buffer driven by a script of writes, reads, reservations and length changes,
// checked against a plain byte vector: every value read must be what was written (or the
// documented -1, empty or zeroed result once a read runs past the end), and the chunks must stay
// contiguous and cover the capacity.
namespace {

// Cursor over the input. It never moves past m_size, so done() stays true once reached, and the
// subtraction in bytes() cannot wrap.
class Script
{
public:
    Script(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool done() const { return m_at >= m_size; }
    // Gives 0 once the input is used up, so an operation cut off in the middle of its arguments
    // still runs, with zeros for the rest.
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t u16() { return static_cast<uint32_t>(byte()) << 8 | byte(); }
    uint32_t u32() { return u16() << 16 | u16(); }
    // Up to n bytes of the script itself, as data to write.
    std::vector<uint8_t> bytes(size_t n)
    {
        n = std::min(n, m_size - m_at);
        std::vector<uint8_t> out(m_data + m_at, m_data + m_at + n);
        m_at += n;
        return out;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// What the buffer must hold: each byte's value, or -1 where a length change exposed bytes that
// nobody wrote.
struct Shadow
{
    std::vector<int> bytes;
    size_t read = 0;
    bool overrun = false;

    size_t remaining() const { return bytes.size() - read; }
    // Moving read to the end leaves nothing remaining, so later non-empty reads fail too until
    // something more is written. The flag stays set even after such a write.
    void overrunNow()
    {
        overrun = true;
        read = bytes.size();
    }
};

// Aborting makes libFuzzer treat the input as a crash and keep it.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_messages_buffer: %s\n", what);
    std::abort();
}

void check(bool condition, const char* what)
{
    if (!condition) fail(what);
}

// Chunks of capacity 100 and 50, for instance, must have offsets 0 and 100 and a total capacity of
// 150. The sum is kept in 64 bits, so large chunks cannot overflow it.
void checkLayout(const MISocketBuffer& buffer, const Shadow& shadow)
{
    int64_t offset = 0;
    for (unsigned int i = 0; i < buffer.getChunkCount(); ++i) {
        const MIBuffer* chunk = buffer.getChunk(i);
        check(chunk->getOffset() == offset, "chunks are not contiguous");
        check(chunk->getCapacity() >= 0, "negative chunk");
        offset += chunk->getCapacity();
    }
    check(offset == buffer.getCapacity(), "capacity is not the sum of the chunks");
    // These range checks come before the casts to size_t below, where a negative position would
    // turn into a huge number.
    check(0 <= buffer.getReadPosition(), "read position below 0");
    check(buffer.getReadPosition() <= buffer.getWritePosition(), "read position past the length");
    check(buffer.getWritePosition() <= buffer.getCapacity(), "length past the capacity");
    check(static_cast<size_t>(buffer.getWritePosition()) == shadow.bytes.size(), "length differs");
    check(static_cast<size_t>(buffer.getReadPosition()) == shadow.read, "read position differs");
    check(buffer.isOverrun() == shadow.overrun, "overrun flag differs");
}

// The next n shadow bytes, or nothing when fewer are left (the buffer then reports an overrun).
bool takeShadow(Shadow& shadow, size_t n, std::vector<int>& out)
{
    if (shadow.remaining() < n) {
        shadow.overrunNow();
        return false;
    }
    out.assign(shadow.bytes.begin() + static_cast<std::ptrdiff_t>(shadow.read),
               shadow.bytes.begin() + static_cast<std::ptrdiff_t>(shadow.read + n));
    shadow.read += n;
    return true;
}

// Entries of -1 match anything, as nobody knows their value. actual must hold at least as many
// bytes as expected.
void checkBytes(const std::vector<int>& expected, const uint8_t* actual, const char* what)
{
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] >= 0 && expected[i] != actual[i]) fail(what);
}

void append(Shadow& shadow, const uint8_t* bytes, size_t n)
{
    shadow.bytes.insert(shadow.bytes.end(), bytes, bytes + n);
}

// The most significant byte goes first: 0x01020304 with a count of 4 shifts by 24, 16, 8 and 0 and
// appends 1, 2, 3, 4.
void appendBigEndian(Shadow& shadow, uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i) shadow.bytes.push_back(static_cast<int>((value >> (8 * i)) & 0xff));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Script script(data, size);
    Shadow shadow;

    // Either a request's buffer (grown by writes) or a received payload of exactly its length,
    // filled straight into its one chunk as the socket does.
    const bool received = (script.byte() & 1) != 0;
    // From 0 to 4096, so a buffer that starts without room is tried as well.
    const auto initial = static_cast<int32_t>(script.u16() % 4097);
    auto* buffer = new MISocketBuffer(initial);
    if (received) {
        const std::vector<uint8_t> payload = script.bytes(static_cast<size_t>(initial));
        MIBuffer* chunk = buffer->getChunk(0);
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!payload.empty()) std::memcpy(chunk->getBytes(), payload.data(), payload.size());
        // The script may run out before initial bytes are read, so the length is that of the
        // payload actually copied.
        buffer->setLength(static_cast<int32_t>(payload.size()));
        append(shadow, payload.data(), payload.size());
    }
    checkLayout(*buffer, shadow);

    while (!script.done()) {
        switch (script.byte() % 11) {
        case 0: {
            const uint32_t value = script.u32();
            buffer->writeInt32(static_cast<int32_t>(value));
            appendBigEndian(shadow, value, 4);
            break;
        }
        case 1: {
            const uint64_t value = uint64_t{script.u32()} << 32 | script.u32();
            buffer->writeInt64(static_cast<int64_t>(value));
            appendBigEndian(shadow, value, 8);
            break;
        }
        case 2: {
            // At most 255 bytes. The zero added next guarantees that strlen stops, and an earlier
            // zero in the script shortens the string: 41 00 42 is written as length 1 and then 41.
            std::vector<uint8_t> text = script.bytes(script.byte());
            text.push_back(0);
            const size_t length = std::strlen(reinterpret_cast<const char*>(text.data()));
            buffer->writeString(reinterpret_cast<const char*>(text.data()));
            appendBigEndian(shadow, length, 4);
            append(shadow, text.data(), length);
            break;
        }
        case 3: {
            // Long enough to span chunks.
            const std::vector<uint8_t> bytes = script.bytes(script.u16() % 3001);
            buffer->writeBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
            append(shadow, bytes.data(), bytes.size());
            break;
        }
        case 4: {
            const auto n = static_cast<int32_t>(script.u32() % 8193);
            const int32_t before = buffer->getCapacity();
            buffer->reserve(n);
            // Reserving adds room without data, so the model is unchanged and checkLayout still
            // expects the same length and read position.
            check(buffer->getCapacity() >= n && buffer->getCapacity() >= before, "reserve left too little room");
            break;
        }
        case 5: {
            const int32_t value = buffer->readInt32();
            std::vector<int> expected;
            if (takeShadow(shadow, 4, expected)) {
                uint8_t bytes[4];
                // Splitting the value into bytes lets unwritten ones be skipped singly, which
                // comparing whole integers could not do.
                for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (24 - 8 * i));
                checkBytes(expected, bytes, "int32 read back differs");
            } else {
                // A stored -1 is also a valid value, so it is the overrun flag compared in
                // checkLayout that tells the two apart.
                check(value == -1, "int32 past the end is not -1");
            }
            break;
        }
        case 6: {
            const int64_t value = buffer->readInt64();
            std::vector<int> expected;
            if (takeShadow(shadow, 8, expected)) {
                uint8_t bytes[8];
                for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (56 - 8 * i));
                checkBytes(expected, bytes, "int64 read back differs");
            } else {
                check(value == -1, "int64 past the end is not -1");
            }
            break;
        }
        case 7: {
            const size_t n = script.u16() % 3001;
            // Filled with a non-zero pattern so that bytes the read leaves alone cannot pass for
            // zeroed ones. With 3 bytes left and 10 asked for, all 10 must come back as 0.
            std::vector<uint8_t> out(n, 0xa5);
            buffer->readBytes(out.data(), static_cast<int32_t>(n));
            std::vector<int> expected;
            if (takeShadow(shadow, n, expected)) {
                checkBytes(expected, out.data(), "bytes read back differ");
            } else {
                for (uint8_t b : out)
                    if (b != 0) fail("bytes past the end are not zeroed");
            }
            break;
        }
        case 8: {
            CCString* text = buffer->readString();
            std::vector<int> header;
            std::vector<int> body;
            bool whole = false;
            if (shadow.remaining() >= 4) {
                const size_t save = shadow.read;
                takeShadow(shadow, 4, header);
                bool known = true;
                int64_t length = 0;
                for (int b : header) {
                    // One unwritten byte among the four makes the whole length unknown.
                    known = known && b >= 0;
                    length = length << 8 | (b & 0xff);
                }
                // The header is read as signed: ff ff ff ff becomes -1, which is refused below and
                // counts as an overrun.
                const auto signedLength = static_cast<int32_t>(static_cast<uint32_t>(length));
                if (!known) {
                    // A length nobody wrote: follow the buffer's own reading of it.
                    shadow.read = static_cast<size_t>(buffer->getReadPosition());
                    shadow.overrun = buffer->isOverrun();
                    text->release();
                    // The continue skips the release and the layout check that end the other
                    // paths, so both are done here.
                    checkLayout(*buffer, shadow);
                    continue;
                }
                if (signedLength >= 0 && static_cast<size_t>(signedLength) <= shadow.remaining()) {
                    takeShadow(shadow, static_cast<size_t>(signedLength), body);
                    whole = true;
                } else {
                    shadow.read = save;
                    shadow.overrunNow();
                }
            } else {
                shadow.overrunNow();
            }
            const std::string got = text->getCString();
            if (whole) {
                check(got.size() <= body.size(), "string longer than its length");
                for (size_t i = 0; i < got.size(); ++i)
                    if (body[i] >= 0 && body[i] != static_cast<uint8_t>(got[i])) fail("string read back differs");
                // A C string ends at its first zero, so a shorter result is right only if the body
                // has a zero or an unwritten byte there. For 41 00 42 the result "A" passes; for
                // 41 42 it fails.
                if (got.size() < body.size() && body[got.size()] > 0) fail("string cut short");
            } else {
                check(got.empty(), "string past the end is not empty");
            }
            text->release();
            break;
        }
        case 9: {
            // Set a length as a received payload would; bytes it exposes were never written.
            const auto length = static_cast<int32_t>(script.u32() % static_cast<uint32_t>(buffer->getCapacity() + 2));
            buffer->setLength(length);
            const size_t now = static_cast<size_t>(buffer->getWritePosition());
            // With capacity 100 and read position 20, a length of 101 must become 100 and a length
            // of 5 must become 20.
            check(static_cast<int64_t>(now) == std::max<int64_t>(static_cast<int64_t>(shadow.read), std::min(length, buffer->getCapacity())),
                  "length not kept within the read position and the capacity");
            // Shrinking drops the cut bytes for good, so growing again exposes them as unknown.
            // The check above keeps the new size at or beyond shadow.read, which remaining()
            // relies on.
            shadow.bytes.resize(now, -1);
            break;
        }
        default:
            (void)buffer->getRemaining();
            break;
        }
        checkLayout(*buffer, shadow);
    }

    buffer->release();
    fuzz::endFrame();
    return 0;
}
