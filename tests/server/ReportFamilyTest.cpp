#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MapServerTest.h"
#include "core/CCString.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "model/army/TroopMarchUnit.h"
#include "model/mail/CombatArmyResult.h"
#include "model/mail/CombatResult.h"
#include "model/mail/Mail.h"
#include "model/mail/MailCombatResult.h"
#include "model/mail/MailReconResult.h"
#include "model/mail/ReconResult.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemResource.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "model/rewards/Reward.h"
#include "model/rewards/RewardResource.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/mail/ProtocolQueryMailDetail.h"
#include "protocol/mail/ProtocolQueryMailList.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/map/ProtocolMapPlayerQuery.h"
#include "protocol/map/ProtocolMapScout.h"

namespace {

class ReportFamilyTest : public MapServerTest
{
protected:
    // The city of the server's own neighbour Bertolf nearest the player's, or null.
    WorldMapItemCity* bertolfsCity(WorldMap* map, Player& player)
    {
        return nearest<WorldMapItemCity>(map, 0, player.getCityY(), player.getCityX(), [](WorldMapItemCity* c) {
            return c->getOwner() != nullptr && c->getOwner()->getName() != nullptr &&
                   std::string(c->getOwner()->getName()->getCString()) == "Bertolf";
        });
    }

    // The reports box's first page, each report opened, as the client reads them.
    std::vector<Mail*> openedReports(ServerSocketClient* via = nullptr)
    {
        auto* query = new ProtocolQueryMailList(1, 1, -1);
        EXPECT_TRUE(exchange(query, Wire().i32(40201).i32(1).i64(-1), via));
        std::vector<Mail*> mails;
        for (unsigned int i = 0; query->getMails() != nullptr && i < query->getMails()->count(); ++i) {
            auto* mail = static_cast<Mail*>(query->getMails()->objectAtIndex(i));
            mail->retain();
            mails.push_back(held(mail));
        }
        query->release();
        for (Mail* mail : mails) {
            auto* detail = new ProtocolQueryMailDetail(1, mail);
            EXPECT_TRUE(exchange(detail, Wire().i32(40202).i32(1).i64(mail->getMailId()), via));
            EXPECT_EQ(detail->getResult(), 0);
            detail->release();
        }
        return mails;
    }

    template <class T>
    static T* ofType(const std::vector<Mail*>& mails, int32_t type)
    {
        for (Mail* mail : mails) {
            if (mail->getMailType() == type) return dynamic_cast<T*>(mail);
        }
        return nullptr;
    }

    // A march request answered with the common march reply; true when the march set out.
    bool sendOut(const Wire& request)
    {
        return marchOf(request) != nullptr;
    }
    // The march a request set out, as its reply tells it; null when it did not go.
    PendingOrderTroopMarch* marchOf(const Wire& request, ServerSocketClient* via = nullptr)
    {
        auto* reply = held(new ProtocolMapCamp(nullptr, nullptr));
        if (!exchange(reply, request, via) || reply->getResult() != 0) return nullptr;
        return dynamic_cast<PendingOrderTroopMarch*>(reply->getMarch());
    }

    // Two new players: a raider on the client's connection, then a lord on `second`, the current
    // player from then on. The lord, and the raider's id; null when either did not register.
    Player* raiderAndLord(ServerSocketClient& second, int64_t& raiderId)
    {
        Player* raider = logIn(channelRegister("raider"));
        if (raider == nullptr) return nullptr;
        raiderId = raider->getPlayerId();
        // The raids here send thousands, and some several at once.
        allowLargerMarches(raiderId, 10);
        allowMoreMarches(raiderId, 4);
        return logIn(channelRegister("lord"), &second);
    }

    ServerPlayer& stored(int64_t id)
    {
        return service().player(static_cast<size_t>(service().findPlayerId(id)));
    }

    // The marches the pushes of an order change tell, as the client reads them.
    std::vector<PendingOrderTroopMarch*> changedMarches(const std::vector<WireBytes>& pushes)
    {
        std::vector<PendingOrderTroopMarch*> marches;
        for (const WireBytes& push : pushes) {
            MIProtocol* told = decodeServerPush(push);
            if (told == nullptr) continue;
            held(told);
            if (auto* change = dynamic_cast<ProtocolNotifyOrderChange*>(told)) {
                if (auto* march = dynamic_cast<PendingOrderTroopMarch*>(change->getOrder())) marches.push_back(march);
            }
        }
        return marches;
    }
};

TEST_F(ReportFamilyTest, AScoutAndAnAttackMailWhatTheyFoundAndWhatTheAttackLost)
{
    ASSERT_FALSE(data.failed);
    start(true);
    Player* player = logIn(channelRegister("reports"));
    ASSERT_NE(player, nullptr);
    allowMoreMarches(player->getPlayerId(), 1);
    const std::string own = player->getName()->getCString();
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    // A neighbour of the server's own, with sixty mages and forty warriors at home.
    WorldMapItemCity* city = bertolfsCity(map, *player);
    ASSERT_NE(city, nullptr);
    const int32_t row = city->getRow();
    const int32_t column = city->getColumn();
    const int64_t target = city->getOwner()->getPlayerId();

    // Nothing is reported before anyone went out.
    EXPECT_TRUE(openedReports().empty());

    auto* scout = new ProtocolMapScout(nullptr, 0);
    EXPECT_TRUE(exchange(scout, Wire().i32(40608).i32(row).i32(column).i64(target)));
    EXPECT_EQ(scout->getResult(), 0);
    scout->release();
    ASSERT_TRUE(sendOut(Wire().i32(40607).i32(row).i32(column).i64(target).i32(0).i32(1).i32(4).i32(20)));
    int badges = 0;
    for (const WireBytes& push : runClock(3600000)) {
        if (MIProtocol* told = decodeServerPush(push)) {
            if (told->getCode() == 51001) ++badges;
            told->release();
        }
    }
    EXPECT_EQ(badges, 2) << "a badge push per report";

    const std::vector<Mail*> reports = openedReports();
    ASSERT_EQ(reports.size(), 2u);
    auto* scouted = ofType<MailReconResult>(reports, 13);
    ASSERT_NE(scouted, nullptr);
    ReconResult* recon = scouted->getReconResult();
    ASSERT_NE(recon, nullptr);
    EXPECT_EQ(recon->getRow(), row);
    EXPECT_EQ(recon->getColumn(), column);
    ASSERT_NE(recon->getTarget(), nullptr);
    EXPECT_STREQ(recon->getTarget()->getName()->getCString(), "Bertolf");
    EXPECT_EQ(recon->getTarget()->getPlayerId(), target);
    ASSERT_EQ(recon->getResources()->count(), 3u);  // food, silver and ore
    EXPECT_EQ(static_cast<Reward*>(recon->getResources()->objectAtIndex(0))->getType(), 1);
    EXPECT_EQ(TroopMarchUnit::sumCounts(recon->getTargetTroops()), 100);
    EXPECT_EQ(recon->getTargetTroops()->count(), 2u);
    EXPECT_EQ(TroopMarchUnit::sumCounts(recon->getReinforcements()), 0);

    auto* battle = ofType<MailCombatResult>(reports, 12);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getContentString().substr(0, 2), "1,");  // the reader attacked
    CombatResult* fight = battle->getCombatResult();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->getRow(), row);
    EXPECT_EQ(fight->getColumn(), column);
    ASSERT_NE(fight->getFirstSide(), nullptr);
    ASSERT_NE(fight->getSecondSide(), nullptr);
    EXPECT_STREQ(fight->getFirstSide()->getPlayer()->getName()->getCString(), own.c_str());
    EXPECT_STREQ(fight->getSecondSide()->getPlayer()->getName()->getCString(), "Bertolf");
    EXPECT_EQ(fight->getFirstSide()->getTotalTroops(), 20);
    EXPECT_EQ(fight->getSecondSide()->getTotalTroops(), 100);

    // The losses told are those the city misses once the army is home; the hundred at home
    // outlast the twenty and lose by the same rules.
    player = logIn(channelLogin("reports"));
    ASSERT_NE(player, nullptr);
    const int32_t back = player->getTroopData(4)->getCount();
    EXPECT_EQ(fight->getFirstSide()->getDead() + fight->getFirstSide()->getWounded(), 20 - back);
    EXPECT_EQ(battle->getResultFlag(), 0);
    int32_t atHome = 0;
    int32_t inHospital = 0;
    for (const ServerPlayer::Troop& troop : stored(target).troops) {
        atHome += troop.count;
        inHospital += troop.wounded;
    }
    EXPECT_EQ(atHome, 100 - fight->getSecondSide()->getDead() - fight->getSecondSide()->getWounded());
    EXPECT_EQ(inHospital, fight->getSecondSide()->getWounded());
    // He has his own report, told from his side.
    const ServerMailBox::Mail* defended = nullptr;
    for (const ServerMailBox::Mail& mail : stored(target).mailBox.mails) {
        if (mail.type == 12) defended = &mail;
    }
    ASSERT_NE(defended, nullptr);
    EXPECT_EQ(defended->content, "0,0");
    EXPECT_EQ(defended->result, 1);
}

