#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The MD5 digest of a byte stream. One object serves one digest: after hexdigest it takes no more
// bytes.
class MD5
{
public:
    MD5();

    // Adds the bytes; ignored once the digest is final.
    void update(const unsigned char* bytes, size_t count);
    // The 32 lower-case hexadecimal characters of the digest; the first call makes it final.
    std::string hexdigest();

private:
    void transform(const unsigned char block[64]);
    void finalize();

    uint32_t m_state[4];
    uint64_t m_bitCount = 0;
    unsigned char m_buffer[64] = {};
    unsigned char m_digest[16] = {};
    bool m_finalized = false;
};
