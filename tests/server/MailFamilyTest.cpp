#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "SocketServerTest.h"
#include "core/CCArray.h"
#include "core/CCString.h"
#include "model/Hero.h"
#include "model/mail/CombatResult.h"
#include "model/mail/Mail.h"
#include "model/mail/MailCombatResult.h"
#include "model/mail/MailReconResult.h"
#include "model/mail/MailReward.h"
#include "model/rewards/Reward.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/mail/ProtocolClaimMailReward.h"
#include "protocol/mail/ProtocolDeleteContact.h"
#include "protocol/mail/ProtocolHandleBatchMail.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "protocol/mail/ProtocolQueryMailDetail.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/mail/ProtocolRemoveMail.h"
#include "protocol/mail/ProtocolSaveMail.h"
#include "protocol/mail/ProtocolSendMail.h"

namespace {

struct Listed
{
    int32_t type;
    std::string title;
    std::string sender;
};

class MailFamilyTest : public SocketServerTest
{
protected:
    void TearDown() override
    {
        for (CCObject* object : kept) object->release();
    }

    // The box's first page as the client reads it; its mails are kept for later requests.
    std::vector<Mail*> list(int32_t box, ServerSocketClient* via = nullptr, int32_t* unreadMails = nullptr)
    {
        auto* query = new ProtocolQueryMailList(box, 1, -1);
        EXPECT_TRUE(exchange(query, Wire().i32(40201).i32(box).i64(-1), via));
        std::vector<Mail*> mails;
        CCArray* read = query->getMails();
        for (unsigned int i = 0; read != nullptr && i < read->count(); ++i) {
            auto* mail = static_cast<Mail*>(read->objectAtIndex(i));
            mail->retain();
            kept.push_back(mail);
            mails.push_back(mail);
        }
        if (unreadMails != nullptr) *unreadMails = query->getUnreadCount1();
        query->release();
        return mails;
    }
    static std::vector<Listed> described(const std::vector<Mail*>& mails)
    {
        std::vector<Listed> shown;
        for (Mail* mail : mails)
            shown.push_back({mail->getMailType(), mail->getTitleString(),
                             mail->getSender() != nullptr ? mail->getSender()->getName()->getCString() : ""});
        return shown;
    }
    // The error code of a request, 0 on success.
    int32_t result(MIProtocol* request, const Wire& bytes, ServerSocketClient* via = nullptr)
    {
        EXPECT_TRUE(exchange(request, bytes, via));
        const int32_t error = request->getResult() == 0 ? 0 : request->getErrorCode();
        request->release();
        return error;
    }
    // The reply's outcome, 0 for success, else the error code; -1 without a reply.
    int32_t outcome(const Wire& request, ServerSocketClient* via = nullptr)
    {
        const std::optional<WireBytes> reply =
            (via != nullptr ? via : client.get())->exchange(request.bytes());
        if (!reply || reply->size() < 8) return -1;
        if (readBigEndian32(reply->data() + 4) == 0) return 0;
        return reply->size() >= 12 ? static_cast<int32_t>(readBigEndian32(reply->data() + 8)) : -1;
    }
    bool openDetail(Mail* mail, int32_t box, ServerSocketClient* via = nullptr)
    {
        auto* query = new ProtocolQueryMailDetail(box, mail);
        return result(query, Wire().i32(40202).i32(box).i64(mail->getMailId()), via) == 0;
    }

    std::vector<CCObject*> kept;
};

// Counts the rows the server writes to the mails table, by triggers in the database itself, and
// reads the table back.
class MailRows
{
public:
    explicit MailRows(const std::string& database)
    {
        sqlite3_open(database.c_str(), &m_db);
        sqlite3_exec(m_db,
                     "CREATE TABLE mail_writes (n INTEGER NOT NULL); INSERT INTO mail_writes VALUES (0);"
                     "CREATE TRIGGER mail_inserted AFTER INSERT ON mails BEGIN UPDATE mail_writes SET n = n + 1; END;"
                     "CREATE TRIGGER mail_updated AFTER UPDATE ON mails BEGIN UPDATE mail_writes SET n = n + 1; END;"
                     "CREATE TRIGGER mail_deleted AFTER DELETE ON mails BEGIN UPDATE mail_writes SET n = n + 1; END;",
                     nullptr, nullptr, nullptr);
    }
    ~MailRows() { sqlite3_close(m_db); }
    MailRows(const MailRows&) = delete;
    MailRows& operator=(const MailRows&) = delete;