// A lord who has asked nothing of the server for days has his stores counted to now before a
// scout reports them or a raider takes from them: his troops have eaten his food meanwhile, and a
// raider finds none to take.
TEST_F(ReportFamilyTest, AnotherLordsStoresAreCountedToNowBeforeTheyAreScoutedOrPlundered)
{
    ASSERT_FALSE(data.failed);
    start(true);
    Player* player = logIn(channelRegister("raider"));
    ASSERT_NE(player, nullptr);
    stored(player->getPlayerId()).troops = {{1, 5000, 0}};
    allowMoreMarches(player->getPlayerId(), 1);
    allowLargerMarches(player->getPlayerId(), 20);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItemCity* city = bertolfsCity(map, *player);
    ASSERT_NE(city, nullptr);
    const int32_t row = city->getRow();
    const int32_t column = city->getColumn();
    const int64_t target = city->getOwner()->getPlayerId();
    // Counted last a hundred hours ago, with a full granary and nothing else: his hundred troops
    // have eaten it since.
    ServerPlayer& lord = stored(target);
    lord.food = 8000;
    lord.silver = 0;
    lord.ore = 0;
    lord.farmers = 0;
    lord.resourceStamps.fill(serverNow.load() - 100 * 3600000LL);
    lord.resourceCarries = {};

    auto* scout = new ProtocolMapScout(nullptr, 0);
    EXPECT_TRUE(exchange(scout, Wire().i32(40608).i32(row).i32(column).i64(target)));
    EXPECT_EQ(scout->getResult(), 0);
    scout->release();
    ASSERT_TRUE(sendOut(Wire().i32(40607).i32(row).i32(column).i64(target).i32(0).i32(1).i32(1).i32(5000)));
    int64_t load = -1;
    for (PendingOrderTroopMarch* march : changedMarches(runClock(3600000))) {
        if (march->getMarchKind() == 2 && march->getStage() == 2) load = march->getLoad();
    }
    EXPECT_EQ(load, 0) << "the attack arrived and took nothing";
    EXPECT_EQ(stored(target).food, 0);

    const std::vector<Mail*> reports = openedReports();
    auto* scouted = ofType<MailReconResult>(reports, 13);
    ASSERT_NE(scouted, nullptr);
    ASSERT_NE(scouted->getReconResult(), nullptr);
    CCArray* resources = scouted->getReconResult()->getResources();
    ASSERT_EQ(resources->count(), 3u);
    EXPECT_EQ(static_cast<Reward*>(resources->objectAtIndex(0))->getAmount(), 0) << "food";
    auto* battle = ofType<MailCombatResult>(reports, 12);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getResultFlag(), 1) << "the raider won";
}

// Of two armies at one site only the first gathers: the later one turns back empty with the
// occupied-site report, which names the holder when he is an ally.
TEST_F(ReportFamilyTest, AHarvestThatFindsItsSiteTakenComesHomeEmptyWithTheOccupiedReport)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("first"));
    ASSERT_NE(player, nullptr);
    const int64_t firstId = player->getPlayerId();
    const std::string firstName = player->getName()->getCString();
    stored(firstId).troops = {{1, 5000, 0}};
    allowMoreMarches(firstId, 1);
    allowLargerMarches(firstId, 20);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    auto* site = nearest<WorldMapItemResource>(map, 1, player->getCityY(), player->getCityX());
    ASSERT_NE(site, nullptr);
    const int32_t row = site->getRow();
    const int32_t column = site->getColumn();
    const Wire harvest = Wire().i32(40605).i32(row).i32(column);

    PendingOrderTroopMarch* gathering = marchOf(Wire(harvest).i32(1).i32(1).i32(4000));
    ASSERT_NE(gathering, nullptr);
    std::vector<PendingOrderTroopMarch*> told = changedMarches(runClock(gathering->getMoveDuration()));
    ASSERT_EQ(told.size(), 1u);
    const int64_t stay = told[0]->getStayDuration();
    ASSERT_GT(told[0]->getLoad(), 0);

    ServerSocketClient second(port());
    Player* ally = logIn(channelRegister("second"), &second);
    ASSERT_NE(ally, nullptr);
    const int64_t allyId = ally->getPlayerId();
    stored(allyId).troops = {{1, 100, 0}};
    ASSERT_TRUE(joinOpenAlliance(*client));
    ASSERT_TRUE(joinOpenAlliance(second));

    struct Case
    {
        std::string name;
        ServerSocketClient* via;
        int64_t owner;
        int32_t type;
        std::string content;
    };
    const std::string place = std::to_string(row) + "," + std::to_string(column);
    const std::vector<Case> cases = {
        {"his own second army", client.get(), firstId, 16, place},
        {"an ally's", &second, allyId, 8, firstName + "," + place},
    };
    int64_t waited = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t stock = stored(c.owner).food + stored(c.owner).silver + stored(c.owner).ore;
        PendingOrderTroopMarch* late = marchOf(Wire(harvest).i32(1).i32(1).i32(50), c.via);
        ASSERT_NE(late, nullptr);
        const int64_t move = late->getMoveDuration();
        waited += 2 * move;
        ASSERT_LT(waited, stay) << "the first army is still gathering";
        serverNow += move;
        ASSERT_TRUE(c.via->exchange(Wire().i32(40603).bytes()).has_value());
        ASSERT_TRUE(c.via->exchange(Wire().i32(0).bytes()).has_value());
        const std::vector<PendingOrderTroopMarch*> back = changedMarches(std::exchange(c.via->pushes(), {}));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0]->getStage(), 2);
        EXPECT_EQ(back[0]->getLoad(), 0);
        EXPECT_EQ(back[0]->getStayDuration(), 0);
        serverNow += move;
        ASSERT_TRUE(c.via->exchange(Wire().i32(40603).bytes()).has_value());
        ASSERT_TRUE(c.via->exchange(Wire().i32(0).bytes()).has_value());
        c.via->pushes().clear();
        // Nothing is brought home: the stores only went on with what the city makes and eats, which
        // here eats more than it makes.
        EXPECT_LE(stored(c.owner).food + stored(c.owner).silver + stored(c.owner).ore, stock);

        const std::vector<Mail*> reports = openedReports(c.via);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0]->getMailType(), c.type);
        EXPECT_EQ(reports[0]->getContentString(), c.content);
    }
}

