#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class MIBuffer;

// The bytes of one message, in chunks of at least 1024 bytes so that growing never moves what
// was written. Integers are big-endian (int64 high word first); a string is its int32 byte
// length followed by the bytes. Reads never pass the written length: a read that would gets -1
// (integers), an empty string or zeroed bytes, and sets the overrun flag.
class MISocketBuffer : public CCObject
{
public:
    explicit MISocketBuffer(int32_t initialCapacity);
    ~MISocketBuffer() override;

    static constexpr int32_t kMinChunk = 1024;

    // Each returns the new write position.
    int32_t writeInt32(int32_t value);
    int32_t writeInt64(int64_t value);
    // Null writes the empty string.
    int32_t writeString(const char* text);
    int32_t writeBytes(const void* source, int32_t count);

    int32_t readInt32();
    int64_t readInt64();
    // Zero-fills the destination when fewer than count bytes are left.
    void readBytes(void* destination, int32_t count);
    // A new string owned by the caller (never autoreleased); empty on overrun.
    CCString* readString();

    // Makes the capacity at least n by appending one chunk.
    void reserve(int32_t n);

    CCArray* getChunks() const { return m_chunks; }
    unsigned int getChunkCount() const;
    MIBuffer* getChunk(unsigned int index) const;
    int32_t getCapacity() const { return m_capacity; }
    int32_t getReadPosition() const { return m_readPosition; }
    int32_t getWritePosition() const { return m_writePosition; }
    int32_t getLength() const { return m_writePosition; }
    int32_t getRemaining() const { return m_writePosition - m_readPosition; }
    // For bytes placed straight into the chunks (a received payload); kept within the capacity.
    void setLength(int32_t length);
    // Whether a read asked for more than was left.
    bool isOverrun() const { return m_overrun; }

private:
    void markOverrun();
    // The next count bytes when the chunk being read holds them all (the read moves past
    // them); null otherwise. Callers have checked that count bytes remain.
    const uint8_t* takeInChunk(int32_t count);

    CCArray* m_chunks;
    int32_t m_capacity = 0;
    int32_t m_readPosition = 0;
    unsigned int m_readChunk = 0;
    int32_t m_writePosition = 0;
    unsigned int m_writeChunk = 0;
    bool m_overrun = false;
};