    // Rows inserted, changed or deleted since the last call.
    int64_t written()
    {
        const int64_t total = number("SELECT n FROM mail_writes");
        return total - std::exchange(m_seen, total);
    }
    // The ids of the player's mails in the box, ascending.
    std::vector<int64_t> ids(int64_t player, int32_t box)
    {
        sqlite3_stmt* s = nullptr;
        std::vector<int64_t> found;
        sqlite3_prepare_v2(m_db, "SELECT id FROM mails WHERE player = ?1 AND box = ?2 ORDER BY id", -1, &s, nullptr);
        sqlite3_bind_int64(s, 1, player);
        sqlite3_bind_int(s, 2, box);
        while (sqlite3_step(s) == SQLITE_ROW) found.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        return found;
    }

private:
    int64_t number(const char* sql)
    {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr);
        const int64_t value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return value;
    }

    sqlite3* m_db = nullptr;
    int64_t m_seen = 0;
};

bool operator==(const Listed& a, const Listed& b)
{
    return a.type == b.type && a.title == b.title && a.sender == b.sender;
}

TEST_F(MailFamilyTest, ANewPlayersWelcomeLetterPaysTheGiftTheNotePromisesOnce)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("m1"));
    ASSERT_NE(player, nullptr);
    int32_t unread = -1;
    const std::vector<Mail*> letters = list(0, nullptr, &unread);
    EXPECT_EQ(unread, 1);
    ASSERT_EQ(letters.size(), 1u);
    // No report before he has sent anyone out.
    EXPECT_TRUE(list(1).empty());
    EXPECT_TRUE(list(2).empty());

    auto* welcome = dynamic_cast<MailReward*>(letters[0]);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->getSender(), nullptr);
    ASSERT_TRUE(openDetail(welcome, 0));
    list(0, nullptr, &unread);
    EXPECT_EQ(unread, 0);
    EXPECT_FALSE(welcome->isClaimed());
    // The sample welcome note's food.
    ASSERT_EQ(welcome->getRewards()->count(), 1u);
    auto* gift = static_cast<Reward*>(welcome->getRewards()->objectAtIndex(0));
    EXPECT_EQ(gift->getType(), 1);
    EXPECT_EQ(gift->getAmount(), 5000);

    const int64_t food = player->getFood();
    EXPECT_EQ(result(new ProtocolClaimMailReward(welcome), Wire().i32(40208).i64(welcome->getMailId())), 0);
    EXPECT_EQ(player->getFood(), food + 5000);
    EXPECT_EQ(result(new ProtocolClaimMailReward(welcome), Wire().i32(40208).i64(welcome->getMailId())), 20019);
    EXPECT_EQ(player->getFood(), food + 5000);
    EXPECT_TRUE(openDetail(welcome, 0));
    EXPECT_TRUE(welcome->isClaimed());

    // Paid into the stored city: a login after a restart finds the food there.
    stop();
    start();
    player = logIn(channelLogin("m1"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getFood(), food + 5000);
}

TEST_F(MailFamilyTest, TheLoginRecordCarriesTheUnreadBadgeAcrossARestart)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("m0"));
    ASSERT_NE(player, nullptr);
    // The welcome letter, not read yet.
    EXPECT_EQ(player->getUnreadMailCount(), 1);
    const int64_t id = player->getPlayerId();
    ServerSocketClient other(port());
    ASSERT_NE(logIn(channelRegister("m9"), &other), nullptr);
    auto* letter = new ProtocolSendMail(nullptr, CCString::create("Hi"), CCString::create("Hello"));
    ASSERT_EQ(result(letter, Wire().i32(40203).i64(id).str("Hi").str("Hello"), &other), 0);
    std::vector<Mail*> letters = list(0);
    ASSERT_EQ(letters.size(), 2u);
    ASSERT_TRUE(openDetail(letters[0], 0));

    stop();
    start();
    player = logIn(channelLogin("m0"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getUnreadMailCount(), 1);
}