// A won attack on a city brings home what the lord held most of, as the march's load; both
// reports tell the losses of both sides and the plunder.
TEST_F(ReportFamilyTest, AWonAttackCarriesPlunderHomeAndTheLordLosesTroopsAndTellsOfIt)
{
    ASSERT_FALSE(data.failed);
    start();
    ServerSocketClient second(port());
    int64_t raiderId = -1;
    Player* lord = raiderAndLord(second, raiderId);
    ASSERT_NE(lord, nullptr);
    const int64_t lordId = lord->getPlayerId();
    stored(raiderId).troops = {{1, 3000, 0}};
    const int32_t row = lord->getCityY();
    const int32_t column = lord->getCityX();
    stored(lordId).troops = {{4, 1000, 0}};
    const int64_t food = stored(lordId).food;
    const int64_t silver = stored(lordId).silver;
    const int64_t ore = stored(lordId).ore;

    PendingOrderTroopMarch* attack =
        marchOf(Wire().i32(40607).i32(row).i32(column).i64(lordId).i32(0).i32(1).i32(1).i32(3000));
    ASSERT_NE(attack, nullptr);
    const int64_t move = attack->getMoveDuration();
    std::vector<PendingOrderTroopMarch*> told = changedMarches(runClock(move));
    ASSERT_EQ(told.size(), 1u);
    const int64_t load = told[0]->getLoad();
    EXPECT_GT(load, 0);
    // Silver: nothing protects it, and the lord holds as much of it as of food, less what his
    // thousand archers ate while the raiders marched.
    const ServerPlayer& robbed = stored(lordId);
    EXPECT_EQ(robbed.food, food - 1000 * move / 3600000);
    EXPECT_EQ(robbed.ore, ore);
    EXPECT_EQ(robbed.silver, silver - load);
    const int32_t lordLost = 1000 - robbed.troops[0].count;
    EXPECT_GT(lordLost, 0);

    runClock(move);
    EXPECT_EQ(stored(raiderId).silver, 5000 + load);

    const std::vector<Mail*> reports = openedReports();
    auto* battle = ofType<MailCombatResult>(reports, 12);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getResultFlag(), 1);
    CombatResult* fight = battle->getCombatResult();
    ASSERT_NE(fight, nullptr);
    int64_t plundered = 0;
    for (unsigned int i = 0; i < fight->getFirstSideRewards()->count(); ++i) {
        auto* reward = dynamic_cast<RewardResource*>(fight->getFirstSideRewards()->objectAtIndex(i));
        if (reward != nullptr && reward->getPropertyId() == 800002) plundered += reward->getAmount();
    }
    EXPECT_EQ(plundered, load);
    EXPECT_EQ(fight->getSecondSide()->getTotalTroops(), 1000);
    EXPECT_EQ(fight->getSecondSide()->getDead() + fight->getSecondSide()->getWounded(), lordLost);

    const std::vector<Mail*> lordsReports = openedReports(&second);
    auto* defended = ofType<MailCombatResult>(lordsReports, 12);
    ASSERT_NE(defended, nullptr);
    EXPECT_EQ(defended->getContentString(), "0,0");
    EXPECT_EQ(defended->getResultFlag(), 0);
    ASSERT_NE(defended->getCombatResult(), nullptr);
    EXPECT_EQ(defended->getCombatResult()->getSecondSide()->getDead() +
                  defended->getCombatResult()->getSecondSide()->getWounded(),
              lordLost);
}

