/*
 * Plays the wonder requests 40516 to 40522 against a running game server and checks the replies
 * field by field. SetUp logs in the king on the inherited client and Ann on a second connection.
 * capture() then writes the wonder's state straight into the server, and ask() sends raw requests
 * whose replies go to ReplyFields or errorOf(). Time passes by moving serverNow, the clock that
 * captures are dated by, so the order of clock steps and requests within a test matters. Some
 * tests also hand the same request to the client's own protocol classes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SocketServerTest.h"
#include "core/CCString.h"
#include "data/city/Wonder.h"
#include "protocol/city/ProtocolBuildingQueryWonder.h"
#include "protocol/city/ProtocolBuildingQueryWonderEnemies.h"
#include "protocol/city/ProtocolBuildingQueryWonderGarrison.h"

namespace {

// Reads a reply the way the layouts say, independently of the client's readers.
class ReplyFields
{
public:
    // A missing reply becomes an empty buffer, so the first read fails and ok() turns false.
    explicit ReplyFields(const std::optional<WireBytes>& reply) : m_bytes(reply.value_or(WireBytes())) {}

    int32_t i32()
    {
        // A failed read returns 0 and leaves the position alone. As 0 is often the expected value,
        // a test has to finish with ok() to tell a real zero from a short reply.
        if (m_position + 4 > m_bytes.size()) return fail();
        const int32_t value = readBigEndian32(m_bytes.data() + m_position);
        m_position += 4;
        return value;
    }
    int64_t i64()
    {
        // Two statements fix the order, high half first; as operands of one expression they could
        // be read either way round. The unsigned casts keep a low half with its top bit set from
        // spreading into the high one.
        const auto high = static_cast<uint32_t>(i32());
        const auto low = static_cast<uint32_t>(i32());
        return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
    }
    std::string str()
    {
        const int32_t size = i32();
        // The sign is tested before the cast, as a negative length would turn into a huge size_t.
        // The comma marks the failure and still returns an empty string.
        if (size < 0 || m_position + static_cast<size_t>(size) > m_bytes.size()) return fail(), "";
        std::string text(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position),
                         m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position) + size);
        m_position += static_cast<size_t>(size);
        return text;
    }
    // A player summary's name, the rest passed over.
    std::string summaryName()
    {
        i64();
        i32();
        std::string name = str();
        str();
        // Every field has to be consumed, unwanted ones too, or the next read would start in the
        // middle of the summary.
        for (int i = 0; i < 6; ++i) i32();
        return name;
    }
    bool ok() const { return m_ok; }
    // Needed beside ok(): a reply with surplus bytes passes ok(), and one cut off between two
    // fields passes this.
    bool atEnd() const { return m_position == m_bytes.size(); }

private:
    int32_t fail()
    {
        m_ok = false;
        return 0;
    }

    WireBytes m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};

// In milliseconds, one day. The tests expect a capture to be held this long and the truce after it
// to last as long again.
constexpr int64_t kWinDuration = 86400000;  // the sample bundle's

// The inherited client speaks for the king and `other` for Ann, so passing other.get() to a
// request changes who asks.
class WonderFamilyTest : public SocketServerTest
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(data.failed);
        start();
        Player* king = logIn(channelRegister("king"));
        ASSERT_NE(king, nullptr);
        kingId = king->getPlayerId();
        // A std::string must not be built from a null pointer, so a missing name becomes an empty
        // one.
        kingName = king->getName() != nullptr ? king->getName()->getCString() : "";
        other = std::make_unique<ServerSocketClient>(port());
        Player* ann = logIn(channelRegister("ann"), other.get());
        ASSERT_NE(ann, nullptr);
        annId = ann->getPlayerId();
    }

    // The error code of a reply, 0 on success, -1 without a reply.
    static int32_t errorOf(const std::optional<WireBytes>& reply)
    {
        // Bytes 4 to 7 are zero on success; otherwise the error code follows in bytes 8 to 11. A
        // failure too short to hold its code gives -1, like no reply at all.
        if (!reply || reply->size() < 8) return -1;
        if (readBigEndian32(reply->data() + 4) == 0) return 0;
        return reply->size() >= 12 ? readBigEndian32(reply->data() + 8) : -1;
    }
    std::optional<WireBytes> ask(const Wire& request, ServerSocketClient* via = nullptr)
    {
        return (via != nullptr ? via : client.get())->exchange(request.bytes());
    }
    // The king's alliance holds the wonder; the king is alliance 5's, Ann only when asked.
    void capture(bool annJoins)
    {
        // No join request is sent: the alliance is written into the player records, which player()
        // finds by the index that findPlayerId() gives. The hold is dated from the server's
        // present time.
        GameService& game = service();
        game.player(static_cast<size_t>(game.findPlayerId(kingId))).allianceId = 5;
        if (annJoins) game.player(static_cast<size_t>(game.findPlayerId(annId))).allianceId = 5;
        game.wonder().capture(5, "Wolves", kingId, serverNow.load());
    }
    // Title id to holder name ("" for nobody), as 40517 lists them.
    std::vector<std::pair<int32_t, std::string>> titles()
    {
        ReplyFields in(ask(Wire().i32(40517)));
        in.i32();
        EXPECT_EQ(in.i32(), 0);
        std::vector<std::pair<int32_t, std::string>> listed;
        const int32_t count = in.i32();
        // The ok() test ends the loop on a cut reply, however large the count it announced.
        for (int32_t i = 0; i < count && in.ok(); ++i) {
            // The holder comes before the title's id and has a statement of its own, since the
            // order in which emplace_back's arguments are evaluated is not fixed. Without the flag
            // of 1 no summary follows.
            const std::string holder = in.i32() == 1 ? in.summaryName() : "";
            listed.emplace_back(in.i32(), holder);
        }
        EXPECT_TRUE(in.ok() && in.atEnd());
        return listed;
    }

    int64_t kingId = 0;
    std::string kingName;
    int64_t annId = 0;
    std::unique_ptr<ServerSocketClient> other;
};

TEST_F(WonderFamilyTest, TheWonderIsVacantUntilCapturedThenHeldWithItsKingAndTruce)
{
    // Vacant: no alliance, nobody marching, no tax, no time, no truce.
    ReplyFields vacant(ask(Wire().i32(40516)));
    // The leading word is passed over and the result comes next. A vacant wonder sends neither an
    // alliance name nor a king, so the remaining fields follow directly. No truce is -1, not 0.
    vacant.i32();
    EXPECT_EQ(vacant.i32(), 0);
    EXPECT_EQ(vacant.i32(), 0);
    EXPECT_EQ(vacant.i32(), 0);
    EXPECT_EQ(vacant.i32(), 0);
    EXPECT_EQ(vacant.i64(), 0);
    EXPECT_EQ(vacant.i64(), -1);
    EXPECT_TRUE(vacant.ok() && vacant.atEnd());

    capture(false);
    // The `after` steps add up. The third case brings the clock to exactly one day after the
    // capture, where control has run out and the whole truce is left; the fourth asks at that same
    // moment as Ann, who may not tax; the fifth adds another day, which ends the truce.
    const struct
    {
        const char* name;
        int64_t after;
        ServerSocketClient* via;
        int32_t tax;
        int64_t controlLeft, truceLeft;
    } cases[] = {
        {"just captured", 0, nullptr, 0, kWinDuration, -1},
        {"held a while", 1000, nullptr, 0, kWinDuration - 1000, -1},
        {"in its truce, to the king", kWinDuration - 1000, nullptr, 1, 0, kWinDuration},
        {"in its truce, to another", 0, other.get(), 0, 0, kWinDuration},
        {"after its truce", kWinDuration, nullptr, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serverNow += c.after;
        ReplyFields held(ask(Wire().i32(40516), c.via));
        held.i32();
        EXPECT_EQ(held.i32(), 0);
        // A flag of 1 announces the alliance's name, and a second one the king's summary and
        // level.
        EXPECT_EQ(held.i32(), 1);
        EXPECT_EQ(held.str(), "Wolves");
        EXPECT_EQ(held.i32(), 1);
        EXPECT_EQ(held.summaryName(), kingName);
        EXPECT_GE(held.i32(), 0);  // the king's level
        EXPECT_EQ(held.i32(), 0);  // nobody marching on it
        EXPECT_EQ(held.i32(), c.tax);
        EXPECT_EQ(held.i64(), c.controlLeft);
        EXPECT_EQ(held.i64(), c.truceLeft);
        EXPECT_TRUE(held.ok() && held.atEnd());
    }

    // The client reads it whole.
    serverNow -= kWinDuration;
    auto* query = new ProtocolBuildingQueryWonder(0);
    EXPECT_TRUE(exchange(query, Wire().i32(40516)));
    // The wonder is read before release() gives up the query that hands it out.
    ASSERT_NE(query->getWonder(), nullptr);
    EXPECT_EQ(std::string(query->getWonder()->getKingName()), kingName);
    EXPECT_STREQ(query->getWonder()->getAllianceName(), "Wolves");
    query->release();
}

TEST_F(WonderFamilyTest, OnlyTheKingGrantsAndTakesBackTitlesOneToAPlayer)
{
    // The titles are listed even while the wonder is vacant.
    EXPECT_EQ(titles(), (std::vector<std::pair<int32_t, std::string>>{{1, ""}, {2, ""}, {3, ""}}));
    // Ann joins the holding alliance as well, so her refusals below cannot come from being outside
    // it.
    capture(true);
    auto grant = [&](int64_t target, int32_t title, ServerSocketClient* via = nullptr) {
        return errorOf(ask(Wire().i32(40520).i64(target).i32(title), via));
    };
    auto takeBack = [&](int32_t title, ServerSocketClient* via = nullptr) {
        return errorOf(ask(Wire().i32(40521).i32(title), via));
    };
    // The rows build on each other and must stay in this order: Ann's second title and the king's
    // try for a held one fail only because title 2 was granted to her, and the king's own title
    // has to be granted before he can try to take it back. Each lambda sends its request when the
    // loop calls it, not when the table is built.
    const struct
    {
        const char* name;
        int32_t error;
        std::function<int32_t()> request;
    } cases[] = {
        {"a grant by another than the king", 20025, [&] { return grant(annId, 2, other.get()); }},
        {"a title the bundle lacks", 20004, [&] { return grant(annId, 9); }},
        {"to nobody known", 20009, [&] { return grant(987654, 2); }},
        {"the treasurer to Ann", 0, [&] { return grant(annId, 2); }},
        {"a second title to Ann", 20019, [&] { return grant(annId, 3); }},
        {"a held title to the king", 20008, [&] { return grant(kingId, 2); }},
        {"the marshal to the king", 0, [&] { return grant(kingId, 1); }},
        {"the king's own title back", 20010, [&] { return takeBack(1); }},
        {"a take-back by another than the king", 20025, [&] { return takeBack(2, other.get()); }},
        {"an unheld title back", 20009, [&] { return takeBack(3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.request(), c.error);
    }
    const std::vector<std::pair<int32_t, std::string>> listed = titles();
    // Stops the test before the indexes below could run past a shorter list.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_NE(listed[0].second, "");
    EXPECT_NE(listed[1].second, "");
    EXPECT_EQ(listed[2].second, "");

    // Title 1 stays with the king, who cannot take back his own, so the second capture still has a
    // title to clear.
    EXPECT_EQ(takeBack(2), 0);
    EXPECT_EQ(titles()[1].second, "");
    // A new holder starts with every title free.
    capture(true);
    EXPECT_EQ(titles()[0].second, "");
}

// A title's holder is told when it is granted and when it is taken back, and his login record
// carries it: the client counts its effects (the fool's slower march) just when the server does.
TEST_F(WonderFamilyTest, AHolderIsToldOfHisTitleAndCountsItsEffects)
{
    capture(false);
    Player* ann = logIn(channelLogin("ann"), other.get());
    ASSERT_NE(ann, nullptr);
    // Starting from 0 shows that the -100 below comes from the title.
    ASSERT_EQ(ann->getEffectValue(27, 1), 0);
    // The title pushes Ann's session got, each read by her client.
    const auto told = [&] {
        // Pushes gathered earlier are dropped, then request 0 is exchanged so that those sent
        // before its reply are collected.
        other->pushes().clear();
        EXPECT_TRUE(other->exchange(Wire().i32(0).bytes()).has_value());
        int count = 0;
        // The list is taken out whole and left empty, so that a push is not counted by two calls.
        for (const WireBytes& push : std::exchange(other->pushes(), {})) {
            MIProtocol* decoded = decodeServerPush(push);
            if (decoded == nullptr) continue;
            if (decoded->getCode() == 51009) {
                ++count;
                // Nothing may be left over once the client's reader is done with the push.
                EXPECT_EQ(decoded->getReceiveBuffer()->getRemaining(), 0);
            }
            decoded->release();
        }
        return count;
    };
    EXPECT_EQ(errorOf(ask(Wire().i32(40520).i64(annId).i32(3))), 0);
    // told() comes before the effect is read, because Ann's client learns of the title by decoding
    // the push.
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(ann->getEffectValue(27, 1), -100);
    ann = logIn(channelLogin("ann"), other.get());
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->getEffectValue(27, 1), -100) << "from the login record";

    // The same two checks in reverse: the push takes the effect away, and a new login no longer
    // brings it.
    EXPECT_EQ(errorOf(ask(Wire().i32(40521).i32(3))), 0);
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(ann->getEffectValue(27, 1), 0);
    ann = logIn(channelLogin("ann"), other.get());
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->getEffectValue(27, 1), 0);
}

// The treasurer's title raises its holder's silver by a tenth from the grant on, on his client and
// on the server alike, and a restart keeps it so.
TEST_F(WonderFamilyTest, ATitlesProductionCountsFromItsGrantOnTheServerAsOnTheClient)
{
    capture(false);
    ASSERT_EQ(errorOf(ask(Wire().i32(40506).i32(3).i32(5), other.get())), 0);  // five merchants, 400 an hour
    ASSERT_EQ(errorOf(ask(levelUpRequest(0), other.get())), 0);               // 1200 silver paid: 3800 left
    // This hour passes before the grant and counts at the old rate: 3800 + 400 = 4200. A tenth
    // applied backwards would give 4240.
    serverNow += 3600000;
    ASSERT_EQ(errorOf(ask(Wire().i32(40520).i64(annId).i32(2))), 0);
    Player* ann = logIn(channelLogin("ann"), other.get());
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->getSilver(), 4200);
    // 400 and a tenth of it.
    EXPECT_EQ(ann->getSilverProductionPerHour(1), 440);
    // The hour passes before the restart, so the new server has to count it from what was kept:
    // 4200 + 440 = 4640, where a lost title would give 4600.
    serverNow += 3600000;
    stop();
    start();
    // Ann comes in on the inherited client, as her own connection belonged to the server that was
    // stopped.
    ann = logIn(channelLogin("ann"));
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->getSilver(), 4640);
}

TEST_F(WonderFamilyTest, TheKingTaxesOnceInTheTruce)
{
    EXPECT_EQ(errorOf(ask(Wire().i32(40519))), 20025);  // vacant
    capture(true);
    EXPECT_EQ(errorOf(ask(Wire().i32(40519))), 20013);  // no truce yet
    // Exactly one day after the capture the truce begins, and with it the right to tax; Ann is
    // still refused, though she is of the holding alliance.
    serverNow += kWinDuration;
    EXPECT_EQ(errorOf(ask(Wire().i32(40519), other.get())), 20025);
    // Older pushes go first, so that the notice found below belongs to this tax.
    client->pushes().clear();
    EXPECT_EQ(errorOf(ask(Wire().i32(40519))), 0);
    // The reply carries nothing: the king's client is told the silver by a notice.
    std::optional<WireBytes> told;
    // Takes pushes already gathered first and waits for the next one when there are none. Those
    // with another code are dropped, and the loop gives up when nothing more comes.
    while (!told) {
        const std::optional<WireBytes> push = client->pushes().empty() ? client->next() : client->pushes().front();
        if (!client->pushes().empty()) client->pushes().erase(client->pushes().begin());
        if (!push) break;
        if (push->size() >= 8 && readBigEndian32(push->data() + 4) == 51001) told = push;
    }
    // If no notice came, this reads an empty buffer and the code check fails.
    ReplyFields notice(told);
    notice.i32();
    EXPECT_EQ(notice.i32(), 51001);
    EXPECT_EQ(notice.i32(), 1);       // one notice
    EXPECT_EQ(notice.i32(), 0);       // of a resource
    EXPECT_EQ(notice.i64(), 10000);   // the tax
    EXPECT_EQ(notice.i32(), 800002);  // silver
    // After the amount gained comes the new total, which must match the server's own record.
    EXPECT_EQ(notice.i64(), service().player(static_cast<size_t>(service().findPlayerId(kingId))).silver);
    EXPECT_TRUE(notice.ok() && notice.atEnd());
    // A second tax in the same truce is refused.
    EXPECT_EQ(errorOf(ask(Wire().i32(40519))), 20019);
}

// The king reigns while he is of the holding alliance: once he leaves it, or it ends with him,
// he neither taxes nor grants titles, and the wonder shows no king.
TEST_F(WonderFamilyTest, AKingWhoLeavesTheHoldingAllianceNeitherTaxesNorGrantsTitles)
{
    // The wonder's state as the king's client reads it: whether it names a king, and may tax.
    const auto state = [&] {
        ReplyFields in(ask(Wire().i32(40516)));
        in.i32();
        EXPECT_EQ(in.i32(), 0);
        // Expected after the king has left too: the wonder stays held, even when the alliance
        // itself has ended.
        EXPECT_EQ(in.i32(), 1);
        in.str();
        const bool named = in.i32() == 1;
        // Without a king neither summary nor level is sent, so reading them regardless would shift
        // the fields after them.
        if (named) {
            in.summaryName();
            in.i32();
        }
        in.i32();
        const bool mayTax = in.i32() == 1;
        in.i64();
        in.i64();
        EXPECT_TRUE(in.ok() && in.atEnd());
        return std::pair{named, mayTax};
    };
    const struct
    {
        const char* name;
        Wire enter;  // how the king comes into the alliance that takes the wonder
        bool ends;   // whether the alliance ends when he leaves it
    } cases[] = {
        {"the open sample alliance, which goes on", Wire().i32(40303).i64(1), false},
        {"his own, which ends with him", Wire().i32(40301).str("Wolves").i32(0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(errorOf(ask(c.enter)), 0);
        GameService& game = service();
        // Taken from the king's record, since the id of an alliance he has just founded is not
        // known beforehand; -1 means he is in none.
        const int64_t alliance = game.player(static_cast<size_t>(game.findPlayerId(kingId))).allianceId;
        ASSERT_NE(alliance, -1);
        // Dated a day back, so the truce is already running and the king may tax without the clock
        // being moved. The capture also frees title 2, which the first case left with Ann, so that
        // the second case can grant it again.
        game.wonder().capture(alliance, "Held", kingId, serverNow.load() - kWinDuration);
        EXPECT_EQ(state(), (std::pair{true, true}));
        EXPECT_EQ(errorOf(ask(Wire().i32(40520).i64(annId).i32(2))), 0);

        ASSERT_EQ(errorOf(ask(Wire().i32(40312))), 0);
        // Tells the two cases apart: the sample alliance is still found, his own is gone.
        EXPECT_EQ(game.alliances().find(alliance) == nullptr, c.ends);
        EXPECT_EQ(state(), (std::pair{false, false}));
        EXPECT_EQ(errorOf(ask(Wire().i32(40519))), 20025);
        EXPECT_EQ(errorOf(ask(Wire().i32(40520).i64(annId).i32(3))), 20025);
        EXPECT_EQ(errorOf(ask(Wire().i32(40521).i32(2))), 20025);
        // The refusals must also have changed nothing: the truce is untaxed and Ann keeps the
        // title granted before he left.
        EXPECT_FALSE(game.wonder().taxed());
        EXPECT_EQ(game.wonder().holderOf(2), annId);
    }
}

TEST_F(WonderFamilyTest, OnlyTheHoldingAllianceSeesItsEnemiesAndGarrison)
{
    for (int32_t code : {40518, 40522}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(errorOf(ask(Wire().i32(code))), 20025);  // vacant
    }
    // Ann stays outside the alliance here, which is what gets her refused.
    capture(false);
    for (int32_t code : {40518, 40522}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(errorOf(ask(Wire().i32(code), other.get())), 20025);
    }
    auto* wonder = new Wonder();
    // A count other than 0 shows that reading the reply really sets it.
    wonder->setCount(3);
    auto* enemies = new ProtocolBuildingQueryWonderEnemies(wonder);
    EXPECT_TRUE(exchange(enemies, Wire().i32(40518)));
    EXPECT_EQ(enemies->getResult(), 0);
    EXPECT_EQ(enemies->getArmies()->count(), 0u);
    EXPECT_EQ(wonder->getCount(), 0);
    // The query was given the wonder, so it is released first.
    enemies->release();
    wonder->release();
    auto* garrison = new ProtocolBuildingQueryWonderGarrison();
    EXPECT_TRUE(exchange(garrison, Wire().i32(40522)));
    EXPECT_EQ(garrison->getResult(), 0);
    EXPECT_EQ(garrison->getGarrisonSize(), 0);
    EXPECT_GT(garrison->getGarrisonSizeMax(), 0);
    EXPECT_EQ(garrison->getSlots()->count(), 0u);
    garrison->release();
}

TEST_F(WonderFamilyTest, ShortTitleRequestsAreRefusedWithoutChangingTheTitles)
{
    capture(true);
    // A whole grant is the code, a player id and a title, and a whole take-back the code and a
    // title. These lack the title, or the player as well.
    for (const Wire& request : {Wire().i32(40520).i64(annId), Wire().i32(40520), Wire().i32(40521)}) {
        const std::optional<WireBytes> reply = ask(request);
        // Checked by itself, because errorOf() gives -1 for no reply, which would pass as a
        // refusal below.
        ASSERT_TRUE(reply.has_value());
        EXPECT_NE(errorOf(reply), 0);
    }
    EXPECT_EQ(titles(), (std::vector<std::pair<int32_t, std::string>>{{1, ""}, {2, ""}, {3, ""}}));
}

}  // namespace
