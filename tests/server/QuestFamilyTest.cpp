#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MapServerTest.h"
#include "core/CCArray.h"
#include "data/gear/Gear.h"
#include "data/gear/GearData.h"
#include "data/quests/Event.h"
#include "data/quests/EventData.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestData.h"
#include "model/map/WorldMapItemCity.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "protocol/account/ProtocolPlayerChangePortrait.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/quests/ProtocolEventQuery.h"
#include "protocol/quests/ProtocolEventReward.h"
#include "protocol/quests/ProtocolQuestComplete.h"
#include "protocol/quests/ProtocolQuestQuery.h"
#include "quests/QuestCatalogue.h"
#include "quests/QuestProgress.h"
#include "gear/GearRules.h"
#include "quests/QuestRewards.h"
#include "service/GameService.h"
#include "service/ServerPlayer.h"

namespace {

constexpr int64_t kQuestDay = 86400000;

class QuestFamilyTest : public MapServerTest
{
protected:
    // The quest ids of a list, in order.
    static std::vector<int32_t> questIds(CCArray* quests)
    {
        std::vector<int32_t> ids;
        for (unsigned int i = 0; quests != nullptr && i < quests->count(); ++i) {
            auto* data = static_cast<QuestData*>(quests->objectAtIndex(i));
            ids.push_back(data->getQuest() != nullptr ? data->getQuest()->getId() : -1);
        }
        return ids;
    }
    std::vector<int32_t> queryQuests()
    {
        auto* query = new ProtocolQuestQuery();
        EXPECT_TRUE(exchange(query, Wire().i32(40801)));
        std::vector<int32_t> ids = questIds(query->getQuests());
        query->release();
        return ids;
    }
    // The progress of a quest in the list and whether it is done; nothing when it is not listed.
    std::optional<std::pair<int64_t, bool>> questState(int32_t id, ServerSocketClient* via = nullptr)
    {
        auto* query = new ProtocolQuestQuery();
        EXPECT_TRUE(exchange(query, Wire().i32(40801), via));
        std::optional<std::pair<int64_t, bool>> state;
        for (unsigned int i = 0; i < query->getQuests()->count(); ++i) {
            auto* data = static_cast<QuestData*>(query->getQuests()->objectAtIndex(i));
            if (data->getQuest() != nullptr && data->getQuest()->getId() == id)
                state = std::make_pair(data->getProgress(), data->isCompleted());
        }
        query->release();
        return state;
    }
    // A claim of the group's quest from the list; the error code, 0 on success, and the new list.
    int32_t claimQuest(int32_t group, std::vector<int32_t>* list = nullptr, size_t* rewards = nullptr)
    {
        auto* claim = new ProtocolQuestComplete(nullptr, 1);
        EXPECT_TRUE(exchange(claim, Wire().i32(40802).i32(group).i32(1)));
        const int32_t error = claim->getResult() == 0 ? 0 : claim->getErrorCode();
        if (list != nullptr) *list = questIds(claim->getQuests());
        if (rewards != nullptr) *rewards = claim->getRewards()->count();
        claim->release();
        return error;
    }
    // The events the server sends: id and flag.
    static std::vector<std::pair<int32_t, bool>> eventsOf(CCArray* events)
    {
        std::vector<std::pair<int32_t, bool>> list;
        for (unsigned int i = 0; events != nullptr && i < events->count(); ++i) {
            auto* data = static_cast<EventData*>(events->objectAtIndex(i));
            if (data->getEvent() != nullptr && data->getEvent()->getType() == Event::kGoldCard)
                list.emplace_back(data->getEvent()->getId(), data->isClaimable());
        }
        return list;
    }
    int32_t claimEvent(int32_t id)
    {
        auto* claim = new ProtocolEventReward(id);
        EXPECT_TRUE(exchange(claim, Wire().i32(40804).i32(id)));
        const int32_t error = claim->getResult() == 0 ? 0 : claim->getErrorCode();
        claim->release();
        return error;
    }
    // Puts the player's group at the quest of the stage, counting deeds from now.
    void beginQuest(int64_t playerId, int32_t group, int32_t stage)
    {
        ServerPlayer& held = service().player(static_cast<size_t>(service().findPlayerId(playerId)));
        held.quests.stages[group] = stage;
        QuestProgress::begin(held, group, &service().quests().group(group)->quests[static_cast<size_t>(stage)]);
    }
    // How many quest status pushes the connection has had. A keep-alive's reply comes from a
    // later pass than every push before it.
    static int64_t questPushes(ServerSocketClient& via)
    {
        EXPECT_TRUE(via.exchange(Wire().i32(0).bytes()).has_value());
        std::vector<WireBytes> pushes = std::exchange(via.pushes(), {});
        return std::count_if(pushes.begin(), pushes.end(), [](const WireBytes& push) {
            MIProtocol* status = decodeServerPush(push);
            const bool whole = status != nullptr && status->getCode() == 51019 && status->getReceiveBuffer()->getRemaining() == 0;
            if (status != nullptr) status->release();
            return whole;
        });
    }
    // A march request's new march: its order id and its way there; -1 when refused.
    std::pair<int32_t, int64_t> march(const Wire& request, ServerSocketClient* via = nullptr)
    {
        auto* sent = new ProtocolMapCamp(nullptr, nullptr);
        EXPECT_TRUE(exchange(sent, request, via));
        auto* order = dynamic_cast<PendingOrderTroopMarch*>(sent->getMarch());
        const std::pair<int32_t, int64_t> made{order != nullptr ? order->getOrderId() : -1,
                                               order != nullptr ? order->getMoveDuration() : 0};
        sent->release();
        return made;
    }
    int32_t changePortrait(int32_t id)
    {
        auto* change = new ProtocolPlayerChangePortrait(id);
        EXPECT_TRUE(exchange(change, Wire().i32(40010).i32(id)));
        const int32_t error = change->getResult() == 0 ? 0 : change->getErrorCode();
        change->release();
        return error;
    }
};

TEST_F(QuestFamilyTest, AReachedQuestPaysOnceAndItsGroupMovesOnAcrossARestart)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("q"));
    ASSERT_NE(player, nullptr);
    // The record brings the main quest: the reached one, with the banner's count.
    ASSERT_NE(player->getMainQuest(), nullptr);
    ASSERT_NE(player->getMainQuest()->getQuest(), nullptr);
    EXPECT_EQ(player->getMainQuest()->getQuest()->getId(), 101);
    EXPECT_TRUE(player->getMainQuest()->isCompleted());
    EXPECT_GE(player->getQuestBadgeCount(), 1);
    // Every building stands at level 1: the first building quest is reached and comes first.
    const std::vector<int32_t> first = queryQuests();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 101);

    std::vector<int32_t> list;
    size_t rewards = 0;
    EXPECT_EQ(claimQuest(1, &list, &rewards), 0);
    EXPECT_EQ(rewards, 2u);
    EXPECT_EQ(player->getFood(), 5000 + 1000);
    EXPECT_EQ(player->getOre(), 2000 + 2000);
    EXPECT_EQ(std::count(list.begin(), list.end(), 102), 1);
    EXPECT_EQ(std::count(list.begin(), list.end(), 101), 0);

    // The next one asks for level 2: refused with the list, nothing paid.
    EXPECT_EQ(claimQuest(1, &list), 20013);
    EXPECT_EQ(std::count(list.begin(), list.end(), 102), 1);
    EXPECT_EQ(player->getFood(), 5000 + 1000);
    // A group the bundle lacks.
    EXPECT_EQ(claimQuest(99), 20009);

    stop();
    start();
    ASSERT_NE(logIn(channelLogin("q")), nullptr);
    const std::vector<int32_t> after = queryQuests();
    EXPECT_EQ(std::count(after.begin(), after.end(), 102), 1);
    EXPECT_EQ(std::count(after.begin(), after.end(), 101), 0);
}

