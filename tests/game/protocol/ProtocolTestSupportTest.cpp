/*
 * Checks the round trip fixture itself with a minimal request: one field goes out to the loopback
 * server and one comes back into the object.
 */
#include <gtest/gtest.h>

#include "framework/net/MIProtocolResponse.h"
#include "game/protocol/ProtocolTestSupport.h"

namespace {

// A request of one int32 field whose reply carries one int32.
class EchoRequest : public MIProtocolResponse
{
public:
    EchoRequest() { setCode(40999); }
    void encode() override
    {
        MIProtocolResponse::encode();
        getSendBuffer()->writeInt32(7);
    }
    void onSuccess() override { answer = getReceiveBuffer()->readInt32(); }
    int32_t answer = 0;
};

TEST_F(ProtocolRoundTripTest, ARequestGoesOutAndItsReplyIsDecodedBeforeTheMainLayerSeesIt)
{
    auto* request = new EchoRequest();
    // The facade takes the first reference; this second one keeps the request alive so its answer
    // can be read after the reply.
    request->retain();
    const LoopbackServer::Frame frame = send(request);
    EXPECT_EQ(frame.payload, expectedRequest(40999, Wire().i32(7)));
    server.reply(frame.serial, LoopbackServer::Fields().int32(42));
    ASSERT_TRUE(pumpUntilLogged("reply 40999"));
    EXPECT_EQ(request->answer, 42);
    request->release();
}

}  // namespace
