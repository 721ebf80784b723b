/*
 * Checks how decode() turns received bytes into a result code and a call to onSuccess() or
 * onFailure(). A test packs bytes into a socket buffer, attaches it to a protocol that records
 * which handler ran, and calls decode(). A reply begins with an int32 result, followed by an error
 * code on failure or by its fields on success. Local protocols and pushes carry no such header.
 * Payloads that end too early must finish as malformed, whether the header or a handler's own
 * field is missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "SocketTestSupport.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MIProtocolKeepAlive.h"
#include "framework/net/MISocketBuffer.h"

namespace {

// The buffer is created exactly as large as the payload, and the caller owns the returned
// reference and must release it.
MISocketBuffer* received(const LoopbackServer::Bytes& payload)
{
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(payload.size()));
    buffer->writeBytes(payload.data(), static_cast<int32_t>(payload.size()));
    return buffer;
}

// Reads two int32 fields in onSuccess and logs which handler ran.
class FieldReply : public MIProtocol
{
public:
    // The truncation test looks for this code in the printed text, so both places must change
    // together.
    FieldReply() : MIProtocol(kRequest) { setCode(40100); }
    void onSuccess() override
    {
        // Logged before the reads, so the log shows that the handler was entered even when a later
        // field is missing.
        log += "success ";
        // A local protocol is decoded with no buffer attached, so the fields then keep their
        // zeros.
        if (MISocketBuffer* buffer = getReceiveBuffer()) {
            first = buffer->readInt32();
            second = buffer->readInt32();
        }
    }
    void onFailure() override { log += "failure "; }

    std::string log;
    int32_t first = 0;
    int32_t second = 0;
};

TEST(MIProtocolDecodeTest, ResultHeaderChoosesSuccessOrFailure)
{
    struct Case
    {
        const char* name;
        LoopbackServer::Bytes payload;
        const char* log;
        int32_t result;
        int32_t errorCode;
        int32_t first;
        int32_t second;
    };
    // In the first payload 0 is the result and 7 and -3 are the fields. In the second, 1 is the
    // result and 20010 the error code, so the fields stay at 0.
    const Case cases[] = {
        {"success reads the fields", LoopbackServer::Fields().int32(0).int32(7).int32(-3), "success ", 0, 0, 7, -3},
        {"failure carries the error code", LoopbackServer::Fields().int32(1).int32(20010), "failure ", 1, 20010, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* reply = new FieldReply();
        MISocketBuffer* buffer = received(c.payload);
        reply->setReceiveBuffer(buffer);
        // The protocol holds its own reference by now, so the buffer lives until the reply is
        // released.
        buffer->release();
        reply->decode();
        EXPECT_EQ(reply->log, c.log);
        EXPECT_EQ(reply->getResult(), c.result);
        EXPECT_EQ(reply->getErrorCode(), c.errorCode);
        EXPECT_EQ(reply->first, c.first);
        EXPECT_EQ(reply->second, c.second);
        reply->release();
    }
}

TEST(MIProtocolDecodeTest, ALocalProtocolSucceedsWithoutAHeader)
{
    auto* local = new FieldReply();
    local->setLocal(true);
    // With no buffer there is no header to read, yet the result must become 0.
    local->decode();
    EXPECT_EQ(local->log, "success ");
    EXPECT_EQ(local->getResult(), 0);
    local->release();
}

TEST(MIProtocolDecodeTest, ATruncatedReplyIsAFailureLoggedWithItsCode)
{
    struct Case
    {
        const char* name;
        LoopbackServer::Bytes payload;
        const char* log;
    };
    // Two bytes cannot hold the result, and a result of 1 without its code cannot be reported
    // properly, so neither handler runs. In the last case the header is whole, so onSuccess()
    // starts and reads 5; the missing second field then turns the result into a malformed one.
    const Case cases[] = {
        {"no whole result", {0, 0}, ""},
        {"error code missing", LoopbackServer::Fields().int32(1), ""},
        {"second field missing", LoopbackServer::Fields().int32(0).int32(5), "success "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* reply = new FieldReply();
        MISocketBuffer* buffer = received(c.payload);
        reply->setReceiveBuffer(buffer);
        buffer->release();
        // The message goes to standard output, so capturing has to begin before decode() runs.
        testing::internal::CaptureStdout();
        reply->decode();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("protocol 40100"), std::string::npos) << out;
        EXPECT_EQ(reply->log, c.log);
        EXPECT_EQ(reply->getResult(), MIProtocol::kMalformedResult);
        EXPECT_EQ(reply->getErrorCode(), MIProtocol::kMalformedError);
        reply->release();
    }
}

TEST(MIProtocolDecodeTest, KeepAliveIsAnEmptyRequestWithCodeZero)
{
    auto* keepAlive = new MIProtocolKeepAlive();
    keepAlive->encode();
    EXPECT_EQ(keepAlive->getKind(), MIProtocol::kRequest);
    // Four bytes are the int32 code alone, with no fields after it.
    EXPECT_EQ(keepAlive->getSendBuffer()->getLength(), 4);
    EXPECT_EQ(keepAlive->getSendBuffer()->readInt32(), 0);
    keepAlive->release();
}

TEST(MIProtocolDecodeTest, APushSucceedsUnlessItsFieldsRunPastThePayload)
{
    // Reads two int32 fields, as FieldReply does, but as a push.
    class FieldPush : public MIProtocol
    {
    public:
        explicit FieldPush(MISocketBuffer* buffer) : MIProtocol(kPush) { setReceiveBuffer(buffer); }
        void onSuccess() override
        {
            getReceiveBuffer()->readInt32();
            getReceiveBuffer()->readInt32();
        }
    };
    // A push has no result header: the leading 1 is its first field and not a failure. With only
    // that field present, the second read runs out and the result becomes malformed.
    const std::pair<LoopbackServer::Bytes, int32_t> cases[] = {
        {LoopbackServer::Fields().int32(1).int32(2), 0},
        {LoopbackServer::Fields().int32(1), MIProtocol::kMalformedResult},
    };
    for (const auto& [payload, result] : cases) {
        MISocketBuffer* buffer = received(payload);
        auto* push = new FieldPush(buffer);
        buffer->release();
        // Keeps the message about the short push out of the test output; its text is not checked
        // here.
        testing::internal::CaptureStdout();
        push->decode();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(push->getResult(), result);
        push->release();
    }
}

}  // namespace
