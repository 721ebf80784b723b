/*
 * Feeds whole player records, single lists, notices and rewards through their readers and checks
 * the objects that result. fullRecord() writes the complete record in wire order and serves two
 * tests: one checks where its values end up, the other cuts it at each length short of the whole
 * and expects the installed player to stay. The later tests call single readers on an installed
 * player, or, for rewards, need no player at all. The tables that ids are looked up in are loaded
 * before each test and purged after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingData.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/EffectData.h"
#include "data/GameData.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCache.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftCache.h"
#include "data/gear/GearCraftData.h"
#include "data/gear/GearData.h"
#include "data/items/ItemCache.h"
#include "data/quests/QuestData.h"
#include "data/quests/QuestGroupCache.h"
#include "data/city/Research.h"
#include "data/city/ResearchCache.h"
#include "data/city/ResearchData.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "data/city/WonderParam.h"
#include "data/city/WonderTitle.h"
#include "framework/net/MILongLong.h"
#include "framework/net/ServerShutdown.h"
#include "game/data/DataTestSupport.h"
#include "game/model/ModelTestSupport.h"
#include "model/campaign/CampaignData.h"
#include "model/Chat.h"
#include "model/Hero.h"
#include "model/push/NoticeGear.h"
#include "model/push/NoticeGearCraft.h"
#include "model/push/NoticeGroup.h"
#include "model/push/NoticeItem.h"
#include "model/orders/PendingOrderBuilding.h"
#include "model/rewards/Reward.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "model/orders/PendingOrderTroopTrain.h"
#include "support/PlayerRecordTables.h"

namespace {

// The sample bundle's tables, loaded for the records' lookups and dropped afterwards.
class PlayerRecordTest : public ModelTest
{
protected:
    PlayerRecordTest() { PlayerRecordTables::load(); }
    // Clears what would outlast a single test. The shared player goes before the tables, because
    // its entries refer to their records.
    ~PlayerRecordTest() override
    {
        // The full record announces a shutdown.
        ServerShutdown::setRemaining(0, 0);
        Player::setSharedPlayer(nullptr);
        PlayerRecordTables::purge();
        Profile::purgeSharedProfile();
    }

    // Takes the reader as a member pointer, so one helper serves the different lists. It expects
    // success but lets the test go on after a failure.
    static void read(Player* player, bool (Player::*reader)(MISocketBuffer*), const Wire& wire)
    {
        MISocketBuffer* buffer = wire.buffer();
        EXPECT_TRUE((player->*reader)(buffer));
        buffer->release();
    }
    // Used for both the chat sender and the march owner in fullRecord(), which carry a player in
    // the same form.
    static Wire summary(int64_t id, const std::string& name)
    {
        return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(3).i32(4).i32(11).i32(7).i32(0);
    }
    // One owned piece of gear: its instance id, three empty gem slots, its table id, two fixed
    // values and the equipped flag. The two ids differ in meaning: getGear(71) finds the instance,
    // and its getGear() then gives table row 1.
    static Wire gear(int32_t instance, int32_t gearId, int32_t equipped)
    {
        return Wire().i32(instance).i32(0).i32(0).i32(0).i32(gearId).i32(3).i32(-1).i32(equipped);
    }

    // Every field distinct, every list non-empty.
    static Wire fullRecord()
    {
        // The order and width of these calls are the record's layout. A field added, dropped or
        // changed between i32 and i64 shifts whatever follows it, so this list and the reader have
        // to change together.
        Wire w;
        w.i64(900001).str("42#alice#x").str("Alice").str("pw").str("extra");
        w.i32(120).i32(340);                                      // city row, column
        w.i64(5000).i64(6000).i64(7000).i64(8000);                // food, silver, ore, militia
        w.i32(4).i32(3).i32(2).i32(1);                            // farmers, merchants, miners, officers
        w.i32(17).i64(60000);                                     // energy, since the last point
        w.i32(250).i32(1000).i32(300).i32(2).i64(90000);          // gold, charged, troop size, upgrades, heal
        w.i32(55).i32(66);                                        // gear and rune essence
        // The equipped piece is deliberately second here, so that the check for it in first place
        // proves a reordering.
        w.i32(2).add(gear(71, 1, 0)).add(gear(72, 2, 1));         // gears
        w.i32(1).i32(2).i32(9);                                   // gear crafts
        // The 1 in fourth place is the gem merchant flag; the other five numbers are the mail,
        // alliance, help, army and lair counts.
        w.i32(5).i32(6).i32(7).i32(1).i32(8).i32(9);              // badges
        // After the leading 1 come id 3, two zeros for a hero who is not captured, level 12, 400
        // experience and 2 skill points.
        w.i32(1).i32(3).i32(0).i64(0).i32(12).i64(400).i32(2);    // hero
        w.i32(2).i64(31).i64(32);                                 // blocked ids
        w.i64(777);                                               // alliance id
        // The leading 1 says that a chat follows; a channel without one, as on the next line, is a
        // lone 0.
        w.i32(1).add(summary(5, "Bob")).str("Wolves").i64(10).str("hi");  // chat channel 1
        w.i32(0);                                                 // no chat on channel 0
        w.i64(3600000);                                           // shutdown
        w.i32(11).i32(22).i32(3).i32(14).i32(5);                  // checks, renames, portrait, lair times
        w.i32(2);                                                 // wonder title
        w.i64(1000).i32(44);                                      // casino chips
        w.str("fb-1").i32(1).i32(2).i32(33).i32(4);               // facebook, binds, prisoners, honor, bought
        // Two pairs of id and count: 5 of item 1 and 0 of item 100.
        w.i32(2).i32(1).i32(5).i32(100).i32(0);                   // items (a count of 0 kept)
        // Two pairs of id and level: building 0 at level 3 and building 4 at level 1.
        w.i32(2).i32(0).i32(3).i32(4).i32(1);                     // buildings
        w.i32(2);                                                 // orders
        // Order type 0, id 501, 30000 ms left of 60000, help asked, building 4 going to level 2.
        w.i32(0).i32(501).i64(30000).i64(60000).i32(1).i32(4).i32(2);
        // Order type 3, id 502, with no time left. Source and target are given row first, then
        // come the four phase durations, stage 2, load 123, troop 1 and a 1 announcing the owner's
        // summary.
        w.i32(3).i32(502).i64(0).i64(50000).i32(0).i32(0).i32(10).i32(11).i32(20).i32(21)
            .i64(1000).i64(2000).i64(3000).i64(4000).i32(2).i64(123).i32(1).add(summary(900001, "Alice"));
        w.i32(1).i32(30).i32(200).i32(0).i64(60000);              // boosts
        w.i32(1).i32(101).i32(2);                                 // researches
        // Each troop is an id and three counts: ready, wounded and other. Troop 1 has 10, 2 and 3.
        w.i32(2).i32(1).i32(10).i32(2).i32(3).i32(2).i32(20).i32(0).i32(0);  // troops
        w.i32(1).i32(0).i32(1).i32(1).i64(5).i32(3);              // main quest, badge
        w.i32(8).i32(1);                                          // event
        w.i32(2).i32(1).i32(12).i32(1).i32(2).i32(0).i32(0);      // campaigns
        return w;
    }

    SampleBundle bundle;
};

TEST_F(PlayerRecordTest, AFullRecordPutsEveryFieldInPlace)
{
    const Wire record = fullRecord();
    MISocketBuffer* buffer = Wire(record).i32(0x7A11).buffer();
    // The second argument is the message number, which the log line of a refused record names.
    ASSERT_TRUE(Player::installFromBuffer(buffer, 40002));
    EXPECT_EQ(buffer->readInt32(), 0x7A11);  // the record ends where it should
    buffer->release();
    Player* p = Player::sharedPlayer();
    ASSERT_NE(p, nullptr);
    // The record holds spans of time, while the player stores absolute moments. An age is taken
    // off the current time, so energy 60000 ms old is stamped t - 60000; time left is added, so
    // healing ends at t + 90000.
    const int64_t t = now();

    EXPECT_EQ(p->getPlayerId(), 900001);
    // Only the part up to the first # is cut from the login 42#alice#x, so the second # stays in
    // the username.
    EXPECT_STREQ(p->getUsername()->getCString(), "alice#x");
    EXPECT_STREQ(p->getName()->getCString(), "Alice");
    EXPECT_STREQ(p->getPassword()->getCString(), "pw");
    EXPECT_STREQ(p->getExtraText()->getCString(), "extra");
    EXPECT_EQ(p->getCityY(), 120);
    EXPECT_EQ(p->getCityX(), 340);
    EXPECT_EQ(std::vector<int64_t>({p->getStoredFood(), p->getStoredSilver(), p->getStoredOre(), p->getStoredMilitia()}),
              std::vector<int64_t>({5000, 6000, 7000, 8000}));
    // The record has no stamps for the four resources, so they all begin to grow from the moment
    // of reading.
    EXPECT_EQ(std::vector<int64_t>({p->getFoodStamp(), p->getSilverStamp(), p->getOreStamp(), p->getMilitiaStamp()}),
              std::vector<int64_t>(4, t));
    EXPECT_EQ(std::vector<int32_t>({p->getFarmerCount(), p->getMerchantCount(), p->getMinerCount(), p->getOfficerCount()}),
              std::vector<int32_t>({4, 3, 2, 1}));
    EXPECT_EQ(p->getStoredEnergy(), 17);
    EXPECT_EQ(p->getEnergyStamp(), t - 60000);
    EXPECT_EQ(p->getGold(), 250);
    EXPECT_EQ(p->getGoldCharged(), 1000);
    EXPECT_EQ(p->getBaseTroopSize(), 300);
    EXPECT_EQ(p->getTroopSizeUpgrades(), 2);
    EXPECT_EQ(p->getHealEndTime(), t + 90000);
    EXPECT_EQ(p->getGearEssence(), 55);
    EXPECT_EQ(p->getRuneEssence(), 66);
    // The equipped armor comes first.
    ASSERT_EQ(p->getGears()->count(), 2u);
    EXPECT_EQ(static_cast<GearData*>(p->getGears()->objectAtIndex(0))->getId(), 72);
    EXPECT_EQ(p->getGear(71)->getGear()->getId(), 1);
    ASSERT_NE(p->getGearCraft(2), nullptr);
    EXPECT_EQ(p->getGearCraft(2)->getCount(), 9);
    EXPECT_EQ(std::vector<int32_t>({p->getUnreadMailCount(), p->getAllianceBadgeCount(), p->getAllianceHelpCount(),
                                    p->getArmyBadgeCount(), p->getLairBadgeCount()}),
              std::vector<int32_t>({5, 6, 7, 8, 9}));
    EXPECT_TRUE(p->hasGemMerchantBadge());
    ASSERT_NE(p->getHero(), nullptr);
    EXPECT_EQ(p->getHero()->getId(), 3);
    EXPECT_EQ(p->getHero()->getLevel(), 12);
    EXPECT_EQ(p->getHero()->getExp(), 400);
    EXPECT_EQ(p->getHero()->getSkillPoints(), 2);
    EXPECT_TRUE(p->isBlocked(31));
    EXPECT_TRUE(p->isBlocked(32));
    EXPECT_EQ(p->getAllianceId(), 777);
    ASSERT_NE(p->getLatestChatChannel1(), nullptr);
    EXPECT_STREQ(p->getLatestChatChannel1()->getDisplayText()->getCString(), "Bob:hi");
    EXPECT_EQ(p->getLatestChatChannel0(), nullptr);
    EXPECT_EQ(p->getServerShutdownRemaining(), 3600000);
    EXPECT_EQ(std::vector<int32_t>({p->getDailyCheckCount(), p->getTotalCheckCount(), p->getRenameCount(),
                                    p->getPortraitId(), p->getLairAttackTimes()}),
              std::vector<int32_t>({11, 22, 3, 14, 5}));
    ASSERT_NE(p->getWonderTitle(), nullptr);
    EXPECT_EQ(p->getWonderTitle()->getId(), 2);
    EXPECT_EQ(p->getCasinoChipTime(), t - 1000);
    EXPECT_EQ(p->getCasinoChips(), 44);
    EXPECT_STREQ(p->getFacebookId()->getCString(), "fb-1");
    EXPECT_EQ(std::vector<int32_t>({p->getEmailBindCount(), p->getPrisonerCount(), p->getHonor(),
                                    p->getLairAttackTimesBought()}),
              std::vector<int32_t>({1, 2, 33, 4}));
    EXPECT_EQ(p->getItemCount(1), 5);
    // An item with count 0 keeps its entry, as the list length of 2 shows, so a count of 0 does
    // not tell whether the item is listed.
    EXPECT_EQ(p->getItemCount(100), 0);
    EXPECT_EQ(p->getItems()->count(), 2u);
    ASSERT_EQ(p->getBuildings()->count(), 2u);
    EXPECT_EQ(p->getBuildingData(4)->getLevel(), 1);
    // Building id 0 is a real id with a level of its own, so 0 cannot serve as a sign for no
    // building.
    EXPECT_EQ(p->getBuildingLevel(0), 3);
    ASSERT_EQ(p->getPendingOrders()->count(), 2u);
    auto* build = dynamic_cast<PendingOrderBuilding*>(p->getPendingOrder(501));
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->getSubject()->getId(), 4);
    EXPECT_EQ(build->getNumber(), 2);
    EXPECT_EQ(build->getEndTime(), t + 30000);
    // 60000 ms in all less the 30000 left.
    EXPECT_EQ(build->getElapsedTime(), 30000);
    EXPECT_TRUE(build->isHelpAsked());
    // The search by building must return the very order found by its id, not an equal one.
    EXPECT_EQ(p->getBuildingOrder(0, 4), build);
    // The search passes the march without taking it for a building order.
    EXPECT_EQ(p->getBuildingOrder(0, 99), nullptr);
    auto* march = dynamic_cast<PendingOrderTroopMarch*>(p->getPendingOrder(502));
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(march->getSourceY(), 10);
    EXPECT_EQ(march->getSourceX(), 11);
    EXPECT_EQ(march->getTargetY(), 20);
    EXPECT_EQ(march->getTargetX(), 21);
    EXPECT_EQ(march->getReturnDuration(), 4000);
    EXPECT_EQ(march->getLoad(), 123);
    EXPECT_EQ(march->getTroop()->getId(), 1);
    EXPECT_STREQ(march->getOwner()->getName()->getCString(), "Alice");
    EXPECT_EQ(march->getLastPhase(), 5);  // no time left, stage 2
    EXPECT_EQ(p->countPendingOrdersOfType(3), 1);
    ASSERT_NE(p->getBoost(30), nullptr);
    EXPECT_EQ(p->getBoost(30)->getParam(), 200);
    EXPECT_EQ(p->getResearchLevel(101), 2);
    ASSERT_EQ(p->getTroops()->count(), 2u);
    EXPECT_EQ(p->getTroopData(1)->getCount(), 10);
    EXPECT_EQ(p->getTroopData(1)->getWoundedCount(), 2);
    EXPECT_EQ(p->getTroopData(1)->getOtherCount(), 3);
    ASSERT_NE(p->getMainQuest(), nullptr);
    EXPECT_TRUE(p->getMainQuest()->isCompleted());
    EXPECT_EQ(p->getQuestBadgeCount(), 3);
    EXPECT_EQ(p->getEventValue(), 8);
    EXPECT_TRUE(p->getEventFlag());
    ASSERT_EQ(p->getCampaignDatas()->count(), 2u);
    EXPECT_EQ(p->getCampaignData(1)->getStars(), 12);
    EXPECT_EQ(p->getCurrentCampaignData(), p->getCampaignData(1));
    EXPECT_TRUE(p->isLoaded());
}

TEST_F(PlayerRecordTest, ACutOrHostileRecordLeavesTheCurrentPlayer)
{
    Player* current = installPlayer();
    // A mark to recognise the installed player by; it has to be unchanged after all the refused
    // records.
    current->setGold(1);
    const Wire record = fullRecord();
    // Stops one byte short of the full size, because the whole record would be accepted and
    // replace the player.
    for (size_t cut = 0; cut < record.size(); ++cut) {
        MISocketBuffer* buffer = record.buffer(cut);
        {
            // Each cut gets a capture of its own, so the text taken at the midpoint comes from
            // that one attempt.
            CapturedLog log;
            EXPECT_FALSE(Player::installFromBuffer(buffer, 40002)) << cut;
            if (cut == record.size() / 2) {
                EXPECT_NE(log.take().find("message 40002"), std::string::npos);
            }
        }
        buffer->release();
        // An ASSERT, since once another player is installed, current may point to an object
        // already released, and the following checks would use it.
        ASSERT_EQ(Player::sharedPlayer(), current) << cut;
    }
    EXPECT_EQ(current->getGold(), 1);

    // Huge counts and negative lengths in place of the first list and the name.
    Wire huge;
    huge.i64(1).str("a#b").i32(-5);
    MISocketBuffer* buffer = huge.buffer();
    CapturedLog log;
    EXPECT_FALSE(Player::installFromBuffer(buffer, 40001));
    buffer->release();
    Wire hostile;
    // These fields repeat the layout of fullRecord() up to the gears. They must stay in step with
    // it, or the huge count below would land in some other field and the test would no longer
    // reach the gear list.
    hostile.i64(1).str("a#b").str("n").str("p").str("e").i32(0).i32(0).i64(0).i64(0).i64(0).i64(0);
    hostile.i32(0).i32(0).i32(0).i32(0).i32(0).i64(0).i32(0).i32(0).i32(0).i32(0).i64(0).i32(0).i32(0);
    hostile.i32(INT32_MAX);  // gears
    buffer = hostile.buffer();
    EXPECT_FALSE(Player::installFromBuffer(buffer, 40001));
    buffer->release();
    EXPECT_EQ(Player::sharedPlayer(), current);
}

TEST_F(PlayerRecordTest, AnUnknownOrderTypeStopsTheList)
{
    Player* player = installPlayer();
    Wire orders;
    orders.i32(2).i32(0).i32(501).i64(1).i64(2).i32(0).i32(4).i32(2);
    // The body of an order depends on its type, as the building order and the march in
    // fullRecord() show. The reader therefore cannot tell where an order of unknown type ends, and
    // it refuses the list even though the first order is sound.
    orders.i32(7).i32(502).i64(1).i64(2).i32(0).i32(4).i32(2);
    MISocketBuffer* buffer = orders.buffer();
    CapturedLog log;
    EXPECT_FALSE(player->readPendingOrders(buffer));
    EXPECT_NE(log.take().find("unknown order type 7"), std::string::npos);
    buffer->release();
}

TEST_F(PlayerRecordTest, UsernamesAndMergedLists)
{
    // The username is whatever follows the first #. A login without one gives an empty name, not
    // the whole login, and a # inside the rest is kept.
    const std::pair<const char*, const char*> logins[] = {{"1#bob", "bob"}, {"bob", ""}, {"1#bob#2", "bob#2"}, {"#", ""}};
    for (const auto& [login, username] : logins) EXPECT_EQ(Player::usernameOfLogin(login), username) << login;

    // A troop the player holds takes the new counts and the list keeps its length; items merge.
    Player* player = installPlayer();
    MISocketBuffer* buffer = Wire().i32(1).i32(1).i32(10).i32(0).i32(0).buffer();
    ASSERT_TRUE(player->readTroops(buffer));
    buffer->release();
    // Troop 1 goes from 10, 0, 0 to 4, 5, 6 in the entry it already has, and troop 2 is new, so
    // the list ends with 2 entries and not 3.
    buffer = Wire().i32(2).i32(1).i32(4).i32(5).i32(6).i32(2).i32(1).i32(1).i32(1).buffer();
    ASSERT_TRUE(player->readTroops(buffer));
    buffer->release();
    ASSERT_EQ(player->getTroops()->count(), 2u);
    EXPECT_EQ(player->getTroopData(1)->getWoundedCount(), 5);
    // The same item twice in one list: the later count wins, giving 9 and not 12, in a single
    // entry.
    buffer = Wire().i32(2).i32(1).i32(3).i32(1).i32(9).buffer();
    ASSERT_TRUE(player->readItems(buffer));
    buffer->release();
    EXPECT_EQ(player->getItemCount(1), 9);
    EXPECT_EQ(player->getItems()->count(), 1u);
    // Two replies in one buffer for the same id. Each call takes just its own two numbers, and the
    // second count replaces the first, giving 3 and not 5.
    buffer = Wire().i32(70).i32(2).i32(70).i32(3).buffer();
    ASSERT_TRUE(player->readPurchaseCount(buffer));
    ASSERT_TRUE(player->readPurchaseCount(buffer));
    buffer->release();
    EXPECT_EQ(player->getPurchaseCount(70), 3);
    EXPECT_EQ(player->getPurchaseCount(71), 0);
}

// The server may name an item, troop, building, research, campaign, gear or gear craft that the
// client's tables lack (its data ahead of a download). Items and troops of such an id are left
// out; the others keep their entry without a record, and the lookups pass over it to the entries
// behind it (the gear and craft lists by type too; type 6, all, keeps it).
TEST_F(PlayerRecordTest, IdsTheTablesLackAreLeftOutOrPassedOver)
{
    // Has to stay out of the sample tables; with a record behind it, the cases below would prove
    // nothing.
    constexpr int32_t kUnknown = 987654;
    Player* player = installPlayer();
    // In each case the unknown id comes before a known one, so a lookup that gave up at the entry
    // without a record would miss the known entry and fail the check.
    struct Case
    {
        const char* what;
        bool (Player::*read)(MISocketBuffer*);
        Wire list;
        // Runs after the read, while the test's local player is still there, so capturing it by
        // reference is enough.
        std::function<void()> check;
    };
    const Case cases[] = {
        {"items", &Player::readItems, Wire().i32(2).i32(kUnknown).i32(4).i32(1).i32(9),
         [&] {
             EXPECT_EQ(player->getItemCount(kUnknown), 0);
             EXPECT_EQ(player->getItemCount(1), 9);
             EXPECT_EQ(player->getItems()->count(), 1u);
         }},
        {"troops", &Player::readTroops, Wire().i32(2).i32(kUnknown).i32(5).i32(0).i32(0).i32(1).i32(7).i32(0).i32(0),
         [&] {
             // Guards the next line, which uses the troop entry without a null check.
             ASSERT_EQ(player->getTroops()->count(), 1u);
             EXPECT_EQ(player->getTroopData(1)->getCount(), 7);
             EXPECT_EQ(player->getTroopData(kUnknown), nullptr);
         }},
        {"buildings", &Player::readBuildings, Wire().i32(2).i32(kUnknown).i32(2).i32(4).i32(3),
         [&] {
             // Both entries are in the list, but only the one with a record can be found by its
             // id.
             EXPECT_EQ(player->getBuildings()->count(), 2u);
             EXPECT_EQ(player->getBuildingLevel(4), 3);
             EXPECT_EQ(player->getBuildingData(kUnknown), nullptr);
         }},
        {"researches", &Player::readResearches, Wire().i32(2).i32(kUnknown).i32(2).i32(101).i32(3),
         [&] {
             EXPECT_EQ(player->getResearches()->count(), 2u);
             ASSERT_NE(player->getResearchData(101), nullptr);
             EXPECT_EQ(player->getResearchData(101)->getLevel(), 3);
             EXPECT_EQ(player->getResearchData(kUnknown), nullptr);
         }},
        {"campaigns", &Player::readCampaigns, Wire().i32(2).i32(kUnknown).i32(5).i32(1).i32(1).i32(12).i32(1),
         [&] {
             EXPECT_EQ(player->getCampaignDatas()->count(), 2u);
             ASSERT_NE(player->getCampaignData(1), nullptr);
             EXPECT_EQ(player->getCampaignData(1)->getStars(), 12);
             EXPECT_EQ(player->getCampaignData(kUnknown), nullptr);
         }},
        {"gears", &Player::readGears, Wire().i32(2).add(gear(71, kUnknown, 0)).add(gear(72, 1, 0)),
         [&] {
             EXPECT_EQ(player->getGearsOfType(6)->count(), 2u);
             // The entry without a record has no type to compare, so it is passed over here
             // although type 6 returned it.
             CCArray* weapons = player->getGearsOfType(0);
             ASSERT_EQ(weapons->count(), 1u);
             EXPECT_EQ(static_cast<GearData*>(weapons->objectAtIndex(0))->getId(), 72);
         }},
        {"gear crafts", &Player::readGearCrafts, Wire().i32(2).i32(kUnknown).i32(5).i32(1).i32(4),
         [&] {
             EXPECT_EQ(player->getGearCrafts()->count(), 2u);
             ASSERT_NE(player->getGearCraft(1), nullptr);
             EXPECT_EQ(player->getGearCraft(1)->getCount(), 4);
             EXPECT_EQ(player->getGearCraft(kUnknown), nullptr);
             // The same split as for the gears: type 6 returns both entries, and type 0 only the
             // craft that has a record.
             EXPECT_EQ(player->getGearCraftsOfType(6)->count(), 2u);
             EXPECT_EQ(player->getGearCraftsOfType(0)->count(), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MISocketBuffer* buffer = c.list.buffer();
        // The cases share one player, which works because each of them fills a different list.
        EXPECT_TRUE((player->*c.read)(buffer));
        buffer->release();
        c.check();
    }
}

TEST_F(PlayerRecordTest, NoticesOfEveryKindApplyToThePlayer)
{
    Player* player = installPlayer();
    // The starting stock the notices build on: 4 of craft 1, and one equipped gear that new gear
    // must be placed behind.
    read(player, &Player::readGearCrafts, Wire().i32(1).i32(1).i32(4));
    read(player, &Player::readGears, Wire().i32(1).add(gear(71, 1, 1)));
    Wire group;
    group.i32(5);
    group.i32(0).i64(500).i32(800001).i64(12000);  // resource
    group.i32(1).i32(2).i32(100).i32(2);          // an item the player had none of
    group.i32(2).i32(3).i32(1).i32(1).i32(7);     // a craft the player holds
    group.i32(2).i32(1).i32(2).i32(2).i32(1);     // a craft the player had none of
    group.i32(4).add(gear(73, 3, 0));             // new gear goes to the end
    MISocketBuffer* buffer = group.buffer();
    auto* notices = new NoticeGroup();
    // Reading the group is what applies it: no other call comes between this and the checks on the
    // player. The player therefore has to be installed, with its stock, beforehand.
    ASSERT_TRUE(notices->readFromBuffer(buffer));
    EXPECT_EQ(buffer->getRemaining(), 0);
    buffer->release();
    // The stock becomes 12000, the last number of the resource notice, and not the 500 ahead of
    // it.
    EXPECT_EQ(player->getStoredFood(), 12000);
    EXPECT_EQ(player->getItemCount(100), 2);
    EXPECT_EQ(static_cast<NoticeItem*>(notices->getNotice(1))->getDelta(), 2);
    EXPECT_EQ(player->getGearCraft(1)->getCount(), 7);
    EXPECT_EQ(player->getGearCraft(2)->getCount(), 1);
    // The player held 4 of this craft and now has 7, so the change is 3.
    EXPECT_EQ(static_cast<NoticeGearCraft*>(notices->getNotice(2))->getDelta(), 3);
    ASSERT_EQ(player->getGears()->count(), 2u);
    EXPECT_EQ(static_cast<GearData*>(player->getGears()->lastObject())->getId(), 73);
    // The notice and the player's list share one GearData object, so a change made through either
    // shows in both.
    EXPECT_EQ(static_cast<NoticeGear*>(notices->getNotice(4))->getGearData(), player->getGears()->lastObject());
    // A gear notice reports type -1, although it came with type 4 on the wire.
    EXPECT_EQ(notices->getNotice(4)->getType(), -1);
    notices->release();
}

TEST_F(PlayerRecordTest, GearRewardsShowTheirTableNames)
{
    // Three rewards back to back: gear 1 of quality 5, then 1200 of craft 1, then gear 99, which
    // the table lacks. Each call goes on where the last one stopped, so the calls have to keep
    // this order.
    MISocketBuffer* buffer = Wire().i32(4).i32(1).i32(5).i32(-1).i32(3).i32(1).i32(1200).i32(4).i32(99).i32(1).i32(1).buffer();
    Reward* gear = Reward::createFromBuffer(buffer);
    Reward* craft = Reward::createFromBuffer(buffer);
    Reward* unknown = Reward::createFromBuffer(buffer);
    buffer->release();
    ASSERT_TRUE(gear && craft && unknown);
    EXPECT_STREQ(gear->getName()->getCString(), "Iron Sword");
    EXPECT_STREQ(gear->getIconName()->getCString(), "gear_1.png");
    EXPECT_STREQ(gear->getAmountText()->getCString(), "x 1");
    EXPECT_EQ(gear->getQuality(), 5);
    EXPECT_STREQ(craft->getName()->getCString(), "Shards");
    EXPECT_STREQ(craft->getIconName()->getCString(), "gear_craft_1.png");
    EXPECT_STREQ(craft->getAmountText()->getCString(), "x 1.2K");
    // Gear without a table row still makes a reward, whose name is an empty string and not null.
    EXPECT_STREQ(unknown->getName()->getCString(), "");
    for (Reward* reward : {gear, craft, unknown}) reward->release();
}

}  // namespace
