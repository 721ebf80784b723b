#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "FuzzSupport.h"
#include "framework/net/MIBuffer.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MIProtocolKeepAlive.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/BrennmarNotifyProtocolHeaderDecoder.h"

// One received frame payload, decoded as the socket and the main layer's pump do it: a payload
// whose first int32 is not 0 is a push, made by the game's push table and decoded; one that
// starts with 0 is the reply to the request that waited for it (its result header, then its
// fields or its error code).
namespace {

BrennmarNotifyProtocolHeaderDecoder* s_decoder = nullptr;

void releaseDecoder()
{
    s_decoder->release();
    s_decoder = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_decoder = new BrennmarNotifyProtocolHeaderDecoder();
    std::atexit(releaseDecoder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty payload is an empty frame, which decodes nothing.
    if (size == 0 || size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return 0;
    const auto length = static_cast<int32_t>(size);
    auto* buffer = new MISocketBuffer(length);
    std::memcpy(buffer->getChunk(0)->getBytes(), data, size);
    buffer->setLength(length);

    if (buffer->readInt32() != 0) {
        if (MIProtocol* push = MIProtocol::createNotify(buffer, s_decoder)) {
            push->decode();
            push->release();
        }
    } else {
        auto* request = new MIProtocolKeepAlive();
        request->encode();
        request->setReceiveBuffer(buffer);
        request->decode();
        request->release();
    }
    buffer->release();
    fuzz::endFrame();
    return 0;
}