TEST_F(MailFamilyTest, LettersReachTheOtherPlayerUnlessHeBlockedTheSender)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* bea = logIn(channelRegister("bea"));
    ASSERT_NE(bea, nullptr);
    const int64_t beaId = bea->getPlayerId();
    const std::string beaName = bea->getName()->getCString();
    ServerSocketClient other(port());
    Player* cid = logIn(channelRegister("cid"), &other);
    ASSERT_NE(cid, nullptr);
    const int64_t cidId = cid->getPlayerId();

    const auto send = [&](int64_t to, const std::string& title, const std::string& content) {
        auto* mail = new ProtocolSendMail(nullptr, CCString::create(title), CCString::create(content));
        return result(mail, Wire().i32(40203).i64(to).str(title).str(content));
    };
    EXPECT_EQ(send(cidId, "Terms", "100% %s of the toll"), 0);
    EXPECT_EQ(send(-1, "All", "Alliance"), 20025);
    EXPECT_EQ(send(999, "Nobody", "Lost"), 20009);
    EXPECT_EQ(send(cidId, "Empty", ""), 20004);

    std::vector<Mail*> inbox = list(0, &other);
    ASSERT_EQ(inbox.size(), 2u);
    EXPECT_EQ(described(inbox).front(), (Listed{0, "Terms", beaName}));
    ASSERT_TRUE(openDetail(inbox.front(), 0, &other));
    EXPECT_EQ(inbox.front()->getContentString(), "100% %s of the toll");

    // The summary a contact request names, as the screens pass it.
    auto summary = [](int64_t id) {
        Player* player = Player::create();
        player->autorelease();
        player->setPlayerId(id);
        return player;
    };
    // Cid blocks Bea: her next letter does not arrive; his contacts name her.
    EXPECT_EQ(result(new ProtocolAddContact(summary(beaId), 0), Wire().i32(40151).i64(beaId).i32(0), &other), 0);
    auto* blocked = new ProtocolQueryContact(0, 1);
    EXPECT_TRUE(exchange(blocked, Wire().i32(40153).i32(0), &other));
    ASSERT_EQ(blocked->getContacts()->count(), 1u);
    EXPECT_EQ(static_cast<Player*>(blocked->getContacts()->objectAtIndex(0))->getPlayerId(), beaId);
    blocked->release();
    EXPECT_EQ(send(cidId, "Again", "Please"), 0);
    EXPECT_EQ(list(0, &other).size(), 2u);

    // Made a friend, she is off the blocked list and her letters come through again.
    EXPECT_EQ(result(new ProtocolAddContact(summary(beaId), 1), Wire().i32(40151).i64(beaId).i32(1), &other), 0);
    EXPECT_EQ(send(cidId, "Third", "Try"), 0);
    EXPECT_EQ(list(0, &other).size(), 3u);
    const std::pair<int32_t, size_t> lists[] = {{0, 0}, {1, 1}};
    for (const auto& [kind, count] : lists) {
        auto* query = new ProtocolQueryContact(static_cast<uint8_t>(kind), 1);
        EXPECT_TRUE(exchange(query, Wire().i32(40153).i32(kind), &other));
        EXPECT_EQ(query->getContacts()->count(), count) << kind;
        query->release();
    }
    EXPECT_EQ(result(new ProtocolDeleteContact(summary(beaId), 1), Wire().i32(40152).i64(beaId).i32(1), &other), 0);
    // Oneself and unknown players are no contacts.
    EXPECT_EQ(result(new ProtocolAddContact(summary(cidId), 1), Wire().i32(40151).i64(cidId).i32(1), &other), 20009);
    EXPECT_EQ(result(new ProtocolAddContact(summary(999), 1), Wire().i32(40151).i64(999).i32(1), &other), 20009);
}