// A city of the server's own lords ("Warden N") holds what a player's city of its level holds:
// troops, and stores nothing protects. A scout sees them; an attack fights them, and a won one
// carries home the store the city holds most of. What it lost is still missing when it is
// attacked again soon after. A warden's camp holds the army a camp of its level would.
TEST_F(ReportFamilyTest, AWardensCityAndCampFightBackWithWhatTheirLevelHolds)
{
    ASSERT_FALSE(data.failed);
    serverDraw = 0;  // every scout sees
    start();
    Player* raider = logIn(channelRegister("warden"));
    ASSERT_NE(raider, nullptr);
    const int64_t raiderId = raider->getPlayerId();
    allowLargerMarches(raiderId, 20);
    allowMoreMarches(raiderId, 3);
    stored(raiderId).troops = {{1, 8000, 0}};
    stored(raiderId).ore = 1000000;
    WorldMap* map = window(raider->getCityY(), raider->getCityX());
    ASSERT_NE(map, nullptr);
    const auto warden = [](Player* owner) {
        return owner != nullptr && owner->getName() != nullptr &&
               std::string(owner->getName()->getCString()).rfind("Warden ", 0) == 0;
    };
    auto* city = nearest<WorldMapItemCity>(map, 0, raider->getCityY(), raider->getCityX(),
                                           [&](WorldMapItemCity* c) { return warden(c->getOwner()); });
    auto* camp = nearest<WorldMapItemCamp>(map, 3, raider->getCityY(), raider->getCityX(),
                                           [&](WorldMapItemCamp* c) { return warden(c->getOwner()); });
    ASSERT_TRUE(city != nullptr && camp != nullptr);
    const int32_t level = city->getLevel();
    const int32_t campLevel = camp->getLevel();
    const int64_t lord = city->getOwner()->getPlayerId();
    const Wire attackCity = Wire().i32(40607).i32(city->getRow()).i32(city->getColumn()).i64(lord).i32(0).i32(1).i32(1).i32(3000);
    // His popup counts the power of what he holds.
    Player* owner = held(Player::create());
    owner->setPlayerId(lord);
    auto* summary = new ProtocolMapPlayerQuery(city, owner);
    EXPECT_TRUE(exchange(summary, Wire().i32(40606).i64(lord)));
    EXPECT_EQ(summary->getResult(), 0);
    summary->release();
    EXPECT_GT(owner->getPower(), 0);

    auto* scout = new ProtocolMapScout(nullptr, 0);
    EXPECT_TRUE(exchange(scout, Wire().i32(40608).i32(city->getRow()).i32(city->getColumn()).i64(lord)));
    EXPECT_EQ(scout->getResult(), 0);
    scout->release();
    ASSERT_TRUE(sendOut(attackCity));
    ASSERT_TRUE(sendOut(Wire().i32(40615).i32(camp->getRow()).i32(camp->getColumn()).i64(camp->getOwner()->getPlayerId())
                            .i32(1).i32(1).i32(1000)));
    runClock(3600000);
    runClock(3600000);
    ASSERT_TRUE(stored(raiderId).map.marches.empty());

    // The battle reports of the city, oldest first, and the camp's.
    const auto battles = [&](std::vector<Mail*> reports, int32_t row) {
        std::vector<CombatResult*> found;
        std::sort(reports.begin(), reports.end(), [](Mail* a, Mail* b) { return a->getMailId() < b->getMailId(); });
        for (Mail* mail : reports) {
            auto* battle = dynamic_cast<MailCombatResult*>(mail);
            if (battle != nullptr && mail->getMailType() == 12 && battle->getCombatResult() != nullptr &&
                battle->getCombatResult()->getRow() == row)
                found.push_back(battle->getCombatResult());
        }
        return found;
    };
    // What the raiders carried home of food, silver and ore.
    const auto plunder = [](CombatResult* fight) {
        std::array<int64_t, 3> taken{};
        for (unsigned int i = 0; i < fight->getFirstSideRewards()->count(); ++i) {
            auto* reward = dynamic_cast<RewardResource*>(fight->getFirstSideRewards()->objectAtIndex(i));
            if (reward != nullptr && reward->getPropertyId() >= 800001 && reward->getPropertyId() <= 800003)
                taken[static_cast<size_t>(reward->getPropertyId() - 800001)] += reward->getAmount();
        }
        return taken;
    };
    std::vector<Mail*> reports = openedReports();
    auto* scouted = ofType<MailReconResult>(reports, 13);
    ASSERT_NE(scouted, nullptr);
    ReconResult* recon = scouted->getReconResult();
    ASSERT_NE(recon, nullptr);
    ASSERT_EQ(recon->getResources()->count(), 3u);
    EXPECT_EQ(static_cast<Reward*>(recon->getResources()->objectAtIndex(0))->getAmount(), 5000 * level);
    EXPECT_EQ(TroopMarchUnit::sumCounts(recon->getTargetTroops()), 60 * level);

    std::vector<CombatResult*> atCity = battles(reports, city->getRow());
    ASSERT_EQ(atCity.size(), 1u);
    EXPECT_EQ(atCity[0]->getSecondSide()->getTotalTroops(), 60 * level);
    const int32_t lost = atCity[0]->getSecondSide()->getDead() + atCity[0]->getSecondSide()->getWounded();
    EXPECT_GT(lost, 0);
    EXPECT_GT(atCity[0]->getFirstSide()->getDead() + atCity[0]->getFirstSide()->getWounded(), 0);
    EXPECT_EQ(plunder(atCity[0]), (std::array<int64_t, 3>{int64_t{5000} * level, 0, 0}));
    std::vector<CombatResult*> atCamp = battles(reports, camp->getRow());
    ASSERT_EQ(atCamp.size(), 1u);
    EXPECT_EQ(atCamp[0]->getSecondSide()->getTotalTroops(), 30 * campLevel);
    EXPECT_GT(atCamp[0]->getSecondSide()->getDead() + atCamp[0]->getSecondSide()->getWounded(), 0);
    EXPECT_EQ(plunder(atCamp[0]), (std::array<int64_t, 3>{}));

    // Again two hours on: the troops it lost are not all back, and its food is not, so the
    // raiders carry off its silver.
    ASSERT_TRUE(sendOut(attackCity));
    runClock(3600000);
    runClock(3600000);
    atCity = battles(openedReports(), city->getRow());
    ASSERT_EQ(atCity.size(), 2u);
    EXPECT_LT(atCity[1]->getSecondSide()->getTotalTroops(), 60 * level);
    EXPECT_GT(atCity[1]->getSecondSide()->getTotalTroops(), 60 * level - lost);
    EXPECT_EQ(plunder(atCity[1]), (std::array<int64_t, 3>{0, int64_t{5000} * level, 0}));
}

// A scout report shows the three stores of any place it scouts, a camp's empty, so that the
// troops stand where a city's do: a player's camp and a warden's, each with the army it holds.
TEST_F(ReportFamilyTest, AScoutedCampShowsTheThreeStoresEmptyAndItsArmy)
{
    ASSERT_FALSE(data.failed);
    serverDraw = 0;  // every scout sees
    start();
    ServerSocketClient second(port());
    Player* camper = logIn(channelRegister("camper"), &second);
    ASSERT_NE(camper, nullptr);
    const int64_t camperId = camper->getPlayerId();
    ASSERT_TRUE(second.exchange(Wire().i32(40512).i32(1).i32(7).bytes()).has_value());
    Player* player = logIn(channelRegister("camp scout"));
    ASSERT_NE(player, nullptr);
    const int64_t self = player->getPlayerId();
    stored(self).ore = 1000000;
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItem* land = nearest(map, -1, stored(camperId).cityRow + 2, stored(camperId).cityColumn + 2);
    auto* lords = nearest<WorldMapItemCamp>(map, 3, player->getCityY(), player->getCityX(), [](WorldMapItemCamp* c) {
        return c->getOwner() != nullptr && c->getOwner()->getName() != nullptr &&
               std::string(c->getOwner()->getName()->getCString()).rfind("Warden ", 0) == 0;
    });
    ASSERT_TRUE(land != nullptr && lords != nullptr);
    const std::optional<WireBytes> camped = second.exchange(
        Wire().i32(40609).i32(land->getRow()).i32(land->getColumn()).i32(1).i32(1).i32(7).bytes());
    ASSERT_TRUE(camped.has_value() && camped->size() >= 8);
    ASSERT_EQ(readBigEndian32(camped->data() + 4), 0);
    runClock(3600000);

    const struct
    {
        const char* name;
        int32_t row;
        int32_t column;
        int64_t owner;
        int32_t troops;
    } cases[] = {
        {"a player's camp", land->getRow(), land->getColumn(), camperId, 7},
        {"a warden's camp", lords->getRow(), lords->getColumn(), lords->getOwner()->getPlayerId(),
         30 * lords->getLevel()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* scout = new ProtocolMapScout(nullptr, 0);
        EXPECT_TRUE(exchange(scout, Wire().i32(40608).i32(c.row).i32(c.column).i64(c.owner)));
        EXPECT_EQ(scout->getResult(), 0);
        scout->release();
        runClock(3600000);
        ReconResult* recon = nullptr;
        for (Mail* mail : openedReports()) {
            auto* scouted = dynamic_cast<MailReconResult*>(mail);
            if (scouted != nullptr && scouted->getReconResult() != nullptr &&
                scouted->getReconResult()->getRow() == c.row && scouted->getReconResult()->getColumn() == c.column)
                recon = scouted->getReconResult();
        }
        ASSERT_NE(recon, nullptr);
        ASSERT_EQ(recon->getResources()->count(), 3u);
        for (int32_t i = 0; i < 3; ++i) {
            auto* store = dynamic_cast<RewardResource*>(recon->getResources()->objectAtIndex(static_cast<unsigned int>(i)));
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->getPropertyId(), 800001 + i);
            EXPECT_EQ(store->getAmount(), 0);
        }
        EXPECT_EQ(TroopMarchUnit::sumCounts(recon->getTargetTroops()), c.troops);
    }
}

