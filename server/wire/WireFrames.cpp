#include "WireFrames.h"

#include "WireFields.h"

void appendBigEndian32(WireBytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

int32_t readBigEndian32(const uint8_t* in)
{
    return static_cast<int32_t>((uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) |
                                uint32_t{in[3]});
}

WireBytes frameBytes(int32_t serial, const WireBytes& payload)
{
    WireBytes bytes;
    appendBigEndian32(bytes, static_cast<uint32_t>(payload.size() + 4));
    appendBigEndian32(bytes, static_cast<uint32_t>(serial));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

WireBytes replyPayload(const WireBytes& fields)
{
    return WireFields().int32(0).int32(0).raw(fields).bytes();
}

WireBytes errorPayload(int32_t errorCode, const WireBytes& fields)
{
    return WireFields().int32(0).int32(1).int32(errorCode).raw(fields).bytes();
}

WireBytes pushPayload(int32_t code, const WireBytes& fields)
{
    return WireFields().int32(1).int32(code).raw(fields).bytes();
}

std::vector<WireFrame> takeFrames(WireBytes& inbox, int connection)
{
    size_t used = 0;
    std::vector<WireFrame> parsed;
    while (inbox.size() - used >= 8) {
        const uint8_t* head = inbox.data() + used;
        WireFrame frame;
        frame.connection = connection;
        frame.length = readBigEndian32(head);
        frame.serial = readBigEndian32(head + 4);
        const int64_t payload = int64_t{frame.length} - 4;
        const size_t size = payload < 1 ? 0 : static_cast<size_t>(payload);
        if (inbox.size() - used - 8 < size) break;
        frame.payload.assign(head + 8, head + 8 + size);
        if (size >= 4) frame.code = readBigEndian32(frame.payload.data());
        used += 8 + size;
        parsed.push_back(std::move(frame));
    }
    inbox.erase(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(used));
    return parsed;
}