TEST_F(QuestFamilyTest, EachDeedCountsTowardItsQuestOnTheRequestThatDoesIt)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("deeds"));
    ASSERT_NE(player, nullptr);
    const int64_t id = player->getPlayerId();
    ServerPlayer& held = service().player(static_cast<size_t>(service().findPlayerId(id)));
    held.gold = 1000;  // an alliance's founding
    held.items.add(100, 5);  // casino chips
    held.silver = 100000;    // an armour's forging
    struct Case
    {
        const char* name;
        int32_t group;
        int32_t stage;  // of the quest below in its group
        int32_t quest;
        Wire request;
        int64_t progress;
        bool done;
    };
    const Case cases[] = {
        {"a blackjack round", 4, 1, 401, Wire().i32(40051).i32(0), 1, false},
        {"a forged piece", 5, 1, 501, Wire().i32(40351).i32(2).i32(0), 1, true},
        {"a founded alliance", 7, 4, 704, Wire().i32(40301).str("Dawn Watch").i32(0), 1, true},
        {"a new nickname", 7, 8, 708, Wire().i32(40009).i64(id).str("Brann"), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        held.quests.stages[c.group] = c.stage;
        // What the account did before the quest began does not count.
        QuestProgress::begin(held, c.group, &service().quests().group(c.group)->quests[static_cast<size_t>(c.stage)]);
        const std::optional<WireBytes> reply = client->exchange(c.request.bytes());
        ASSERT_TRUE(reply.has_value());
        ASSERT_EQ(readBigEndian32(reply->data() + 4), 0);
        EXPECT_EQ(questState(c.quest), std::make_optional(std::make_pair(c.progress, c.done)));
        if (c.done) {
            EXPECT_EQ(claimQuest(c.group), 0);
        }
    }
    // Each quest reached was told as it happened, and the client reads the push whole.
    const auto told = std::count_if(client->pushes().begin(), client->pushes().end(), [](const WireBytes& push) {
        MIProtocol* status = decodeServerPush(push);
        const bool whole = status != nullptr && status->getCode() == 51019 && status->getReceiveBuffer()->getRemaining() == 0;
        if (status != nullptr) status->release();
        return whole;
    });
    EXPECT_GE(told, 3);

    // What was counted is kept across a restart.
    stop();
    start();
    ASSERT_NE(logIn(channelLogin("deeds")), nullptr);
    EXPECT_EQ(questState(401), std::make_optional(std::make_pair(int64_t{1}, false)));
}