// A won attack on the vacant wonder gives it to the attacker's alliance with him as its king,
// and a restart keeps it so.
TEST_F(ReportFamilyTest, AWonAttackOnTheWonderMakesTheAttackerItsKing)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("king"));
    ASSERT_NE(player, nullptr);
    const int64_t kingId = player->getPlayerId();
    trainSwordsmen(10);
    ASSERT_TRUE(joinOpenAlliance(*client));
    ASSERT_FALSE(service().wonder().held());
    PendingOrderTroopMarch* attack = marchOf(Wire().i32(40614).i32(0).add(Wire().i32(1).i32(1).i32(10)));
    ASSERT_NE(attack, nullptr);
    runClock(attack->getMoveDuration());
    EXPECT_EQ(service().wonder().allianceId(), 1);
    EXPECT_EQ(service().wonder().kingId(), kingId);

    stop();
    start();
    EXPECT_EQ(service().wonder().allianceId(), 1);
    EXPECT_EQ(service().wonder().kingId(), kingId);
    EXPECT_GT(service().wonder().controlEnd(), serverNow.load());
}

// Armies that reach one site and fall due in one pass (a late pass, a restart) are handled in
// the order they got there, whoever is handled first: the first harvests, the later one turns
// back empty with the occupied report.
TEST_F(ReportFamilyTest, OfArmiesDueAtASiteInOnePassTheFirstThereHarvests)
{
    ASSERT_FALSE(data.failed);
    start();
    // Handled before the second player, whose city was made after his.
    Player* player = logIn(channelRegister("handled-first"));
    ASSERT_NE(player, nullptr);
    const int64_t firstId = player->getPlayerId();
    stored(firstId).troops = {{1, 5000, 0}, {4, 5000, 0}};
    allowMoreMarches(firstId, 3);
    allowLargerMarches(firstId, 20);
    ServerSocketClient second(port());
    Player* other = logIn(channelRegister("handled-later"), &second);
    ASSERT_NE(other, nullptr);
    const int64_t secondId = other->getPlayerId();
    stored(secondId).troops = {{1, 5000, 0}};
    allowLargerMarches(secondId, 20);
    player = logIn(channelLogin("handled-first"));
    ASSERT_NE(player, nullptr);
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);

    struct Case
    {
        std::string name;
        ServerSocketClient* lateVia;
        int32_t lateTroop;
        ServerSocketClient* earlyVia;
        int64_t earlyOwner;
    };
    // Archers walk slower than swordsmen: sent together, they arrive later.
    const std::vector<Case> cases = {
        {"one player's two armies, the later one sent first", client.get(), 4, client.get(), firstId},
        {"two players, the one handled first there later", client.get(), 1, &second, secondId},
    };
    std::vector<WorldMapItemResource*> used;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* site = nearest<WorldMapItemResource>(map, 1, player->getCityY(), player->getCityX(),
                                                   [&](WorldMapItemResource* s) {
                                                       return std::find(used.begin(), used.end(), s) == used.end();
                                                   });
        ASSERT_NE(site, nullptr);
        used.push_back(site);
        const Wire harvest = Wire().i32(40605).i32(site->getRow()).i32(site->getColumn());
        PendingOrderTroopMarch* late = nullptr;
        PendingOrderTroopMarch* early = nullptr;
        if (c.earlyVia == c.lateVia) {
            late = marchOf(Wire(harvest).add(Wire().i32(1).i32(c.lateTroop).i32(4000)), c.lateVia);
            early = marchOf(Wire(harvest).add(Wire().i32(1).i32(1).i32(4000)), c.earlyVia);
        } else {
            // The other player's army first; the handled-first one so much later that it gets
            // there a second after it.
            early = marchOf(Wire(harvest).add(Wire().i32(1).i32(1).i32(4000)), c.earlyVia);
            ASSERT_NE(early, nullptr);
            const int64_t earlyMove = early->getMoveDuration();
            const int64_t lateMove = TroopCache::sharedTroopCache()->getMarchTime(
                player->getCityY(), player->getCityX(), site->getRow(), site->getColumn(),
                TroopCache::sharedTroopCache()->getTroop(c.lateTroop)->getSpeed(), 0);
            serverNow += std::max<int64_t>(0, earlyMove - lateMove + 1000);
            late = marchOf(Wire(harvest).add(Wire().i32(1).i32(c.lateTroop).i32(4000)), c.lateVia);
        }
        ASSERT_TRUE(late != nullptr && early != nullptr);
        const int32_t lateOrder = late->getOrderId();
        const int32_t earlyOrder = early->getOrderId();
        const auto march = [&](int64_t owner, int32_t order) -> const ServerMapPlayer::March* {
            for (const ServerMapPlayer::March& m : stored(owner).map.marches) {
                if (m.id == order) return &m;
            }
            return nullptr;
        };
        ASSERT_TRUE(march(firstId, lateOrder) && march(c.earlyOwner, earlyOrder));
        const int64_t lateArrival = march(firstId, lateOrder)->arrival();
        ASSERT_LT(march(c.earlyOwner, earlyOrder)->arrival(), lateArrival);
        const size_t mailsBefore = stored(firstId).mailBox.mails.size();

        runClock(lateArrival - serverNow);
        ASSERT_TRUE(march(firstId, lateOrder) && march(c.earlyOwner, earlyOrder));
        EXPECT_EQ(march(c.earlyOwner, earlyOrder)->stage, 2);
        EXPECT_GT(march(c.earlyOwner, earlyOrder)->load, 0);
        EXPECT_GT(march(c.earlyOwner, earlyOrder)->stayEnd(), lateArrival);
        EXPECT_EQ(march(firstId, lateOrder)->stage, 2);
        EXPECT_EQ(march(firstId, lateOrder)->load, 0);
        EXPECT_EQ(march(firstId, lateOrder)->stay, 0);
        const std::vector<ServerMailBox::Mail>& mails = stored(firstId).mailBox.mails;
        EXPECT_EQ(mails.size(), mailsBefore + 1);
        if (mails.size() == mailsBefore + 1) {
            EXPECT_EQ(mails.back().type, 16);
            EXPECT_EQ(mails.back().content, std::to_string(site->getRow()) + "," + std::to_string(site->getColumn()));
        }
        // Everyone home before the next case.
        runClock(24LL * 3600000);
        ASSERT_TRUE(stored(firstId).map.marches.empty() && stored(secondId).map.marches.empty());
    }
}

