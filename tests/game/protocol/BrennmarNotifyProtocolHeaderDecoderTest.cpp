/*
 * Checks that the decoder turns a push code into exactly the matching message class, and that
 * codes outside its two ranges give null. A payload from the loopback helper is wrapped in a
 * buffer, moved past its marker and handed to MIProtocol::createNotify with a decoder that the
 * test reuses. The resulting message is then checked for type, code, buffers and reference count.
 */
#include <gtest/gtest.h>

#include <typeinfo>
#include <utility>

#include "framework/net/MIProtocol.h"
#include "framework/net/MISocketBuffer.h"
#include "game.h"
#include "support/LoopbackServer.h"

namespace {

// A push payload as the socket hands it to the decoding: past the leading marker int32.
MISocketBuffer* received(const LoopbackServer::Bytes& payload)
{
    auto* buffer = new MISocketBuffer(static_cast<int32_t>(payload.size()));
    buffer->writeBytes(payload.data(), static_cast<int32_t>(payload.size()));
    // Leaves the read position at 4, where the push code starts. The caller owns the buffer and
    // must release it.
    buffer->readInt32();
    return buffer;
}

// Type information lives as long as the program, so keeping its address in the table is fine.
template <typename T>
std::pair<int32_t, const std::type_info*> entry()
{
    return {T::kCode, &typeid(T)};
}

TEST(BrennmarNotifyProtocolHeaderDecoderTest, EveryPushCodeMakesItsClassAroundTheBuffer)
{
    // The order of the rows matters: the first four are compared with 50003 to 50006, and row i
    // from 4 on with 51000 + i - 4, so the last row, 25, must have code 51021.
    const std::pair<int32_t, const std::type_info*> table[] = {
        entry<ProtocolNotifyConcurrentLogin>(),   entry<ProtocolNotifyShutdown>(),
        entry<ProtocolNotifyCharge>(),            entry<ProtocolNotifyReward>(),
        entry<ProtocolNotifyChat>(),              entry<ProtocolNotifyNoticeGroup>(),
        entry<ProtocolNotifyOrderComplete>(),     entry<ProtocolNotifyOrderForHelp>(),
        entry<ProtocolNotifyOrderHelp>(),         entry<ProtocolNotifyOrderChange>(),
        entry<ProtocolNotifyTroopData>(),         entry<ProtocolNotifyAttack>(),
        entry<ProtocolNotifyAttackLairStatus>(),  entry<ProtocolNotifyWonderTitleChange>(),
        entry<ProtocolNotifyBroadcastNewKing>(),  entry<ProtocolNotifyHeroBack>(),
        entry<ProtocolNotifyHeroEscaped>(),       entry<ProtocolNotifyHeroCaptured>(),
        entry<ProtocolNotifyHeroReleased>(),      entry<ProtocolNotifyHeroExecuted>(),
        entry<ProtocolNotifyRename>(),            entry<ProtocolNotifyEffectData>(),
        entry<ProtocolNotifyHeroExp>(),           entry<ProtocolNotifyQuestStatus>(),
        entry<ProtocolNotifyEventStatus>(),       entry<ProtocolNotifyPrisonerCount>(),
    };
    ASSERT_EQ(std::size(table), 26u);
    auto* decoder = new BrennmarNotifyProtocolHeaderDecoder();
    const int32_t expectedCodes[] = {50003, 50004, 50005, 50006};
    for (size_t i = 0; i < std::size(expectedCodes); ++i) EXPECT_EQ(table[i].first, expectedCodes[i]);
    for (size_t i = 4; i < std::size(table); ++i) EXPECT_EQ(table[i].first, 51000 + static_cast<int32_t>(i) - 4);
    for (const auto& [code, type] : table) {
        SCOPED_TRACE(code);
        MISocketBuffer* buffer = received(LoopbackServer::pushPayload(code, {}));
        MIProtocol* push = MIProtocol::createNotify(buffer, decoder);
        // Must stop the test here, because typeid on a dereferenced null pointer throws.
        ASSERT_NE(push, nullptr);
        EXPECT_EQ(typeid(*push), *type);
        EXPECT_EQ(push->getKind(), MIProtocol::kPush);
        EXPECT_EQ(push->getCode(), code);
        EXPECT_EQ(push->getReceiveBuffer(), buffer);
        EXPECT_EQ(push->getSendBuffer(), nullptr);
        // One reference means the message belongs to the test, which drops it before its own
        // reference to the buffer.
        EXPECT_EQ(push->retainCount(), 1u);
        push->release();
        buffer->release();
    }
    decoder->release();
}

TEST(BrennmarNotifyProtocolHeaderDecoderTest, ChatFieldsStartAtByteEightAndUnknownCodesGiveNothing)
{
    auto* decoder = new BrennmarNotifyProtocolHeaderDecoder();
    MISocketBuffer* chat = received(LoopbackServer::pushPayload(51000, LoopbackServer::Fields().int32(77)));
    MIProtocol* push = MIProtocol::createNotify(chat, decoder);
    ASSERT_NE(dynamic_cast<ProtocolNotifyChat*>(push), nullptr);
    // Four bytes of marker and four of code have been read, so the chat's own fields come next.
    EXPECT_EQ(chat->getReadPosition(), 8);
    EXPECT_EQ(chat->readInt32(), 77);
    push->release();
    chat->release();

    // 50002, 50007, 50999 and 51022 are the direct neighbours of the two known ranges.
    for (int32_t code : {0, 50002, 50007, 50999, 51022, -1}) {
        MISocketBuffer* buffer = received(LoopbackServer::pushPayload(code, {}));
        EXPECT_EQ(MIProtocol::createNotify(buffer, decoder), nullptr) << code;
        buffer->release();
    }
    decoder->release();
}

}  // namespace