TEST_F(QuestFamilyTest, ALairCountsWhenItIsFoughtOnTheFloorOrByTheServerNotWhenTheArmyArrives)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("lairs"));
    ASSERT_NE(player, nullptr);
    const int64_t id = player->getPlayerId();
    allowMoreMarches(id, 1);
    trainSwordsmen(60);
    // Two fights: the day's free one and one bought.
    ASSERT_TRUE(client->exchange(Wire().i32(40015).bytes()).has_value());
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItem* lair = nearest(map, 2, player->getCityY(), player->getCityX());
    ASSERT_NE(lair, nullptr);
    beginQuest(id, 3, 1);
    const Wire toLair = Wire().i32(40611).i32(lair->getRow()).i32(lair->getColumn()).i32(1).i32(1).i32(30);
    const auto [byServer, move] = march(toLair);
    const auto [onFloor, floorMove] = march(toLair);
    ASSERT_TRUE(byServer >= 0 && onFloor >= 0);

    // Standing at the lair is no attack yet.
    runClock(std::max(move, floorMove));
    EXPECT_EQ(questState(301), std::make_optional(std::make_pair(int64_t{0}, false)));
    const auto succeeded = [this](const Wire& request) {
        const std::optional<WireBytes> reply = client->exchange(request.bytes());
        return reply.has_value() && reply->size() >= 8 && readBigEndian32(reply->data() + 4) == 0;
    };
    // The fight the server fights for the army counts.
    ASSERT_TRUE(succeeded(Wire().i32(40617).i32(0).i64(id).i32(byServer)));
    EXPECT_EQ(questState(301), std::make_optional(std::make_pair(int64_t{1}, false)));
    // So does the one fought on the floor, once its report is in.
    ASSERT_TRUE(succeeded(Wire().i32(40612).i32(0).i64(id).i32(onFloor)));
    EXPECT_EQ(questState(301), std::make_optional(std::make_pair(int64_t{1}, false)));
    ASSERT_TRUE(succeeded(Wire().i32(40613).i64(250).i64(0).i32(100).i64(5).i32(0)));
    EXPECT_EQ(questState(301), std::make_optional(std::make_pair(int64_t{2}, false)));
}