// A fight's losses grow with the other side's head count against one's own, up to a fifth: the
// same attack, with the same draw, against a lord with a tenth, half and twenty times as many.
TEST_F(ReportFamilyTest, ASidesLossesGrowWithTheOtherSidesStrengthUpToAFifth)
{
    ASSERT_FALSE(data.failed);
    start();
    ServerSocketClient second(port());
    int64_t raiderId = -1;
    Player* lord = raiderAndLord(second, raiderId);
    ASSERT_NE(lord, nullptr);
    const int64_t lordId = lord->getPlayerId();
    const Wire attack = Wire().i32(40607).i32(lord->getCityY()).i32(lord->getCityX()).i64(lordId).i32(0);
    constexpr int32_t kSent = 200;

    struct Case
    {
        std::string name;
        int32_t defenders;
    };
    const std::vector<Case> cases = {
        {"a tenth", kSent / 10}, {"half as many", kSent / 2}, {"twenty times as many", 20 * kSent}};
    const int32_t order = stored(raiderId).lastOrderId;
    std::vector<int32_t> raiderLost;
    std::vector<double> lordsShare;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same march of the same raider against the same lord: the same draw.
        stored(raiderId).lastOrderId = order;
        stored(raiderId).troops = {{1, kSent, 0}};
        stored(lordId).troops = {{4, c.defenders, 0}};
        PendingOrderTroopMarch* sent = marchOf(Wire(attack).add(Wire().i32(1).i32(1).i32(kSent)));
        ASSERT_NE(sent, nullptr);
        runClock(sent->getMoveDuration());
        ASSERT_EQ(stored(raiderId).map.marches.size(), 1u);
        const int32_t lost = kSent - stored(raiderId).map.marches[0].troopCount();
        const ServerPlayer::Troop& archers = stored(lordId).troops[0];
        EXPECT_LE(lost, kSent / 5);
        EXPECT_LE(c.defenders - archers.count, c.defenders / 5);
        raiderLost.push_back(lost);
        lordsShare.push_back(static_cast<double>(c.defenders - archers.count) / c.defenders);
        runClock(sent->getMoveDuration());
        ASSERT_TRUE(stored(raiderId).map.marches.empty());
    }
    EXPECT_LT(raiderLost[0], raiderLost[1]);
    EXPECT_LT(raiderLost[1], raiderLost[2]);
    EXPECT_EQ(raiderLost[2], kSent / 5);
    EXPECT_GE(lordsShare[0], lordsShare[1]);
    EXPECT_GT(lordsShare[1], lordsShare[2]);
}

// A fight pushes each side's troops as it left them: the attacker's away and wounded, the
// lord's at home and wounded, without waiting for the army to come home or a new login.
TEST_F(ReportFamilyTest, AFightPushesTheTroopsItChangedToBothSides)
{
    ASSERT_FALSE(data.failed);
    start();
    Player* player = logIn(channelRegister("raider"));
    ASSERT_NE(player, nullptr);
    const int64_t raiderId = player->getPlayerId();
    stored(raiderId).troops = {{1, 1000, 0}};
    allowLargerMarches(raiderId, 2);
    ServerSocketClient second(port());
    Player* lord = logIn(channelRegister("lord"), &second);
    ASSERT_NE(lord, nullptr);
    const int64_t lordId = lord->getPlayerId();
    const Wire attackLord = Wire().i32(40607).i32(lord->getCityY()).i32(lord->getCityX()).i64(lordId).i32(0);
    stored(lordId).troops = {{4, 1000, 0}};
    player = logIn(channelLogin("raider"));
    ASSERT_NE(player, nullptr);
    PendingOrderTroopMarch* attack = marchOf(Wire(attackLord).add(Wire().i32(1).i32(1).i32(600)));
    ASSERT_NE(attack, nullptr);
    second.pushes().clear();

    const std::vector<WireBytes> pushes = runClock(attack->getMoveDuration());
    ASSERT_TRUE(second.exchange(Wire().i32(0).bytes()).has_value());
    const std::vector<WireBytes> lordsPushes = std::exchange(second.pushes(), {});
    const ServerPlayer& raider = stored(raiderId);
    ASSERT_EQ(raider.map.marches.size(), 1u);
    const int32_t away = raider.map.marches[0].troopCount();
    ASSERT_LT(away, 600);
    const ServerPlayer& robbed = stored(lordId);
    ASSERT_LT(robbed.troops[0].count, 1000);

    // As the push's record reads: the player's troop kinds, each with its count at home, its
    // wounded and its count out marching.
    const auto troopsPush = [](const ServerPlayer& owner, int32_t out) {
        Wire w = Wire().i32(1).i32(51006).i32(static_cast<int32_t>(owner.troops.size()));
        for (const ServerPlayer::Troop& troop : owner.troops) w.i32(troop.id).i32(troop.count).i32(troop.wounded).i32(out);
        return w.bytes();
    };
    EXPECT_EQ(std::count(pushes.begin(), pushes.end(), troopsPush(raider, away)), 1);
    EXPECT_EQ(std::count(lordsPushes.begin(), lordsPushes.end(), troopsPush(robbed, 0)), 1);
    // The client takes it as it stands.
    for (const WireBytes& push : pushes) {
        if (MIProtocol* told = decodeServerPush(push)) told->release();
    }
    ASSERT_NE(player->getTroopData(1), nullptr);
    EXPECT_EQ(player->getTroopData(1)->getCount(), 400);
    EXPECT_EQ(player->getTroopData(1)->getOtherCount(), away);
    EXPECT_EQ(player->getTroopData(1)->getWoundedCount(), raider.troops[0].wounded);
}