TEST_F(MailFamilyTest, SavingRemovingAndBatchesChangeTheBoxesAndAreKept)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("m3"));
    ASSERT_NE(player, nullptr);
    const int64_t id = player->getPlayerId();
    // A second letter beside the welcome one, from another player.
    ServerSocketClient other(port());
    ASSERT_NE(logIn(channelRegister("m4"), &other), nullptr);
    auto* letter = new ProtocolSendMail(nullptr, CCString::create("Hi"), CCString::create("Hello"));
    ASSERT_EQ(result(letter, Wire().i32(40203).i64(id).str("Hi").str("Hello"), &other), 0);
    std::vector<Mail*> letters = list(0);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(
        result(new ProtocolSaveMail(letters[0], 0), Wire().i32(40205).i32(0).i64(letters[0]->getMailId())),
        0);
    // Saving in the saved box, or a mail that is not there, is refused.
    EXPECT_EQ(
        result(new ProtocolSaveMail(letters[0], 2), Wire().i32(40205).i32(2).i64(letters[0]->getMailId())),
        20009);
    EXPECT_EQ(
        result(new ProtocolRemoveMail(letters[0], 0), Wire().i32(40204).i32(0).i64(letters[0]->getMailId())),
        20009);
    EXPECT_EQ(list(2).size(), 1u);
    EXPECT_EQ(list(0).size(), 1u);

    auto* readAll = new ProtocolHandleBatchMail(1, 1);
    EXPECT_TRUE(exchange(readAll, Wire().i32(40207).i32(1).i32(1)));
    EXPECT_EQ(readAll->getUnreadCount2(), 0);
    readAll->release();
    EXPECT_EQ(result(new ProtocolHandleBatchMail(1, 0), Wire().i32(40207).i32(1).i32(0)), 0);
    EXPECT_TRUE(list(1).empty());

    stop();
    start();
    ASSERT_NE(logIn(channelLogin("m3")), nullptr);
    EXPECT_EQ(list(0).size(), 1u);
    EXPECT_EQ(list(2).size(), 1u);
    EXPECT_TRUE(list(1).empty());
    std::vector<Mail*> saved = list(2);
    EXPECT_EQ(
        result(new ProtocolRemoveMail(saved[0], 2), Wire().i32(40204).i32(2).i64(saved[0]->getMailId())), 0);
    EXPECT_TRUE(list(2).empty());
}

TEST_F(MailFamilyTest, ANewMailRaisesItsRecipientsBadgeAtOnceWhileHeIsOnline)
{
    ASSERT_FALSE(data.failed);
    start(true);
    ASSERT_TRUE(seeded());
    Player* writer = logIn(channelRegister("writer"));
    ASSERT_NE(writer, nullptr);
    writer->retain();  // past the reader's login
    const int64_t writerId = writer->getPlayerId();
    ServerSocketClient recipient(port());
    Player* reader = logIn(channelRegister("reader"), &recipient);
    ASSERT_NE(reader, nullptr);
    // A push of notices, read whole by the client into the current player.
    const auto expectBadgePush = [](const std::optional<WireBytes>& told) {
        ASSERT_TRUE(told.has_value());
        MIProtocol* push = decodeServerPush(*told);
        ASSERT_NE(push, nullptr);
        EXPECT_EQ(push->getCode(), 51001);
        EXPECT_EQ(push->getReceiveBuffer()->getRemaining(), 0);
        push->release();
    };
    const int32_t unread = reader->getUnreadMailCount();
    auto* mail = new ProtocolSendMail(nullptr, CCString::create("Ore"), CCString::create("Buy my ore"));
    ASSERT_EQ(result(mail, Wire().i32(40203).i64(reader->getPlayerId()).str("Ore").str("Buy my ore")), 0);
    // The reader's client hears of it unasked and takes the new badge.
    expectBadgePush(recipient.next());
    EXPECT_EQ(reader->getUnreadMailCount(), unread + 1);

    // A neighbour of the server's own answers a letter: the writer hears of the answer.
    int64_t neighbour = -1;
    for (const ServerPlayer& p : service().players()) {
        if (p.seeded) neighbour = p.id;
    }
    ASSERT_NE(neighbour, -1);
    Player::setSharedPlayer(writer);
    const int32_t writerUnread = writer->getUnreadMailCount();
    auto* letter = new ProtocolSendMail(nullptr, CCString::create("Hail"), CCString::create("Well met"));
    ASSERT_EQ(result(letter, Wire().i32(40203).i64(neighbour).str("Hail").str("Well met")), 0);
    expectBadgePush(client->pushes().empty() ? client->next() : client->pushes().front());
    EXPECT_EQ(writer->getUnreadMailCount(), writerUnread + 1);
    EXPECT_NE(writerId, neighbour);
    writer->release();
}