TEST_F(QuestFamilyTest, AMemberWhoJoinsARallyOnACityAttacksItsLord)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* leader = logIn(channelRegister("leader"));
    ASSERT_NE(leader, nullptr);
    const int64_t leaderId = leader->getPlayerId();
    trainSwordsmen(10);
    WorldMap* map = window(leader->getCityY(), leader->getCityX());
    ASSERT_NE(map, nullptr);
    auto* city = nearest<WorldMapItemCity>(map, 0, leader->getCityY(), leader->getCityX(),
                                           [&](WorldMapItemCity* c) { return c->getOwner()->getPlayerId() != leaderId; });
    ASSERT_NE(city, nullptr);
    // A rally on the lord's city, gathering for five minutes.
    const int64_t lord = city->getOwner()->getPlayerId();
    const int32_t rally =
        march(Wire().i32(40607).i32(city->getRow()).i32(city->getColumn()).i64(lord).i32(1).i32(1).i32(1).i32(5)).first;
    ASSERT_GE(rally, 0);

    ServerSocketClient member(port());
    Player* joiner = logIn(channelRegister("member"), &member);
    ASSERT_NE(joiner, nullptr);
    const int64_t memberId = joiner->getPlayerId();
    ASSERT_TRUE(member.exchange(Wire().i32(40512).i32(1).i32(5).bytes()).has_value());
    ASSERT_TRUE(joinOpenAlliance(*client));
    ASSERT_TRUE(joinOpenAlliance(member));
    beginQuest(memberId, 7, 5);
    openRallySlot(leaderId, Wire().i32(0).i64(leaderId).i32(rally));
    ASSERT_GE(march(Wire().i32(40322).i32(0).i64(leaderId).i32(rally).i32(1).i32(1).i32(2), &member).first, 0);
    EXPECT_EQ(questState(705, &member), std::make_optional(std::make_pair(int64_t{1}, false)));

}

TEST_F(QuestFamilyTest, WhatAnotherPlayerDoesToAPlayersQuestsIsToldAtHisNextRequest)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* founder = logIn(channelRegister("founder"));
    ASSERT_NE(founder, nullptr);
    service().player(static_cast<size_t>(service().findPlayerId(founder->getPlayerId()))).gold = 1000;
    const std::optional<WireBytes> made = client->exchange(Wire().i32(40301).str("Dawn Watch").i32(0).bytes());
    ASSERT_TRUE(made.has_value() && made->size() >= 16 && readBigEndian32(made->data() + 4) == 0);
    const int64_t alliance = (int64_t{readBigEndian32(made->data() + 8)} << 32) | uint32_t(readBigEndian32(made->data() + 12));
    const auto succeeded = [](ServerSocketClient& via, const Wire& request) {
        const std::optional<WireBytes> reply = via.exchange(request.bytes());
        return reply.has_value() && reply->size() >= 8 && readBigEndian32(reply->data() + 4) == 0;
    };
    ASSERT_TRUE(succeeded(*client, Wire().i32(40310).i32(1).i64(0)));

    ServerSocketClient applicant(port());
    Player* joiner = logIn(channelRegister("applicant"), &applicant);
    ASSERT_NE(joiner, nullptr);
    const int64_t joinerId = joiner->getPlayerId();
    beginQuest(joinerId, 7, 4);
    ASSERT_TRUE(succeeded(applicant, Wire().i32(40303).i64(alliance)));
    EXPECT_EQ(questState(704, &applicant), std::make_optional(std::make_pair(int64_t{0}, false)));
    questPushes(applicant);

    // The founder takes him in: his alliance quest is reached by another's request, and his next
    // request, whatever it asks, brings the news.
    ASSERT_TRUE(succeeded(*client, Wire().i32(40305).i64(joinerId).i32(1)));
    ASSERT_TRUE(applicant.exchange(Wire().i32(40603).bytes()).has_value());
    EXPECT_EQ(questPushes(applicant), 1);
    EXPECT_EQ(questState(704, &applicant), std::make_optional(std::make_pair(int64_t{1}, true)));
    // Told once.
    ASSERT_TRUE(applicant.exchange(Wire().i32(40603).bytes()).has_value());
    EXPECT_EQ(questPushes(applicant), 0);
}

