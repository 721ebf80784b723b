/*
 * Runs the server over a players' file and checks the players it seeds as neighbours: only a fresh
 * store gets them, newcomers' cities lie within sight of theirs, and they answer letters. The
 * helpers copy the service's players into plain Seen values, so a list taken before a stop() can
 * be compared with one taken after the next start(true). Letters are sent and listed with the
 * client's own mail messages, while the effects on alliances and the neighbour's mail box are read
 * from the service directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MapServerTest.h"
#include "core/CCArray.h"
#include "core/CCString.h"
#include "model/mail/Mail.h"
#include "model/map/WorldMapItemCity.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/mail/ProtocolSendMail.h"

namespace {

struct Seen
{
    int64_t id;
    std::string name;
    std::string username;
    // Compares all three fields; comparing two vectors of Seen therefore also checks count and
    // order.
    bool operator==(const Seen&) const = default;
};

class SeededNeighboursTest : public MapServerTest
{
protected:
    // The players the service holds, as the test sees them between requests.
    std::vector<Seen> players()
    {
        std::vector<Seen> seen;
        for (const ServerPlayer& p : service().players()) seen.push_back({p.id, p.name, p.username});
        return seen;
    }
    std::vector<Seen> neighbours()
    {
        std::vector<Seen> seen;
        for (const ServerPlayer& p : service().players()) {
            // The flag is read from the stored player, so after a restart this also shows that it
            // was saved.
            if (p.seeded) seen.push_back({p.id, p.name, p.username});
        }
        return seen;
    }

    // Senders and titles of the letters in the session player's mail box, newest first.
    std::vector<std::pair<std::string, std::string>> letters(ServerSocketClient* via = nullptr)
    {
        auto* query = new ProtocolQueryMailList(0, 1, -1);
        EXPECT_TRUE(exchange(query, Wire().i32(40201).i32(0).i64(-1), via));
        std::vector<std::pair<std::string, std::string>> found;
        CCArray* mails = query->getMails();
        // A reply without a mail array counts as an empty box.
        for (unsigned int i = 0; mails != nullptr && i < mails->count(); ++i) {
            auto* mail = static_cast<Mail*>(mails->objectAtIndex(i));
            // Other mail types are left out, so the counts in the tests are of type 0 only.
            if (mail->getMailType() != 0) continue;
            found.emplace_back(mail->getSender() != nullptr ? mail->getSender()->getName()->getCString() : "",
                               mail->getTitleString());
        }
        // Names and titles were copied into strings above, so nothing in the result depends on the
        // message any more.
        query->release();
        return found;
    }

    // Sends a letter with a fixed body and returns the error code, 0 on success. The title goes
    // into both the message and the expected bytes.
    int32_t send(int64_t to, const std::string& title, ServerSocketClient* via = nullptr)
    {
        auto* mail = new ProtocolSendMail(nullptr, CCString::create(title), CCString::create("Hello there"));
        EXPECT_TRUE(exchange(mail, Wire().i32(40203).i64(to).str(title).str("Hello there"), via));
        const int32_t error = mail->getResult() == 0 ? 0 : mail->getErrorCode();
        mail->release();
        return error;
    }
};

TEST_F(SeededNeighboursTest, AFreshStoreIsSeededOnceAndNeverOneThatHadPlayers)
{
    ASSERT_FALSE(data.failed);
    start(true);
    EXPECT_TRUE(seeded());
    const std::vector<Seen> first = neighbours();
    ASSERT_GE(first.size(), 3u);
    // Seeding added nobody but neighbours.
    EXPECT_EQ(players(), first);

    // Restarted, the same neighbours come back from the file and none is added.
    for (int restart = 0; restart < 2; ++restart) {
        // The second round starts from a file that a restart has already reopened, so a neighbour
        // added or lost on reopening would show.
        stop();
        start(true);
        EXPECT_FALSE(seeded());
        EXPECT_EQ(neighbours(), first);
        EXPECT_EQ(players(), first);
    }

    // Nobody logs in as a neighbour, whatever the password.
    for (const std::string& password : {std::string(""), std::string("0000000000000000"), first.front().username}) {
        // Written as raw bytes because the login has to be refused; only the result field of the
        // reply matters.
        const std::optional<WireBytes> reply = client->exchange(
            Wire().i32(40002).i32(2).i32(2).str("").i32(0).i32(0).i32(0).i32(1).str(first.front().username).str(password).bytes());
        ASSERT_TRUE(reply.has_value());
        // The result is the four bytes at offset 4, so a shorter reply could not be read.
        ASSERT_GE(reply->size(), 8u);
        EXPECT_NE(readBigEndian32(reply->data() + 4), 0) << password;
    }

    // A store whose players were there before gets no neighbours, even once they are all gone.
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied" : "with a player");
        TemporaryFolder other;
        database = other.file("players.sqlite");
        // Started without seeding, so the player registered next is the first in this store.
        start();
        ASSERT_NE(logIn(channelRegister("early")), nullptr);
        const std::vector<Seen> before = players();
        if (emptied) {
            // The server must let go of the file before the test changes it through its own
            // connection.
            stop();
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
            // Only the rows go, the file stays: an empty players table alone must not make the
            // store count as fresh.
            EXPECT_EQ(sqlite3_exec(db, "DELETE FROM players", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        // When emptied, the server is already stopped here, so stop() has to bear a second call.
        stop();
        start(true);
        EXPECT_FALSE(seeded());
        EXPECT_TRUE(neighbours().empty());
        EXPECT_EQ(players(), emptied ? std::vector<Seen>{} : before);
        // Stops the server while the folder holding its file still exists; it goes out of scope
        // with this iteration.
        stop();
    }
}

TEST_F(SeededNeighboursTest, ANewPlayerSeesNeighboursAroundHisCityInTheSampleAlliances)
{
    ASSERT_FALSE(data.failed);
    start(true);
    std::set<int64_t> seeded;
    for (const Seen& n : neighbours()) seeded.insert(n.id);
    // With no neighbours the comparison of shown and seeded below would hold for two empty sets.
    ASSERT_FALSE(seeded.empty());

    // The first new player finds every neighbour's city in the window around his own.
    Player* player = logIn(channelRegister("first"));
    ASSERT_NE(player, nullptr);
    // Rows come from Y and columns from X, the order window() and getItem() take.
    const int32_t row = player->getCityY();
    const int32_t column = player->getCityX();
    WorldMap* map = window(row, column);
    ASSERT_NE(map, nullptr);
    std::set<int64_t> shown;
    for (int32_t r = map->getOriginRow(); r < map->getOriginRow() + map->getRowCount(); ++r) {
        for (int32_t c = map->getOriginColumn(); c < map->getOriginColumn() + map->getColumnCount(); ++c) {
            // The cast gives null for a tile that holds something other than a city.
            auto* city = dynamic_cast<WorldMapItemCity*>(map->getItem(r, c));
            if (city != nullptr && city->getOwner() != nullptr && seeded.count(city->getOwner()->getPlayerId()) != 0)
                shown.insert(city->getOwner()->getPlayerId());
        }
    }
    // Only seeded ids were collected, so equality means that no neighbour is missing from the
    // window.
    EXPECT_EQ(shown, seeded);
    auto* own = dynamic_cast<WorldMapItemCity*>(map->getItem(row, column));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getOwner()->getPlayerId(), player->getPlayerId());

    // Those who come later find neighbours in their window too, each city on a place of its own.
    std::set<std::pair<int32_t, int32_t>> places = {{row, column}};
    for (int later = 0; later < 8; ++later) {
        SCOPED_TRACE(later);
        // Each newcomer has a connection of his own, closed at the end of the iteration.
        ServerSocketClient other(port());
        Player* newcomer = logIn(channelRegister("later" + std::to_string(later)), &other);
        ASSERT_NE(newcomer, nullptr);
        // The insertion fails if an earlier player, the first included, already has this place.
        EXPECT_TRUE(places.insert({newcomer->getCityY(), newcomer->getCityX()}).second);
        WorldMap* around = window(newcomer->getCityY(), newcomer->getCityX());
        ASSERT_NE(around, nullptr);
        size_t near = 0;
        for (int32_t r = around->getOriginRow(); r < around->getOriginRow() + around->getRowCount(); ++r) {
            for (int32_t c = around->getOriginColumn(); c < around->getOriginColumn() + around->getColumnCount(); ++c) {
                auto* city = dynamic_cast<WorldMapItemCity*>(around->getItem(r, c));
                if (city != nullptr && city->getOwner() != nullptr && seeded.count(city->getOwner()->getPlayerId()) != 0) ++near;
            }
        }
        EXPECT_GE(near, 1u);
    }

    // Some neighbours are members of the sample alliances, and their players know it.
    size_t members = 0;
    for (const ServerAlliances::Alliance& alliance : service().alliances().all()) {
        for (const ServerAlliances::Member& member : alliance.members) {
            if (seeded.count(member.id) == 0) continue;
            ++members;
            // An index into the service's players, negative when the id is unknown; it must be
            // checked before the cast to size_t.
            const int64_t index = service().findPlayerId(member.id);
            ASSERT_GE(index, 0);
            // Membership is stored on both sides, in the alliance's list and on the player, and
            // the two must agree.
            EXPECT_EQ(service().player(static_cast<size_t>(index)).allianceId, alliance.id);
        }
    }
    EXPECT_GE(members, 2u);
}

TEST_F(SeededNeighboursTest, ALetterToANeighbourIsAnsweredAndOneToAPlayerIsNot)
{
    ASSERT_FALSE(data.failed);
    start(true);
    const std::vector<Seen> seededPlayers = neighbours();
    ASSERT_FALSE(seededPlayers.empty());
    const Seen neighbour = seededPlayers.front();
    ServerSocketClient other(port());
    Player* friendOf = logIn(channelRegister("friend"), &other);
    ASSERT_NE(friendOf, nullptr);
    // Only id and name are used for a recipient, so the username stays empty.
    const Seen player{friendOf->getPlayerId(), friendOf->getName()->getCString(), ""};
    ASSERT_NE(logIn(channelRegister("writer")), nullptr);
    // The box may hold letters already, so the counts below are relative to this.
    const size_t lettersBefore = letters().size();

    struct Case
    {
        const char* title;
        Seen to;
        bool answered;
        std::string answerTitle;
    };
    // Must outlive the cases, which keep a pointer to its characters. With "Re: " in front it
    // would be 33 characters, and the answer is expected to carry the 29 unchanged.
    const std::string longTitle(29, 'x');
    const std::vector<Case> cases = {
        {"Hello", neighbour, true, "Re: Hello"},
        {"Trade?", player, false, ""},
        // An answer never has a title longer than a letter may have.
        {longTitle.c_str(), neighbour, true, longTitle},
    };
    size_t answers = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(send(c.to.id, c.title), 0);
        const auto box = letters();
        answers += c.answered ? 1 : 0;
        // Over the three cases the box grows by 1, 1 and 2 letters in total; the answer is already
        // there when the list is asked for.
        ASSERT_EQ(box.size(), lettersBefore + answers);
        if (c.answered) {
            EXPECT_EQ(box.front(), std::make_pair(c.to.name, c.answerTitle));
        }
    }

    // The answers are kept across a restart, and the neighbour got the letters.
    stop();
    start(true);
    ASSERT_NE(logIn(channelLogin("writer")), nullptr);
    EXPECT_EQ(letters().size(), lettersBefore + answers);
    const int64_t index = service().findPlayerId(neighbour.id);
    ASSERT_GE(index, 0);
    // Two of the three cases wrote to him.
    EXPECT_EQ(service().player(static_cast<size_t>(index)).mailBox.mails.size(), 2u);
}

}  // namespace