// A capture gives the wonder's titles back: their holders are told, and march without them. Every
// player online hears the new king's name.
TEST_F(ReportFamilyTest, ACaptureTellsTheHoldersOfTheTitlesItTakesBackAndEveryoneTheNewKing)
{
    ASSERT_FALSE(data.failed);
    start();
    ServerSocketClient second(port());
    Player* fool = logIn(channelRegister("fool"), &second);
    ASSERT_NE(fool, nullptr);
    const int64_t foolId = fool->getPlayerId();
    service().wonder().capture(5, "Wolves", foolId, serverNow.load());
    service().wonder().grant(3, foolId);

    Player* king = logIn(channelRegister("king"));
    ASSERT_NE(king, nullptr);
    const std::string kingName = king->getName()->getCString();
    trainSwordsmen(10);
    ASSERT_TRUE(joinOpenAlliance(*client));
    PendingOrderTroopMarch* attack = marchOf(Wire().i32(40614).i32(0).add(Wire().i32(1).i32(1).i32(10)));
    ASSERT_NE(attack, nullptr);
    second.pushes().clear();
    const std::vector<WireBytes> kingsPushes = runClock(attack->getMoveDuration());
    ASSERT_EQ(service().wonder().allianceId(), 1);
    EXPECT_EQ(service().wonder().titleOf(foolId), -1);
    ASSERT_TRUE(second.exchange(Wire().i32(0).bytes()).has_value());
    std::vector<std::pair<int32_t, int32_t>> told;  // title, granted
    for (const WireBytes& push : second.pushes()) {
        if (push.size() == 16 && readBigEndian32(push.data() + 4) == 51009)
            told.emplace_back(readBigEndian32(push.data() + 8), readBigEndian32(push.data() + 12));
    }
    EXPECT_EQ(told, (std::vector<std::pair<int32_t, int32_t>>{{3, 0}}));

    // The broadcast names the king, once to each player, the loser of the titles included.
    const Wire broadcast = Wire().i32(1).i32(51010).str(kingName);
    const std::vector<WireBytes>& foolsPushes = second.pushes();
    for (const std::vector<WireBytes>* pushes : {&kingsPushes, &foolsPushes}) {
        EXPECT_EQ(std::count(pushes->begin(), pushes->end(), broadcast.bytes()), 1);
    }
}

// A scout costs the ore its dialog asks (the place's level against the stronghold's: a camp's
// level is the value it shows) and sees the place as often as the dialog says, by one draw
// against the chance; one that does not comes home with the failed report.
TEST_F(ReportFamilyTest, AScoutCostsTheOreItsDialogShowsAndSeesAsOftenAsItSays)
{
    ASSERT_FALSE(data.failed);
    start(true);
    Player* player = logIn(channelRegister("scout"));
    ASSERT_NE(player, nullptr);
    ServerPlayer& scout = stored(player->getPlayerId());
    WorldMap* map = window(player->getCityY(), player->getCityX());
    ASSERT_NE(map, nullptr);
    WorldMapItemCity* city = bertolfsCity(map, *player);
    auto* camp = nearest<WorldMapItemCamp>(map, 3, player->getCityY(), player->getCityX());
    ASSERT_TRUE(city != nullptr && camp != nullptr);
    TroopCache* cache = TroopCache::sharedTroopCache();
    // Bertolf's stronghold stands at 3, the scout's at 1: 3 x (10 + 3 x 2) + 3 x 2 x 50 ore, and
    // 800 - 2 x 100 thousandths.
    ASSERT_EQ(city->getLevel(), 3);
    EXPECT_EQ(cache->getScoutCost(3, *player), 348);
    EXPECT_EQ(cache->getScoutChance(3, *player), 600);
    EXPECT_EQ(camp->getCampValue(), camp->getLevel());

    struct Target
    {
        const char* name;
        WorldMapItem* cell;
        int64_t owner;
        int32_t level;  // as the dialog reads it
    };
    int reports = 0;
    int unseen = 0;
    for (const Target& t : {Target{"a city", city, city->getOwner()->getPlayerId(), city->getLevel()},
                            Target{"a camp", camp, camp->getOwner()->getPlayerId(), camp->getCampValue()}}) {
        SCOPED_TRACE(t.name);
        const int64_t cost = cache->getScoutCost(t.level, *player);
        const int32_t chance = cache->getScoutChance(t.level, *player);
        const Wire request = Wire().i32(40608).i32(t.cell->getRow()).i32(t.cell->getColumn()).i64(t.owner);

        // An ore short: refused with the ore there is, and nobody goes.
        scout.ore = cost - 1;
        auto* poor = new ProtocolMapScout(t.cell, t.owner);
        EXPECT_TRUE(exchange(poor, request));
        EXPECT_EQ(poor->getResult(), 1);
        EXPECT_EQ(poor->getErrorCode(), 20013);
        poor->release();
        EXPECT_EQ(player->getOre(), cost - 1);
        EXPECT_TRUE(scout.map.marches.empty());

        for (const int64_t draw : {int64_t{chance} - 1, int64_t{chance}}) {
            const bool seen = draw < chance;
            SCOPED_TRACE(seen ? "seen" : "unseen");
            scout.ore = cost + 5;
            serverDraw = draw;
            auto* sent = new ProtocolMapScout(t.cell, t.owner);
            EXPECT_TRUE(exchange(sent, request));
            EXPECT_EQ(sent->getResult(), 0);
            sent->release();
            EXPECT_EQ(player->getOre(), 5);
            EXPECT_EQ(scout.ore, 5);
            runClock(3600000);
            EXPECT_TRUE(scout.map.marches.empty());
            ++reports;
            if (!seen) ++unseen;
            const std::vector<Mail*> mails = openedReports();
            ASSERT_EQ(mails.size(), static_cast<size_t>(reports));
            EXPECT_EQ(std::count_if(mails.begin(), mails.end(), [](Mail* m) { return m->getMailType() == 14; }), unseen);
            EXPECT_EQ(std::count_if(mails.begin(), mails.end(), [](Mail* m) { return m->getMailType() == 13; }),
                      reports - unseen);
        }
    }
}

