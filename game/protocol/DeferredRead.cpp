#include "protocol/DeferredRead.h"

#include <algorithm>

#include "framework/net/MIBuffer.h"

void DeferredRead::keep(MISocketBuffer* buffer, int32_t start)
{
    m_bytes.clear();
    const int32_t end = std::min(buffer->getReadPosition(), buffer->getLength());
    for (unsigned int i = 0; i < buffer->getChunkCount() && start < end; ++i) {
        MIBuffer* chunk = buffer->getChunk(i);
        if (chunk->getEnd() <= start) continue;
        const int32_t to = std::min(end, chunk->getEnd());
        const uint8_t* from = chunk->getBytes() + (start - chunk->getOffset());
        m_bytes.insert(m_bytes.end(), from, from + (to - start));
        start = to;
    }
}

MISocketBuffer* DeferredRead::copy() const
{
    const auto size = static_cast<int32_t>(m_bytes.size());
    auto* buffer = new MISocketBuffer(size > 0 ? size : 1);
    if (size > 0) buffer->writeBytes(m_bytes.data(), size);
    return buffer;
}