// A gold card is sold for real money only, which the server takes none of: a card not bought is
// listed as not claimable and without days, and its claim is refused. A card bought pays its
// reward once a day and counts down its days; a note never pays.
TEST_F(QuestFamilyTest, OnlyAGoldCardBoughtPaysOnceADayAndANoteNever)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("e"));
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->getEventFlag());
    // The card's flag and days as the list shows them.
    struct Listed
    {
        std::vector<std::pair<int32_t, bool>> cards;
        int64_t daysLeft = -1;
        int64_t days = -1;
        std::string text;
    };
    const auto listed = [&] {
        auto* query = new ProtocolEventQuery();
        EXPECT_TRUE(exchange(query, Wire().i32(40803)));
        Listed list;
        list.cards = eventsOf(query->getEvents());
        for (unsigned int i = 0; i < query->getEvents()->count(); ++i) {
            auto* event = static_cast<EventData*>(query->getEvents()->objectAtIndex(i));
            if (event->getEvent() == nullptr || event->getEvent()->getId() != 1) continue;
            list.daysLeft = event->getValue2() - event->getValue1();
            list.days = event->getValue2();
            list.text = event->getRemainingDaysText();
        }
        query->release();
        return list;
    };
    // Only the card meant for every build; the note is the client's own entry.
    Listed list = listed();
    EXPECT_EQ(list.cards, (std::vector<std::pair<int32_t, bool>>{{1, false}}));
    EXPECT_EQ(list.days, 0);
    EXPECT_EQ(list.text, "");

    const int32_t gold = player->getGold();
    EXPECT_EQ(claimEvent(1), 20013);
    EXPECT_EQ(claimEvent(5), 20013);
    EXPECT_EQ(claimEvent(999), 20009);
    serverNow += kQuestDay;
    EXPECT_EQ(claimEvent(1), 20013);
    EXPECT_EQ(player->getGold(), gold);
    ServerPlayer& stored = service().player(static_cast<size_t>(service().findPlayerId(player->getPlayerId())));
    EXPECT_TRUE(stored.quests.cards.empty());
    EXPECT_EQ(stored.gold, gold);

    // Bought: it pays today, then tomorrow again.
    stored.quests.cards[1] = {};
    EXPECT_EQ(listed().cards, (std::vector<std::pair<int32_t, bool>>{{1, true}}));
    EXPECT_EQ(claimEvent(1), 0);
    EXPECT_EQ(player->getGold(), gold + 300);
    EXPECT_EQ(player->getEventValue(), 0);
    EXPECT_EQ(claimEvent(1), 20013);
    list = listed();
    EXPECT_EQ(list.cards, (std::vector<std::pair<int32_t, bool>>{{1, false}}));
    EXPECT_EQ(list.daysLeft, 29);
    EXPECT_EQ(list.days, 30);
    EXPECT_EQ(player->getGold(), gold + 300);

    serverNow += kQuestDay;
    EXPECT_EQ(claimEvent(1), 0);
    EXPECT_EQ(player->getGold(), gold + 600);
}

// A file of before holds the cards that claims paid out though nobody bought them: they are
// forgotten when it is read, and pay no more.
TEST_F(QuestFamilyTest, AFileOfBeforeForgetsTheGoldCardsItsClaimsPaidOut)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("claimed"));
    ASSERT_NE(player, nullptr);
    const int64_t id = player->getPlayerId();
    stop();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        const std::string older = "INSERT INTO event_cards (player, event, days, last_day) VALUES (" +
                                  std::to_string(id) + ", 1, 1, 0); PRAGMA user_version = 5";
        EXPECT_EQ(sqlite3_exec(db, older.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    start();
    player = logIn(channelLogin("claimed"));
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->getEventFlag());
    EXPECT_EQ(claimEvent(1), 20013);
    EXPECT_TRUE(service().player(static_cast<size_t>(service().findPlayerId(id))).quests.cards.empty());
}