// The anti-scout item hides its user's city from scouts while it runs: the map shows the time it
// has left over his city, and a scout that gets there brings back only the mail that says the
// city is hidden. Protection hides nothing from scouts, and neither does a boost run out by the
// time the scout gets there.
TEST_F(ReportFamilyTest, AnAntiScoutBoostHidesACityFromScoutsAndTheMapShowsItsTimeLeft)
{
    ASSERT_FALSE(data.failed);
    start();
    constexpr int64_t kHour = 3600000;
    ServerSocketClient second(port());
    Player* lord = logIn(channelRegister("hidden"), &second);
    ASSERT_NE(lord, nullptr);
    const int64_t lordId = lord->getPlayerId();
    const std::string lordName = lord->getName()->getCString();
    const int32_t row = lord->getCityY();
    const int32_t column = lord->getCityX();
    // Bought for gold, then used from the inventory.
    stored(lordId).items.add(1209, 1);
    const std::optional<WireBytes> used = second.exchange(Wire().i32(40007).i32(1209).i32(1).bytes());
    ASSERT_TRUE(used.has_value() && used->size() >= 8);
    ASSERT_EQ(readBigEndian32(used->data() + 4), 0);
    ASSERT_EQ(stored(lordId).hero.boosts,
              (std::vector<ServerHeroPlayer::Boost>{{26, 1000, serverNow.load() + 8 * kHour}}));
    Player* player = logIn(channelRegister("scout"));
    ASSERT_NE(player, nullptr);
    ServerPlayer& scout = stored(player->getPlayerId());

    struct Case
    {
        std::string name;
        ServerHeroPlayer::Boost boost;  // its end from now
        int64_t hiddenFor;
        int32_t mail;
    };
    const std::vector<Case> cases = {
        {"the item's boost", {26, 1000, 8 * kHour}, 8 * kHour, 25},
        {"protection only", {34, 0, kHour}, 0, 13},
        {"a boost that runs out before the scout gets there", {26, 1000, 1}, 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored(lordId).hero.boosts = {{c.boost.type, c.boost.value, serverNow.load() + c.boost.end}};
        WorldMap* map = window(row, column);
        ASSERT_NE(map, nullptr);
        auto* city = dynamic_cast<WorldMapItemCity*>(map->getItem(row, column));
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(city->getScoutImmunityEndTime() - now(), c.hiddenFor);
        EXPECT_EQ(city->isScoutImmune(), c.hiddenFor > 0);

        scout.ore = 100000;
        const size_t mails = scout.mailBox.mails.size();
        // A scout that may see its target sees it.
        serverDraw = 0;
        EXPECT_EQ(
            send(new ProtocolMapScout(city, lordId), Wire().i32(40608).i32(row).i32(column).i64(lordId)), 0);
        runClock(kHour);
        serverDraw = -1;
        ASSERT_TRUE(scout.map.marches.empty());
        ASSERT_EQ(scout.mailBox.mails.size(), mails + 1);
        const ServerMailBox::Mail& mail = scout.mailBox.mails.back();
        EXPECT_EQ(mail.type, c.mail);
        if (c.mail == 25) {
            EXPECT_EQ(mail.content, lordName + "," + std::to_string(row) + "," + std::to_string(column));
            EXPECT_TRUE(mail.body.empty());
        }
    }
}

// An arrival handled late (a pass an hour after it, when the army is due home too) fights the lord
// as he stood when the army got there: it plunders what he held then, and what his city made after
// the fight stays his and is told to him as his stock now.
TEST_F(ReportFamilyTest, AnArrivalHandledLatePlundersWhatTheLordHeldWhenTheArmyGotThere)
{
    ASSERT_FALSE(data.failed);
    start();
    ServerSocketClient second(port());
    int64_t raiderId = -1;
    Player* lord = raiderAndLord(second, raiderId);
    ASSERT_NE(lord, nullptr);
    const int64_t lordId = lord->getPlayerId();
    stored(raiderId).troops = {{1, 3000, 0}};
    // Silver alone, made by his merchants from now on, and a few archers at home.
    ServerPlayer& held = stored(lordId);
    held.troops = {{4, 10, 0}};
    held.food = 0;
    held.silver = 0;
    held.ore = 0;
    held.farmers = 0;
    held.miners = 0;
    held.officers = 0;
    held.merchants = 20;
    held.resourceStamps.fill(serverNow.load());
    held.resourceCarries = {};

    const Wire attack = Wire().i32(40607).i32(lord->getCityY()).i32(lord->getCityX()).i64(lordId).i32(0);
    ASSERT_TRUE(sendOut(Wire(attack).add(Wire().i32(1).i32(1).i32(3000))));
    ASSERT_EQ(stored(raiderId).map.marches.size(), 1u);
    const int64_t arrival = stored(raiderId).map.marches[0].arrival();
    const int64_t pass = arrival + 3600000;
    ASSERT_LE(stored(raiderId).map.marches[0].end(), pass);
    const ServerPlayer before = stored(lordId);
    const int64_t atArrival = service().production().at(before, arrival)[ServerProduction::kSilver];
    const int64_t atPass = service().production().at(before, pass)[ServerProduction::kSilver];
    ASSERT_GT(atArrival, 0);
    ASSERT_GT(atPass, atArrival);
    const int64_t raidersSilver =
        service().production().at(stored(raiderId), pass)[ServerProduction::kSilver];
    second.pushes().clear();

    runClock(pass - serverNow);
    EXPECT_TRUE(stored(raiderId).map.marches.empty());
    EXPECT_EQ(stored(raiderId).silver, raidersSilver + atArrival);
    EXPECT_EQ(service().production().at(stored(lordId), serverNow)[ServerProduction::kSilver],
              atPass - atArrival);
    ASSERT_TRUE(second.exchange(Wire().i32(0).bytes()).has_value());
    const WireBytes told =
        Wire().i32(1).i32(51001).i32(1).i32(0).i64(-atArrival).i32(800002).i64(atPass - atArrival).bytes();
    EXPECT_EQ(std::count(second.pushes().begin(), second.pushes().end(), told), 1);
}

// A side loses its share of every group on average, however small the group: a fifth of four
// soldiers is four fifths of one, lost when the server's draw falls below four fifths; the share
// stays capped at a fifth.
TEST_F(ReportFamilyTest, ASmallGroupLosesItsShareOfASoldierAsOftenAsTheShareSays)
{
    ASSERT_FALSE(data.failed);
    start();
    ServerSocketClient second(port());
    int64_t raiderId = -1;
    Player* lord = raiderAndLord(second, raiderId);
    ASSERT_NE(lord, nullptr);
    const int64_t lordId = lord->getPlayerId();
    const Wire attack = Wire().i32(40607).i32(lord->getCityY()).i32(lord->getCityX()).i64(lordId).i32(0);

    struct Case
    {
        std::string name;
        int32_t sent;
        int32_t defenders;
        int64_t draw;
        int32_t raiderLost;  // -1: not looked at
        int32_t lordLost;
    };
    // Against twenty times as many or more, a side loses a fifth of each group.
    const std::vector<Case> cases = {
        {"four against a thousand, a low draw", 4, 1000, 0, 1, -1},
        {"four against a thousand, a high draw", 4, 1000, UINT32_MAX, 0, -1},
        {"seven against a thousand, a low draw", 7, 1000, 0, 2, -1},
        {"seven against a thousand, a high draw", 7, 1000, UINT32_MAX, 1, -1},
        {"a lord's four against a hundred, a low draw", 100, 4, 0, -1, 1},
        {"a lord's four against a hundred, a high draw", 100, 4, UINT32_MAX, -1, 0},
    };
    const int32_t order = stored(raiderId).lastOrderId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same march of the same raider against the same lord: the same seeded share.
        stored(raiderId).lastOrderId = order;
        stored(raiderId).troops = {{1, c.sent, 0}};
        stored(lordId).troops = {{4, c.defenders, 0}};
        PendingOrderTroopMarch* sent = marchOf(Wire(attack).add(Wire().i32(1).i32(1).i32(c.sent)));
        ASSERT_NE(sent, nullptr);
        serverDraw = c.draw;
        runClock(sent->getMoveDuration());
        serverDraw = -1;
        ASSERT_EQ(stored(raiderId).map.marches.size(), 1u);
        if (c.raiderLost >= 0) {
            EXPECT_EQ(c.sent - stored(raiderId).map.marches[0].troopCount(), c.raiderLost);
        }
        if (c.lordLost >= 0) {
            EXPECT_EQ(c.defenders - stored(lordId).troops[0].count, c.lordLost);
        }
        runClock(sent->getMoveDuration());
        ASSERT_TRUE(stored(raiderId).map.marches.empty());
    }
}

}  // namespace
