/*
 * Probes the push decoder with each code from 50000 to 51999 and returns, in ascending order,
 * those it makes a message for.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"

// Every code the game's push table makes a message for.
inline std::vector<int32_t> pushCodes()
{
    std::vector<int32_t> codes;
    auto* decoder = new BrennmarNotifyProtocolHeaderDecoder();
    for (int32_t code = 50000; code < 52000; ++code) {
        auto* buffer = new MISocketBuffer(4);
        // Null means no message for this code; otherwise the message is only a probe and is
        // released at once.
        if (MIProtocol* push = decoder->createNotify(code, buffer)) {
            codes.push_back(code);
            push->release();
        }
        buffer->release();
    }
    decoder->release();
    return codes;
}