// A stranger's letters take the room of what the owner has read and has nothing left to claim in,
// and of nothing else: once nothing may go, the stranger is refused and told so.
TEST_F(MailFamilyTest, AFullBoxKeepsUnreadAndUnclaimedMailAndRefusesTheStrangersNextLetter)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("friend")), nullptr);
    ServerSocketClient stranger(port());
    ASSERT_NE(logIn(channelRegister("stranger"), &stranger), nullptr);
    ServerSocketClient recipient(port());
    Player* reader = logIn(channelRegister("reader"), &recipient);
    ASSERT_NE(reader, nullptr);
    const int64_t readerId = reader->getPlayerId();
    const int64_t food = reader->getFood();
    const auto send = [&](ServerSocketClient* from, const std::string& title) {
        return outcome(Wire().i32(40203).i64(readerId).str(title).str("Buy my ore"), from);
    };
    ASSERT_EQ(send(client.get(), "From a friend"), 0);

    // His own two, unread: the welcome letter with its gift unclaimed, and the friend's.
    MailRows rows(database);
    const std::vector<int64_t> own = rows.ids(readerId, 0);
    ASSERT_EQ(own.size(), 2u);
    const int64_t reward = own[0];
    const size_t room = ServerMailBox::kMailsKept - own.size();
    for (size_t i = 1; i <= room; ++i) ASSERT_EQ(send(&stranger, std::to_string(i)), 0) << i;
    EXPECT_EQ(rows.written(), static_cast<int64_t>(room));

    // Full of mail he keeps: a letter, a forward and an invitation of the stranger's are refused
    // and nothing is written. Reading the reward without claiming it makes no room either.
    const auto refusedAll = [&] {
        EXPECT_EQ(send(&stranger, "Over"), 20004);
        EXPECT_EQ(outcome(Wire().i32(40206).i32(0).i64(1).i64(readerId).str("Look"), &stranger), 20004);
        EXPECT_EQ(outcome(Wire().i32(40318).i64(readerId), &stranger), 20004);
    };
    ASSERT_EQ(outcome(Wire().i32(40303).i64(1), &stranger), 0);  // an alliance to invite him to
    rows.written();
    refusedAll();
    EXPECT_EQ(rows.written(), 0);
    ASSERT_EQ(outcome(Wire().i32(40202).i32(0).i64(reward), &recipient), 0);
    EXPECT_EQ(rows.written(), 1);
    refusedAll();
    EXPECT_EQ(rows.written(), 0);

    // The stranger's first letter read, his next takes its room: its row and the other's removal.
    const int64_t firstLetter = rows.ids(readerId, 0)[2];
    ASSERT_EQ(outcome(Wire().i32(40202).i32(0).i64(firstLetter), &recipient), 0);
    rows.written();
    EXPECT_EQ(send(&stranger, "Again"), 0);
    EXPECT_EQ(rows.written(), 2);
    refusedAll();
    std::vector<int64_t> kept = rows.ids(readerId, 0);
    ASSERT_EQ(kept.size(), ServerMailBox::kMailsKept);
    EXPECT_EQ(std::vector<int64_t>(kept.begin(), kept.begin() + 2), own);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), firstLetter), 0);

    // What was written piecemeal reads back whole: his letters unread, his reward still paid.
    stop();
    start();
    Player* again = logIn(channelLogin("reader"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(rows.ids(readerId, 0), kept);
    int32_t unread = -1;
    list(0, nullptr, &unread);
    EXPECT_EQ(unread, static_cast<int32_t>(ServerMailBox::kMailsKept) - 1);  // all but the reward
    EXPECT_EQ(outcome(Wire().i32(40202).i32(0).i64(own[1])), 0);
    EXPECT_EQ(result(new ProtocolClaimMailReward(nullptr), Wire().i32(40208).i64(reward)), 0);
    EXPECT_EQ(Player::sharedPlayer()->getFood(), food + 5000);  // the sample note's gift
}

// Another player's summary carries his own hero, its id and level, wherever he is listed: among an
// alliance's members, as a contact and as a letter's sender; a contact shows the alliance and
// power his map card shows.
TEST_F(MailFamilyTest, SummariesCarryThePlayersOwnHeroAndContactsTheAllianceAndPowerOfHisCard)
{
    ASSERT_FALSE(data.failed);
    start(true);
    ASSERT_TRUE(seeded());
    ASSERT_NE(logIn(channelRegister("reader")), nullptr);
    // Bertolf, a neighbour of the server's in the open sample alliance, his hero raised to level 2.
    ServerPlayer* bertolf = nullptr;
    for (size_t i = 0; i < service().playerCount(); ++i) {
        if (service().player(i).name == "Bertolf") bertolf = &service().player(i);
    }
    ASSERT_NE(bertolf, nullptr);
    bertolf->hero.portrait = 3;
    bertolf->hero.level = 2;
    const int64_t id = bertolf->id;
    const Wire summary = Wire()
                             .i64(id)
                             .i32(0)
                             .str("Bertolf")
                             .str("")
                             .i32(0)
                             .i32(bertolf->cityRow)
                             .i32(bertolf->cityColumn)
                             .i32(3)
                             .i32(2)
                             .i32(0);
    const auto holdsSummary = [&summary](const std::optional<WireBytes>& reply) {
        return reply.has_value() && std::search(reply->begin(), reply->end(), summary.bytes().begin(),
                                                summary.bytes().end()) != reply->end();
    };

    // His map card: the summary, his alliance, his power and no protection.
    const std::optional<WireBytes> card = client->exchange(Wire().i32(40606).i64(id).bytes());
    ASSERT_TRUE(card.has_value() && card->size() > 16);
    int64_t power = 0;
    for (size_t i = card->size() - 16; i < card->size() - 8; ++i) power = power * 256 + (*card)[i];
    EXPECT_GT(power, 0);
    EXPECT_EQ(*card, Wire().i32(0).i32(0).add(summary).str("Iron Vale").i64(power).i64(0).bytes());

    // A contact as his card shows him.
    ASSERT_EQ(outcome(Wire().i32(40151).i64(id).i32(1)), 0);
    EXPECT_EQ(client->exchange(Wire().i32(40153).i32(1).bytes()),
              Wire().i32(0).i32(0).i32(1).add(summary).str("Iron Vale").i64(power).bytes());
    // A fellow member of his alliance.
    ASSERT_EQ(outcome(Wire().i32(40303).i64(1)), 0);
    EXPECT_TRUE(holdsSummary(client->exchange(Wire().i32(40304).bytes())));
    // The sender of the letter he writes back.
    ASSERT_EQ(outcome(Wire().i32(40203).i64(id).str("Hail").str("Well met")), 0);
    EXPECT_TRUE(holdsSummary(client->exchange(Wire().i32(40201).i32(0).i64(-1).bytes())));
    // The client reads him so.
    std::vector<Mail*> inbox = list(0);
    ASSERT_FALSE(inbox.empty());
    ASSERT_NE(inbox.front()->getSender(), nullptr);
    ASSERT_NE(inbox.front()->getSender()->getHero(), nullptr);
    EXPECT_EQ(inbox.front()->getSender()->getHero()->getLevel(), 2);
}

}  // namespace
