/*
 * Serialises a message into a list of chunks and reads it back, with separate read and write
 * positions counted from the start of the message. The integer and string writers end in
 * writeBytes, which calls reserve when room runs out and fills the chunks in order. The readers
 * check getRemaining first, then try takeInChunk, and fall back to the copy loop in readBytes when
 * a field crosses a chunk edge. The read position never passes the write position.
 */
#include "framework/net/MISocketBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "framework/net/MIBuffer.h"

namespace {

void putBigEndian32(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

uint32_t getBigEndian32(const uint8_t* in)
{
    // Each byte is widened before its shift: promoted to a plain int, a first byte of 128 or more
    // would be shifted into the sign bit. Bytes 0, 0, 1, 2 give 258.
    return (uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) | uint32_t{in[3]};
}

}  // namespace

MISocketBuffer::MISocketBuffer(int32_t initialCapacity) : m_chunks(new CCArray())
{
    // The array retains the chunk, so the release below drops the reference from new and leaves
    // the array as the owner.
    auto* first = new MIBuffer(initialCapacity, 0);
    m_chunks->addObject(first);
    first->release();
    m_capacity = first->getCapacity();
}

MISocketBuffer::~MISocketBuffer()
{
    m_chunks->release();
}

unsigned int MISocketBuffer::getChunkCount() const
{
    return m_chunks->count();
}

MIBuffer* MISocketBuffer::getChunk(unsigned int index) const
{
    return static_cast<MIBuffer*>(m_chunks->objectAtIndex(index));
}

int32_t MISocketBuffer::writeInt32(int32_t value)
{
    uint8_t bytes[4];
    putBigEndian32(bytes, static_cast<uint32_t>(value));
    return writeBytes(bytes, 4);
}

int32_t MISocketBuffer::writeInt64(int64_t value)
{
    uint8_t bytes[8];
    const auto bits = static_cast<uint64_t>(value);
    putBigEndian32(bytes, static_cast<uint32_t>(bits >> 32));
    putBigEndian32(bytes + 4, static_cast<uint32_t>(bits));
    return writeBytes(bytes, 8);
}

int32_t MISocketBuffer::writeString(const char* text)
{
    const size_t length = text == nullptr ? 0 : std::strlen(text);
    // The limit leaves room for the 4 length bytes and keeps the casts to int32_t below from
    // turning negative.
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max() - 4)) {
        CCLog("MISocketBuffer: string of %zu bytes is too long", length);
        return m_writePosition;
    }
    writeInt32(static_cast<int32_t>(length));
    return writeBytes(text, static_cast<int32_t>(length));
}

int32_t MISocketBuffer::writeBytes(const void* source, int32_t count)
{
    if (count <= 0) return m_writePosition;
    // Subtracting keeps the test itself from overflowing; once it passes, the sum handed to
    // reserve fits an int32_t.
    if (count > std::numeric_limits<int32_t>::max() - m_writePosition) {
        CCLog("MISocketBuffer: %d more bytes do not fit", count);
        return m_writePosition;
    }
    if (count > m_capacity - m_writePosition) reserve(m_writePosition + count);

    // The write chunk is the one holding the write position, so room reserved ahead is used in
    // order and nothing written is ever moved.
    const auto* from = static_cast<const uint8_t*>(source);
    while (count > 0) {
        MIBuffer* chunk = getChunk(m_writeChunk);
        // A full chunk is left only when another byte has to be written. The capacity was secured
        // above, so a later chunk exists.
        if (m_writePosition >= chunk->getEnd()) {
            ++m_writeChunk;
            continue;
        }
        // With 6 bytes of capacity and 4 written, an int32 puts 2 bytes into this chunk and 2 into
        // the next, whose offset is 6.
        const int32_t n = std::min(count, chunk->getEnd() - m_writePosition);
        std::memcpy(chunk->getBytes() + (m_writePosition - chunk->getOffset()), from, static_cast<size_t>(n));
        from += n;
        count -= n;
        m_writePosition += n;
    }
    return m_writePosition;
}

