#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "wire/WireFrames.h"

// Reads a request's fields in the wire encoding. A read past the end gives 0 or "" and leaves
// the reader failed for good.
class PayloadReader
{
public:
    explicit PayloadReader(const WireBytes& payload) : m_payload(payload) {}

    int32_t int32();
    int64_t int64();
    std::string string();
    bool ok() const { return m_ok; }

private:
    bool take(size_t count);

    const WireBytes& m_payload;
    size_t m_position = 0;
    bool m_ok = true;
};
