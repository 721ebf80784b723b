#pragma once

#include <cstdint>

// The client reckons these sums in 32 bits and lets them wrap; the server follows it without a
// signed overflow of its own.
inline int32_t wrap32(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

inline int32_t add32(int32_t a, int64_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(static_cast<uint64_t>(b)));
}

inline int32_t mul32(int32_t a, int64_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(static_cast<uint64_t>(b)));
}
