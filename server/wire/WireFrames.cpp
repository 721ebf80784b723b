/*
 * Builds outgoing frames and cuts incoming ones out of a byte stream that may stop anywhere. The
 * payload builders put the leading words before the fields, and frameBytes() adds the header. On
 * the way in, wholeFrameSize() alone decides whether a frame is complete, so the take functions
 * and holdsWholeFrame() agree.
 */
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
    // Widened before shifting: a byte of 0x80 or more would otherwise be shifted into the sign bit
    // of an int.
    return static_cast<int32_t>((uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) |
                                uint32_t{in[3]});
}

WireBytes frameBytes(int32_t serial, const WireBytes& payload)
{
    WireBytes bytes;
    // The length counts the serial but not itself: a 12-byte payload gives 16, in a frame of 20
    // bytes.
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

namespace {

// The bytes of the whole frame at `at` of the inbox; 0 while it is partial.
size_t wholeFrameSize(const WireBytes& inbox, size_t at)
{
    if (inbox.size() - at < 8) return 0;
    // In 64 bits, as subtracting 4 from the lowest int32 would overflow.
    const int64_t payload = int64_t{readBigEndian32(inbox.data() + at)} - 4;
    const size_t size = payload < 1 ? 0 : static_cast<size_t>(payload);
    return inbox.size() - at - 8 < size ? 0 : 8 + size;
}

// The whole frame at `at` into *frame, with the bytes it takes; 0 while it is partial.
size_t frameAt(const WireBytes& inbox, size_t at, int connection, WireFrame* frame)
{
    const size_t size = wholeFrameSize(inbox, at);
    if (size == 0) return 0;
    const uint8_t* head = inbox.data() + at;
    frame->connection = connection;
    frame->length = readBigEndian32(head);
    frame->serial = readBigEndian32(head + 4);
    frame->payload.assign(head + 8, head + size);
    frame->code = size >= 12 ? readBigEndian32(head + 8) : -1;
    return size;
}

}  // namespace

std::vector<WireFrame> takeFrames(WireBytes& inbox, int connection)
{
    size_t used = 0;
    std::vector<WireFrame> parsed;
    WireFrame frame;
    // A whole frame takes at least 8 bytes, so the loop always advances. The moved-from frame can
    // be reused because frameAt() sets every field again.
    while (const size_t taken = frameAt(inbox, used, connection, &frame)) {
        used += taken;
        parsed.push_back(std::move(frame));
    }
    // Erased once for all frames, so the remaining bytes are moved only once.
    inbox.erase(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(used));
    return parsed;
}

std::optional<WireFrame> takeFrame(WireBytes& inbox, int connection)
{
    WireFrame frame;
    const size_t taken = frameAt(inbox, 0, connection, &frame);
    if (taken == 0) return std::nullopt;
    inbox.erase(inbox.begin(), inbox.begin() + static_cast<std::ptrdiff_t>(taken));
    return frame;
}

bool holdsWholeFrame(const WireBytes& inbox)
{
    return wholeFrameSize(inbox, 0) != 0;
}
