/*
 * Covers what a protocol object owns and how it is built, apart from decoding. A request starts
 * with a send buffer into which encode() writes the code and then the fields, while pushes and
 * stop markers have none. An attached receive buffer is held by reference count until it is
 * replaced or the protocol ends. createNotify() builds a push from a buffer whose marker has
 * already been read, asking a decoder whether the code is known.
 */
#include <gtest/gtest.h>

#include "SocketTestSupport.h"
#include "core/CCString.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"

namespace {

// The caller gets the only reference. The write fills the capacity exactly, so reads start at byte
// 0 of the payload.
MISocketBuffer* received(const LoopbackServer::Bytes& payload)
{
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(payload.size()));
    buffer->writeBytes(payload.data(), static_cast<int32_t>(payload.size()));
    return buffer;
}

TEST(MIProtocolTest, OnlyRequestsOwnASendBuffer)
{
    for (int32_t kind : {MIProtocol::kRequest, MIProtocol::kPush, MIProtocol::kStopMarker}) {
        SCOPED_TRACE(kind);
        auto* protocol = new MIProtocol(kind);
        EXPECT_EQ(protocol->getKind(), kind);
        EXPECT_EQ(protocol->getCode(), -1);
        // The result starts as 1, not 0, so a protocol that was never decoded does not look like a
        // success.
        EXPECT_EQ(protocol->getResult(), 1);
        EXPECT_EQ(protocol->getErrorCode(), 0);
        EXPECT_EQ(protocol->getReceiveBuffer(), nullptr);
        if (kind == MIProtocol::kRequest) {
            ASSERT_NE(protocol->getSendBuffer(), nullptr);
            EXPECT_EQ(protocol->getSendBuffer()->getCapacity(), 1024);
            EXPECT_EQ(protocol->getSendBuffer()->getLength(), 0);
            // Only a request is ever encoded: it writes its code.
            protocol->encode();
            EXPECT_EQ(protocol->getSendBuffer()->getLength(), 4);
        } else {
            EXPECT_EQ(protocol->getSendBuffer(), nullptr);
        }
        protocol->release();
    }
}

TEST(MIProtocolTest, EncodeWritesTheCodeBeforeTheFields)
{
    // The expected order in the buffer is the code 40002, then 7, then the string.
    auto* request = new TestRequest(40002, LoopbackServer::Fields().int32(7).string("x"));
    request->encode();
    MISocketBuffer* buffer = request->getSendBuffer();
    EXPECT_EQ(buffer->readInt32(), 40002);
    EXPECT_EQ(buffer->readInt32(), 7);
    CCString* text = buffer->readString();
    EXPECT_STREQ(text->getCString(), "x");
    // readString() hands its caller a reference, which has to be given back.
    text->release();
    request->release();
}

TEST(MIProtocolTest, ReceiveBufferIsRetainedAndReleased)
{
    auto* protocol = new MIProtocol(MIProtocol::kRequest);
    MISocketBuffer* first = received({0, 0, 0, 0});
    MISocketBuffer* second = received({0, 0, 0, 1});
    // Each buffer starts with the test's one reference. Attaching first raises it to 2; attaching
    // second drops first back to 1 and raises second to 2; releasing the protocol leaves second at
    // 1.
    protocol->setReceiveBuffer(first);
    EXPECT_EQ(first->retainCount(), 2u);
    protocol->setReceiveBuffer(second);
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 2u);
    protocol->release();
    EXPECT_EQ(second->retainCount(), 1u);
    first->release();
    second->release();
}

TEST(MIProtocolTest, CreateNotifyAsksTheDecoderForThePushCode)
{
    // This decoder knows 51000 only, which is why 51999 yields no push.
    auto* decoder = new TestDecoder({51000});
    struct Case
    {
        const char* name;
        LoopbackServer::Bytes payload;
        MINotifyProtocolHeaderDecoder* decoder;
        bool made;
    };
    // The last payload has a whole marker but only two of the code's four bytes, so no code can be
    // read. Each refusal must return null and leave the test's reference to the buffer intact.
    const Case cases[] = {
        {"known code", LoopbackServer::pushPayload(51000, LoopbackServer::Fields().int32(9)), decoder, true},
        {"unknown code", LoopbackServer::pushPayload(51999, {}), decoder, false},
        {"no decoder", LoopbackServer::pushPayload(51000, {}), nullptr, false},
        {"no code", {0, 0, 0, 1, 0, 0}, decoder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MISocketBuffer* buffer = received(c.payload);
        // createNotify() reads from the current position, so without this step it would take the
        // marker for the code.
        buffer->readInt32();  // the push marker, read by the socket
        MIProtocol* push = MIProtocol::createNotify(buffer, c.decoder);
        EXPECT_EQ(push != nullptr, c.made);
        if (push != nullptr) {
            EXPECT_EQ(push->getCode(), 51000);
            EXPECT_EQ(push->getKind(), MIProtocol::kPush);
            EXPECT_EQ(push->getReceiveBuffer(), buffer);
            // The push's own fields start at byte 8.
            EXPECT_EQ(buffer->getReadPosition(), 8);
            EXPECT_EQ(buffer->readInt32(), 9);
            // The push holds its own reference to the buffer, so this release must come before the
            // test's own for the buffer to end there.
            push->release();
        }
        buffer->release();
    }
    decoder->release();
}

}  // namespace