TEST_F(QuestFamilyTest, ThePortraitIsFreeOnceThenCostsGoldAndIsKept)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("p"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getPortraitId(), 0);
    struct Case
    {
        const char* name;
        int32_t portrait;
        int32_t error;
        int32_t gold;  // after it, of the starting 100
    };
    const Case cases[] = {
        {"an id past the highest", 13, 20004, 100},
        {"a negative id", -1, 20004, 100},
        {"the first change", 4, 0, 100},
        {"the second", 6, 0, 0},
        {"without the gold", 7, 20013, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(changePortrait(c.portrait), c.error);
        EXPECT_EQ(player->getGold(), c.gold);
    }
    EXPECT_EQ(player->getPortraitId(), 6);
    stop();
    start();
    Player* again = logIn(channelLogin("p"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPortraitId(), 6);
}

TEST(QuestRewardsTest, EveryKindOfRewardIsPaidAndToldByItsRecordAndNotice)
{
    ServerPlayer player;
    player.gold = 10;
    player.items.add(1100, 2);
    player.gear.crafts = {{7, 4}};
    const GearRules gear = GearRules::parse(sampleBytes("gears.xml"), {}, {}, {}, {});
    ASSERT_EQ(gear.gemMax(), 3);
    WireFields out;
    QuestCatalogue::Reward piece{4, 3, 1};
    piece.quality = 2;
    piece.rune = 1;
    QuestRewards::pay(out, player, {{1, 800000, 5}, {1, 800003, 50}, {2, 1100, 3}, {3, 7, 2}, piece, {9, 1, 1}}, gear);
    EXPECT_EQ(player.gold, 15);
    EXPECT_EQ(player.ore, 2000 + 50);
    EXPECT_EQ(player.items.count(1100), 5);
    EXPECT_EQ(player.gear.crafts[7], 6);
    ASSERT_EQ(player.gear.pieces.size(), 1u);
    EXPECT_EQ(player.gear.pieces[0].gear, 3);
    EXPECT_EQ(player.gear.pieces[0].quality, 2);
    EXPECT_EQ(player.gear.pieces[0].rune, 1);
    EXPECT_EQ(player.gear.pieces[0].gems, std::vector<int32_t>(3, 0));
    const Wire expected = Wire()
                              .i32(5)
                              .i32(1).i32(800000).i64(5)
                              .i32(1).i32(800003).i64(50)
                              .i32(2).i32(1100).i32(3)
                              .i32(3).i32(7).i32(2)
                              .i32(4).i32(3).i32(2).i32(1)
                              .i32(5)
                              .i32(0).i64(5).i32(800000).i32(15)
                              .i32(0).i64(50).i32(800003).i64(2050)
                              .i32(1).i32(3).i32(1100).i32(5)
                              .i32(2).i32(2).i32(7).i32(7).i32(6)
                              .i32(4).i32(player.gear.pieces[0].id).i32(0).i32(0).i32(0).i32(3).i32(2).i32(1).i32(0);
    EXPECT_EQ(out.bytes(), expected.bytes());
}

// A quest's piece of gear reaches the player's gear, as the client reads its notice and after a
// restart.
TEST_F(QuestFamilyTest, AQuestsGearRewardIsThePlayersFromThenOn)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("g"));
    ASSERT_NE(player, nullptr);
    const unsigned gears = player->getGears()->count();
    // The campaign group's third quest asks for level 102 cleared and pays a piece of gear.
    ServerPlayer& held = service().player(static_cast<size_t>(service().findPlayerId(player->getPlayerId())));
    held.campaign.levels[101].stars = 3;
    held.campaign.levels[102].stars = 1;
    beginQuest(player->getPlayerId(), 0, 2);
    size_t rewards = 0;
    EXPECT_EQ(claimQuest(0, nullptr, &rewards), 0);
    EXPECT_EQ(rewards, 2u);
    ASSERT_EQ(player->getGears()->count(), gears + 1);
    auto* piece = static_cast<GearData*>(player->getGears()->lastObject());
    ASSERT_NE(piece->getGear(), nullptr);
    EXPECT_EQ(piece->getGear()->getId(), 3);

    stop();
    start();
    player = logIn(channelLogin("g"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getGears()->count(), gears + 1);
}

}  // namespace
