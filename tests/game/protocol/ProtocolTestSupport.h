#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/Patience.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/MI.h"
#include "framework/net/MISocket.h"
#include "game/framework/net/SocketTestSupport.h"
#include "game/framework/net/StageTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "support/LoopbackServer.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"

// What a request wrote into its send buffer by encode(), message code first.
inline std::vector<uint8_t> encodedBytes(MIProtocol* request)
{
    request->encode();
    MISocketBuffer* buffer = request->getSendBuffer();
    std::vector<uint8_t> bytes(static_cast<size_t>(buffer->getLength()));
    if (!bytes.empty()) buffer->readBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The expected request: the code, then the fields, as the independent writer lays them out.
inline std::vector<uint8_t> expectedRequest(int32_t code, const Wire& fields = Wire())
{
    return Wire().i32(code).add(fields).bytes();
}

// Hands the request its reply as the socket does (the payload after the frame header) and runs
// the pump's decode. `cut` keeps only that many payload bytes, for truncation tests.
inline void deliverPayload(MIProtocol* request, const Wire& payload, size_t cut = SIZE_MAX)
{
    MISocketBuffer* buffer = payload.buffer(cut);
    request->setReceiveBuffer(buffer);
    buffer->release();
    request->decode();
}

// A successful reply: result word 0, then the fields.
inline void deliverReply(MIProtocol* request, const Wire& fields = Wire(), size_t cut = SIZE_MAX)
{
    deliverPayload(request, Wire().i32(0).add(fields), cut);
}

// A failed reply: result word 1, the error code, then what the server appends.
inline void deliverFailure(MIProtocol* request, int32_t errorCode, const Wire& fields = Wire())
{
    deliverPayload(request, Wire().i32(1).i32(errorCode).add(fields));
}

// A push as the socket hands it over (the push code, then the fields), made by the game's push
// table and decoded. The caller releases the result; null for an unknown code.
inline MIProtocol* decodePush(int32_t code, const Wire& fields = Wire(), size_t cut = SIZE_MAX)
{
    MISocketBuffer* buffer = Wire().i32(code).add(fields).buffer(cut == SIZE_MAX ? SIZE_MAX : cut + 4);
    auto* decoder = new BrennmarNotifyProtocolHeaderDecoder();
    MIProtocol* push = MIProtocol::createNotify(buffer, decoder);
    decoder->release();
    if (push != nullptr) push->decode();
    buffer->release();
    return push;
}

// One exchange over the real socket, pump and main layer against the loopback server: the
// request goes out through the facade, the server's recorded frame is checked, the scripted
// answer is decoded on the main thread and reaches the main layer.
class ProtocolRoundTripTest : public StageTest
{
protected:
    void SetUp() override
    {
        StageTest::SetUp();
        MISocket* socket = MISocket::sharedSocket();
        socket->connect(LoopbackServer::kHost, server.port(), false);
        ASSERT_TRUE(eventually([&] { return socket->getEventCount() >= 1; }));
        pumpOnce();
        log.clear();
    }

    void TearDown() override
    {
        Player::setSharedPlayer(nullptr);
        StageTest::TearDown();
    }

    // Sends the request (the facade takes the caller's reference) and waits for its frame;
    // the frame's payload is returned, message code first.
    LoopbackServer::Frame send(MIProtocol* request)
    {
        const size_t before = server.frames().size();
        MI::sharedMI()->sendProtocol(request, false);
        EXPECT_TRUE(server.waitForFrames(before + 1, kPatience));
        const std::vector<LoopbackServer::Frame> frames = server.frames();
        return frames.size() > before ? frames[before] : LoopbackServer::Frame{};
    }

    // Pumps frames until the main layer has logged the line (see TestMainLayer), at most 5 s.
    bool pumpUntilLogged(const std::string& line)
    {
        return eventually([&] {
            pumpOnce();
            for (const std::string& entry : log) {
                if (entry == line) return true;
            }
            return false;
        });
    }

    LoopbackServer server;
};