void MISocketBuffer::reserve(int32_t n)
{
    if (m_capacity >= n) return;
    // The offset is the capacity so far, so the chunks join without gaps. Going from 6 to 8 bytes
    // asks for max(1024, 2) = 1024.
    auto* chunk = new MIBuffer(std::max(kMinChunk, n - m_capacity), m_capacity);
    m_chunks->addObject(chunk);
    chunk->release();
    m_capacity += chunk->getCapacity();
}

void MISocketBuffer::setLength(int32_t length)
{
    // Not below what has been read, or getRemaining would turn negative.
    m_writePosition = std::clamp(length, m_readPosition, m_capacity);
    // A shorter length can lie in an earlier chunk: the next write goes there, not past it.
    m_writeChunk = 0;
    while (m_writeChunk + 1 < getChunkCount() && m_writePosition > getChunk(m_writeChunk)->getEnd()) ++m_writeChunk;
}

void MISocketBuffer::markOverrun()
{
    // What follows a short field cannot be trusted, so every later read fails too.
    m_overrun = true;
    // This makes getRemaining 0. Nothing clears the flag, so a caller can read a whole message and
    // check isOverrun once at the end.
    m_readPosition = m_writePosition;
}

const uint8_t* MISocketBuffer::takeInChunk(int32_t count)
{
    // Most fields lie inside the chunk being read: no copy loop for them.
    if (m_readChunk >= getChunkCount()) return nullptr;
    MIBuffer* chunk = getChunk(m_readChunk);
    // A position right at the chunk's end also gives null; the loop in readBytes then steps to the
    // next chunk.
    if (m_readPosition < chunk->getOffset() || count > chunk->getEnd() - m_readPosition) return nullptr;
    const uint8_t* at = chunk->getBytes() + (m_readPosition - chunk->getOffset());
    m_readPosition += count;
    return at;
}

int32_t MISocketBuffer::readInt32()
{
    // -1 is a legal value too, so only isOverrun tells a failed read from a real -1.
    if (getRemaining() < 4) {
        markOverrun();
        return -1;
    }
    if (const uint8_t* at = takeInChunk(4)) return static_cast<int32_t>(getBigEndian32(at));
    uint8_t bytes[4];
    readBytes(bytes, 4);
    return static_cast<int32_t>(getBigEndian32(bytes));
}

int64_t MISocketBuffer::readInt64()
{
    if (getRemaining() < 8) {
        markOverrun();
        return -1;
    }
    uint8_t copy[8];
    const uint8_t* bytes = takeInChunk(8);
    if (bytes == nullptr) {
        readBytes(copy, 8);
        bytes = copy;
    }
    const uint64_t bits = (uint64_t{getBigEndian32(bytes)} << 32) | getBigEndian32(bytes + 4);
    return static_cast<int64_t>(bits);
}

void MISocketBuffer::readBytes(void* destination, int32_t count)
{
    if (count <= 0) return;
    auto* to = static_cast<uint8_t*>(destination);
    // All or nothing: a short read copies none of the bytes that are left.
    if (count > getRemaining()) {
        std::memset(to, 0, static_cast<size_t>(count));
        markOverrun();
        return;
    }
    if (const uint8_t* at = takeInChunk(count)) {
        std::memcpy(to, at, static_cast<size_t>(count));
        return;
    }
    while (count > 0) {
        MIBuffer* chunk = getChunk(m_readChunk);
        if (m_readPosition >= chunk->getEnd()) {
            ++m_readChunk;
            continue;
        }
        const int32_t n = std::min(count, chunk->getEnd() - m_readPosition);
        std::memcpy(to, chunk->getBytes() + (m_readPosition - chunk->getOffset()), static_cast<size_t>(n));
        to += n;
        count -= n;
        m_readPosition += n;
    }
}

CCString* MISocketBuffer::readString()
{
    // An overrun here gives -1, which the test below catches together with negative lengths found
    // in the message.
    const int32_t length = readInt32();
    if (length < 0 || length > getRemaining()) {
        // A length from the wire is only believed up to the bytes that are really there.
        markOverrun();
        return new CCString();
    }
    std::string text(static_cast<size_t>(length), '\0');
    readBytes(text.data(), length);
    // The text ends at its first zero byte, as a C string would.
    return new CCString(text.c_str());
}
