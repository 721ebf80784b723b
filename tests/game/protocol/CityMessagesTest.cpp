/*
 * Exercises the client side of the city, troop, pending-order and wonder messages: the bytes a
 * request sends, and what its reply does to the player, the orders and the message object itself.
 * Small builders lay out server records in a Wire, the fixture installs a known player, and
 * deliverReply, deliverFailure or deliverPayload hand the bytes to a message without a network;
 * the last two tests go over a loopback socket instead. Replies write to whichever player is
 * current, so a test that needs a clean state installs a new one and reads through that pointer.
 * Objects are reference counted by hand, and a message made with new is released once its results
 * have been checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/city/BuildingData.h"
#include "data/items/PurchaseData.h"
#include "data/city/ResearchData.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/items/ShopItem.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "data/city/Wonder.h"
#include "data/city/WonderTitleData.h"
#include "game/data/DataTestSupport.h"
#include "game/data/SampleGameData.h"
#include "game/protocol/ProtocolTestSupport.h"
#include "model/orders/PendingOrder.h"
#include "model/rewards/Reward.h"
#include "model/army/TroopArmy.h"
#include "model/army/TroopArmySlot.h"
#include "protocol/troops/HospitalParam.h"
#include "protocol/city/ProtocolAssignWonderTitle.h"
#include "protocol/city/ProtocolBuildingAssignWorker.h"
#include "protocol/troops/ProtocolBuildingDeleteTroop.h"
#include "protocol/troops/ProtocolBuildingHealWounded.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/city/ProtocolBuildingQueryStronghold.h"
#include "protocol/city/ProtocolBuildingQueryWonder.h"
#include "protocol/city/ProtocolBuildingQueryWonderEnemies.h"
#include "protocol/city/ProtocolBuildingQueryWonderGarrison.h"
#include "protocol/city/ProtocolBuildingQueryWonderTitle.h"
#include "protocol/city/ProtocolBuildingQueryWorker.h"
#include "protocol/city/ProtocolBuildingResetWorker.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"
#include "protocol/city/ProtocolBuildingWonderTax.h"
#include "protocol/orders/ProtocolPendingOrderCancel.h"
#include "protocol/orders/ProtocolPendingOrderForHelp.h"
#include "protocol/orders/ProtocolPendingOrderHelp.h"
#include "protocol/orders/ProtocolPendingOrderQueryHelp.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "protocol/city/ProtocolResearchLevelUp.h"
#include "protocol/city/ProtocolUnassignWonderTitle.h"
#include "game/model/WireRecords.h"
#include "support/PlayerHero.h"

namespace {

// Resource id of food, used in property updates and also as the id of a reward.
constexpr int32_t kFood = 800001;
// Item id used for counts in replies. It need not be the id of the shop item a speed-up is sent
// with, which comes from anyShopItem().
constexpr int32_t kSpeedUpItem = 1100;

// An order record: type, id, remaining ms, duration, help asked, subject id, number.
Wire orderRecord(int32_t type, int32_t id, int64_t remaining, int32_t subject, int32_t number)
{
    // The duration is twice the remaining time, so a reader that swaps the two fields shows up:
    // 60000 remaining comes with 120000 of duration, and the tests expect an end time of now() +
    // 60000.
    return Wire().i32(type).i32(id).i64(remaining).i64(remaining * 2).i32(0).i32(subject).i32(number);
}

Wire foodUpdate(int64_t food)
{
    // The amount is the new total, not a change: a player with 1000 food who gets foodUpdate(777)
    // holds 777.
    return Wire().i32(kFood).i64(food);
}

// A notice group of one resource notice that leaves the food at the value.
Wire foodNotices(int64_t food)
{
    return Wire().i32(1).i32(0).i64(5).add(foodUpdate(food));
}

// Counts here are totals that replace what the player holds, in the order id, healthy, wounded,
// other.
Wire troopRecord(int32_t id, int32_t count, int32_t wounded, int32_t other)
{
    return Wire().i32(id).i32(count).i32(wounded).i32(other);
}

// The four worker counts from `first` on, each with a gold update before it (goldFirst) or
// after it; the gold ends at 4.
Wire workersWithGold(int32_t first, bool goldFirst)
{
    Wire wire;
    for (int32_t i = 0; i < 4; ++i) {
        // Distinct gold values 1 to 4 make the position of each update matter. With first = 11 and
        // goldFirst the wire holds gold 1, 11, gold 2, 12, gold 3, 13, gold 4, 14.
        if (goldFirst) wire.add(wire::goldUpdate(i + 1));
        wire.i32(first + i);
        if (!goldFirst) wire.add(wire::goldUpdate(i + 1));
    }
    return wire;
}

// An ally's request for help with a building order: requester 4242 ("Bo"), help count and
// limit, the building and its level.
Wire helpRequestRecord(int32_t orderId, int32_t helpCount, int32_t helpLimit)
{
    // Same field layout as the title holder in TitlesAreListedGrantedAndTakenBack. The two strings
    // make its length vary, so a wrong read here shifts everything after it.
    const Wire requester =
        Wire().i64(4242).i32(0).str("Bo").str("").i32(0).i32(1).i32(2).i32(1).i32(3).i32(0);
    // Unlike orderRecord this carries no times, so it has to be read with
    // createHelpRequestFromBuffer and not with the default reader.
    return Wire().i32(0).i32(orderId).add(requester).i32(helpCount).i32(helpLimit).i32(9).i32(2);
}

// Reads one model object from the wire. The caller owns the returned reference and must release
// it; the buffer is released here, once reading is over.
template <class T>
T* readRecord(const Wire& wire)
{
    MISocketBuffer* buffer = wire.buffer();
    auto* record = new T();
    record->readFromBuffer(buffer);
    buffer->release();
    return record;
}

// Builds an order outside any player. The create function picks the record layout, since a held
// order and an ally's request differ on the wire. The caller checks for null where that matters
// and releases the order.
PendingOrder* readOrder(const Wire& wire,
                        PendingOrder* (*create)(MISocketBuffer*) = &PendingOrder::createFromBuffer)
{
    MISocketBuffer* buffer = wire.buffer();
    PendingOrder* order = create(buffer);
    buffer->release();
    return order;
}

// Finds the first item in the first non-empty shop group among types 0 to 15, so the tests do not
// depend on a given item being on sale. The item still belongs to the shop and must not be
// released; null means that no group had one.
ShopItem* anyShopItem()
{
    for (int32_t type = 0; type < 16; ++type) {
        ShopGroup* group = Shop::sharedShop()->getShopGroup(type);
        if (group != nullptr && group->getShopItems()->count() > 0) {
            return static_cast<ShopItem*>(group->getShopItems()->objectAtIndex(0));
        }
    }
    return nullptr;
}

// The sample data and a current player with buildings 0 and 9, research 101, swordsmen (1),
// knights (2) and spike traps (6, a trap).
class CityMessagesTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on sample data
        // that failed to load.
        ASSERT_FALSE(data.failed);
        player = freshPlayer();
    }

    Player* freshPlayer()
    {
        // Replaces the current player. Objects fetched from the earlier player do not belong to
        // this one, so tests look them up again after the call.
        Player* fresh = installPlayer();
        // A count, then id and level pairs: building 0 at level 3 and building 9 at level 1.
        // Building 12 is left out on purpose of the tests that need a missing one.
        feed(fresh, &Player::readBuildings, Wire().i32(2).i32(0).i32(3).i32(9).i32(1));
        feed(fresh, &Player::readResearches, Wire().i32(1).i32(101).i32(1));
        feed(fresh, &Player::readTroops,
             Wire()
                 .i32(3)
                 .add(troopRecord(1, 10, 4, 0))
                 .add(troopRecord(2, 3, 2, 0))
                 .add(troopRecord(6, 5, 0, 0)));
        // Food starts at 1000 so that a reply which sets it to a small number, or fails to, can be
        // told apart.
        MISocketBuffer* food = foodUpdate(1000).buffer();
        fresh->readPropertyUpdate(food);
        food->release();
        return fresh;
    }

    // Runs one of the player's list readers on a wire. A false return is reported as a test
    // failure, which keeps a badly built set-up record from passing as a message fault.
    static void feed(Player* target, bool (Player::*read)(MISocketBuffer*), const Wire& wire)
    {
        MISocketBuffer* buffer = wire.buffer();
        EXPECT_TRUE((target->*read)(buffer));
        buffer->release();
    }

    // The model state that replies of this family touch.
    static std::string modelState(Player* p)
    {
        // One string makes before and after comparable in a single check, and a mismatch prints
        // the whole state. Only the values listed here are compared.
        std::string state =
            "food " + std::to_string(p->getStoredFood()) + " gold " + std::to_string(p->getGold()) +
            " orders " + std::to_string(p->getPendingOrders()->count()) + " workers " +
            std::to_string(p->getFarmerCount()) + "," + std::to_string(p->getMerchantCount()) + "," +
            std::to_string(p->getMinerCount()) + "," + std::to_string(p->getOfficerCount()) + " reset " +
            std::to_string(p->getWorkerResetTime()) + " heal " + std::to_string(p->getHealEndTime()) +
            " items " + std::to_string(p->getItemCount(kSpeedUpItem)) + " alliance " +
            std::to_string(p->getAllianceId()) + " troops";
        for (unsigned int i = 0; i < p->getTroops()->count(); ++i) {
            auto* troop = static_cast<TroopData*>(p->getTroops()->objectAtIndex(i));
            // Healthy and wounded are written as a pair: the fresh player's troops 1, 2 and 6 give
            // 10/4, 3/2 and 5/0.
            state += " " + std::to_string(troop->getCount()) + "/" + std::to_string(troop->getWoundedCount());
        }
        return state;
    }

    SampleGameData data;
    // Borrowed pointer to the current player. It must be reassigned whenever freshPlayer() runs,
    // or the checks would look at a player the replies no longer reach.
    Player* player = nullptr;
};

// One row of the request table: a factory for the message and the full bytes it must encode to.
// The name only labels a mismatch.
struct Encoding
{
    const char* name;
    std::function<MIProtocol*()> make;
    std::vector<uint8_t> expected;
};

TEST_F(CityMessagesTest, EveryRequestEncodesItsFieldsAfterTheCode)
{
    BuildingData* barrack = readRecord<BuildingData>(Wire().i32(9).i32(1));
    ResearchData* research = readRecord<ResearchData>(Wire().i32(101).i32(1));
    PendingOrder* order = readOrder(orderRecord(0, 77, 1000, 9, 2));
    // A help request uses its own reader, which can return null, so it is checked before the rest
    // of the test goes on.
    PendingOrder* helpRequest =
        readOrder(helpRequestRecord(78, 1, 10), &PendingOrder::createHelpRequestFromBuffer);
    ASSERT_NE(helpRequest, nullptr);
    ShopItem* shopItem = anyShopItem();
    ASSERT_NE(shopItem, nullptr);
    // With no holder the record is a zero flag and the title id, here title 2. The id is what the
    // grant and take-back requests send.
    WonderTitleData* treasurer = readRecord<WonderTitleData>(Wire().i32(0).i32(2));
    // A title the wonder's file lacks: its detail offers both buttons all the same.
    WonderTitleData* unknownTitle = readRecord<WonderTitleData>(Wire().i32(0).i32(999));
    // Confirms that the id is really absent from the data. The rows that expect -1 in place of a
    // title id depend on it.
    ASSERT_EQ(unknownTitle->getTitle(), nullptr);
    auto* shownWonder = new Wonder();
    // Player::create() gives a reference the caller owns, so the receiver is released at the end.
    // Its id does not fit in 32 bits, which shows whether the grant request sends all 64.
    Player* receiver = Player::create();
    receiver->setPlayerId(123456789012LL);
    auto* heal = new CCArray();
    for (int32_t id : {1, 2}) {
        // The array keeps its own reference, so the local one is dropped after adding. Amounts 5
        // and 7 differ from the ids 1 and 2, which makes a swapped pair visible.
        auto* entry = new HospitalParam(TroopCache::sharedTroopCache()->getTroop(id));
        entry->setAmount(id == 1 ? 5 : 7);
        heal->addObject(entry);
        entry->release();
    }
    auto* noHeal = new CCArray();

    // The lambdas capture the locals by reference and run only in the loop below, so every object
    // they name must live until the loop ends. Several rows expect nothing after the code although
    // the constructor takes an argument: the wonder query's origin and the shown wonder stay on
    // the client.
    const std::vector<Encoding> table = {
        {"level up", [&] { return new ProtocolBuildingLevelUp(barrack); },
         expectedRequest(40501, Wire().i32(9))},
        {"cancel", [&] { return new ProtocolPendingOrderCancel(order); },
         expectedRequest(40503, Wire().i32(77))},
        {"speed up with an item", [&] { return new ProtocolPendingOrderSpeedUp(order, shopItem); },
         expectedRequest(40504, Wire().i32(77).i32(shopItem->getId()))},
        {"free speed up", [&] { return new ProtocolPendingOrderSpeedUp(order, nullptr); },
         expectedRequest(40504, Wire().i32(77).i32(-1))},
        {"query workers", [] { return new ProtocolBuildingQueryWorker(); }, expectedRequest(40505)},
        {"assign workers", [] { return new ProtocolBuildingAssignWorker(4, 12); },
         expectedRequest(40506, Wire().i32(4).i32(12))},
        {"free worker reset", [] { return new ProtocolBuildingResetWorker(true); },
         expectedRequest(40507, Wire().i32(1))},
        {"paid worker reset", [] { return new ProtocolBuildingResetWorker(false); },
         expectedRequest(40507, Wire().i32(0))},
        {"ask for help", [&] { return new ProtocolPendingOrderForHelp(order); },
         expectedRequest(40508, Wire().i32(77))},
        {"research", [&] { return new ProtocolResearchLevelUp(research); },
         expectedRequest(40511, Wire().i32(101))},
        {"train", [] { return new ProtocolBuildingTrainTroop(6, 30); },
         expectedRequest(40512, Wire().i32(6).i32(30))},
        {"dismiss", [] { return new ProtocolBuildingDeleteTroop(2); }, expectedRequest(40513, Wire().i32(2))},
        {"heal", [&] { return new ProtocolBuildingHealWounded(heal); },
         expectedRequest(40514, Wire().i32(2).i32(1).i32(5).i32(2).i32(7))},
        {"heal nothing", [&] { return new ProtocolBuildingHealWounded(noHeal); },
         expectedRequest(40514, Wire().i32(0))},
        {"stronghold", [] { return new ProtocolBuildingQueryStronghold(); }, expectedRequest(40515)},
        {"wonder", [] { return new ProtocolBuildingQueryWonder(1); }, expectedRequest(40516)},
        {"wonder titles", [] { return new ProtocolBuildingQueryWonderTitle(); }, expectedRequest(40517)},
        {"wonder enemies", [&] { return new ProtocolBuildingQueryWonderEnemies(shownWonder); },
         expectedRequest(40518)},
        {"wonder tax", [&] { return new ProtocolBuildingWonderTax(shownWonder); }, expectedRequest(40519)},
        {"grant a title", [&] { return new ProtocolAssignWonderTitle(treasurer, receiver); },
         expectedRequest(40520, Wire().i64(123456789012LL).i32(2))},
        {"take a title back", [&] { return new ProtocolUnassignWonderTitle(treasurer); },
         expectedRequest(40521, Wire().i32(2))},
        {"grant a title the data lacks", [&] { return new ProtocolAssignWonderTitle(unknownTitle, receiver); },
         expectedRequest(40520, Wire().i64(123456789012LL).i32(-1))},
        {"take back a title the data lacks", [&] { return new ProtocolUnassignWonderTitle(unknownTitle); },
         expectedRequest(40521, Wire().i32(-1))},
        {"wonder garrison", [] { return new ProtocolBuildingQueryWonderGarrison(); }, expectedRequest(40522)},
    };
    // Each message is built, encoded and released in turn. EXPECT rather than ASSERT lets the
    // remaining rows run after a mismatch.
    for (const Encoding& row : table) {
        MIProtocol* request = row.make();
        EXPECT_EQ(encodedBytes(request), row.expected) << row.name;
        request->release();
    }
    // Released only now because the factories hold plain pointers. The shop item is missing from
    // this list since the shop owns it.
    barrack->release();
    research->release();
    order->release();
    helpRequest->release();
    treasurer->release();
    unknownTitle->release();
    shownWonder->release();
    receiver->release();
    heal->release();
    noHeal->release();
}

// In these replies the order record comes first and the notices after it, the reverse of the
// training reply.
TEST_F(CityMessagesTest, AStartedOrderJoinsThePlayerAndItsNoticesApply)
{
    BuildingData* barrack = player->getBuildingData(9);
    ResearchData* research = player->getResearchData(101);
    struct Row
    {
        const char* name;
        MIProtocol* request;
        int32_t orderId;
        Wire order;
    };
    // Both requests are made while the first player is current, and the loop then installs
    // another. The order must therefore join the player who is current when the reply arrives.
    // Order kinds differ: 0 names building 9, 1 names research 101.
    const std::vector<Row> rows = {
        {"building", new ProtocolBuildingLevelUp(barrack), 41, orderRecord(0, 41, 60000, 9, 2)},
        {"research", new ProtocolResearchLevelUp(research), 42, orderRecord(1, 42, 60000, 101, 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new player per row keeps the count of pending orders at one; without it the second row
        // would also see order 41.
        player = freshPlayer();
        deliverReply(row.request, Wire().add(row.order).add(foodNotices(777)));
        EXPECT_EQ(row.request->getResult(), 0);
        ASSERT_EQ(player->getPendingOrders()->count(), 1u);
        PendingOrder* started = player->getPendingOrder(row.orderId);
        ASSERT_NE(started, nullptr);
        // The record holds a remaining time and the model an end time. The exact comparison needs
        // now() to stand still between the delivery and this line.
        EXPECT_EQ(started->getEndTime(), now() + 60000);
        // getOrder is reached through the concrete classes, so both casts are tried; exactly one
        // succeeds per row. The message must expose the very object the player holds, not a second
        // copy.
        auto* building = dynamic_cast<ProtocolBuildingLevelUp*>(row.request);
        auto* researchUp = dynamic_cast<ProtocolResearchLevelUp*>(row.request);
        EXPECT_EQ(building != nullptr ? building->getOrder() : researchUp->getOrder(), started);
        EXPECT_EQ(player->getStoredFood(), 777);
        row.request->release();
    }
}

TEST_F(CityMessagesTest, AnOrderForWhatThePlayerLacksIsReadButNotKept)
{
    // The log line holds the message code and the order id, so each row proves that its own reply
    // was the one turned away.
    struct Row
    {
        MIProtocol* request;
        Wire order;
        const char* logLine;
    };
    // The wonder (12) is not built; research 102 is not studied.
    const std::vector<Row> rows = {
        {new ProtocolBuildingLevelUp(player->getBuildingData(9)), orderRecord(0, 51, 1000, 12, 1),
         "protocol 40501: order 51 names what the player lacks"},
        {new ProtocolResearchLevelUp(player->getResearchData(101)), orderRecord(1, 52, 1000, 102, 1),
         "protocol 40511: order 52 names what the player lacks"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.logLine);
        player = freshPlayer();
        // Capturing starts before the delivery, since the line is written while the reply is being
        // read.
        CapturedLog log;
        deliverReply(row.request, Wire().add(row.order).add(foodNotices(640)));
        const std::string logged = log.take();
        EXPECT_EQ(row.request->getResult(), 0);
        // Nothing may be left in the buffer: the order has to be read in full even though it is
        // dropped, because the notices start right behind it. If it were skipped, the food below
        // would be taken from the wrong bytes.
        EXPECT_EQ(row.request->getReceiveBuffer()->getRemaining(), 0);
        EXPECT_EQ(player->getPendingOrders()->count(), 0u);
        EXPECT_NE(logged.find(row.logLine), std::string::npos) << logged;
        EXPECT_EQ(player->getStoredFood(), 640);
        row.request->release();
    }
}

TEST_F(CityMessagesTest, AShortageCarriesTheCurrentValueOfWhatLacked)
{
    // A factory instead of a ready message, because each row needs three separate requests.
    struct Row
    {
        const char* name;
        std::function<MIProtocol*()> make;
    };
    // CCArray::create() returns an autoreleased array, so unlike one made with new it is not
    // released by hand here.
    CCArray* noHeal = CCArray::create();
    const std::vector<Row> rows = {
        {"level up", [&] { return new ProtocolBuildingLevelUp(player->getBuildingData(9)); }},
        {"research", [&] { return new ProtocolResearchLevelUp(player->getResearchData(101)); }},
        {"train", [] { return new ProtocolBuildingTrainTroop(1, 5); }},
        {"heal", [&] { return new ProtocolBuildingHealWounded(noHeal); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Also gives the factories their building and research, as they look them up through
        // player when called.
        player = freshPlayer();
        MIProtocol* resource = row.make();
        // The shortage starts with a selector: 0 is followed by a resource update, 1 by an item id
        // and the count left. Here food falls from 1000 to 12.
        deliverFailure(resource, 20013, Wire().i32(0).add(foodUpdate(12)));
        EXPECT_EQ(resource->getErrorCode(), 20013);
        EXPECT_EQ(player->getStoredFood(), 12);
        resource->release();

        MIProtocol* item = row.make();
        deliverFailure(item, 20013, Wire().i32(1).i32(kSpeedUpItem).i32(3));
        EXPECT_EQ(item->getErrorCode(), 20013);
        EXPECT_EQ(player->getItemCount(kSpeedUpItem), 3);
        item->release();

        // Other errors carry nothing.
        MIProtocol* other = row.make();
        // The body looks just like a valid shortage, but with code 20002 it must not be applied.
        // Food stays at 12 from the first failure and does not become 99.
        deliverFailure(other, 20002, Wire().i32(0).add(foodUpdate(99)));
        EXPECT_EQ(player->getStoredFood(), 12);
        other->release();
    }
}

// Replies cut at every byte: each is a failure and leaves the model exactly as it was, even
// where whole records came before the cut.
TEST_F(CityMessagesTest, ARepliesCutShortChangesNothing)
{
    struct Row
    {
        const char* name;
        // Takes the player because the level-up request needs a building of the player installed
        // for that very cut.
        std::function<MIProtocol*(Player*)> make;
        Wire payload;
    };
    // Payloads are complete here, including the leading result: 0 for success, or 1 followed by an
    // error code. deliverPayload adds nothing to them, so the cuts can fall inside those fields as
    // well.
    const std::vector<Row> rows = {
        {"level up", [](Player* p) { return new ProtocolBuildingLevelUp(p->getBuildingData(9)); },
         Wire().i32(0).add(orderRecord(0, 41, 1000, 9, 2)).add(foodNotices(5))},
        {"query workers", [](Player*) { return new ProtocolBuildingQueryWorker(); },
         Wire().i32(0).i64(900).add(workersWithGold(1, true))},
        {"assign workers failed", [](Player*) { return new ProtocolBuildingAssignWorker(4, 1); },
         Wire().i32(1).i32(20014).add(workersWithGold(1, true))},
        {"reset workers", [](Player*) { return new ProtocolBuildingResetWorker(false); },
         Wire()
             .i32(0)
             .i64(900)
             .add(wire::goldUpdate(1))
             .add(foodUpdate(2))
             .add(wire::goldUpdate(3))
             .add(foodUpdate(4))
             .add(wire::goldUpdate(5))},
        {"train", [](Player*) { return new ProtocolBuildingTrainTroop(1, 5); },
         Wire().i32(0).add(foodNotices(5)).add(troopRecord(1, 15, 4, 0))},
        {"heal", [](Player*) { return new ProtocolBuildingHealWounded(CCArray::create()); },
         Wire().i32(0).add(foodNotices(5)).i64(3000).i32(1).add(troopRecord(1, 14, 0, 0))},
        {"heal too soon", [](Player*) { return new ProtocolBuildingHealWounded(CCArray::create()); },
         Wire().i32(1).i32(20010).i64(3000).i32(1).add(troopRecord(1, 14, 0, 0))},
        {"shortage", [](Player*) { return new ProtocolBuildingTrainTroop(1, 5); },
         Wire().i32(1).i32(20013).i32(1).i32(kSpeedUpItem).i32(3)},
    };
    for (const Row& row : rows) {
        // The full length is left out, as that reply would be whole. The level-up payload has 4
        // bytes of result, 36 of order and 28 of notices, so it is tried at 68 lengths, from 0 to
        // 67 bytes.
        for (size_t cut = 0; cut < row.payload.size(); ++cut) {
            SCOPED_TRACE(std::string(row.name) + " cut at " + std::to_string(cut));
            player = freshPlayer();
            // Taken before the request exists, so a change made by its constructor would be caught
            // too.
            const std::string before = modelState(player);
            MIProtocol* request = row.make(player);
            CapturedLog quiet;
            deliverPayload(request, row.payload, cut);
            EXPECT_NE(request->getResult(), 0);
            // This is the check with weight for rows whose payload already reports an error, since
            // their result would not be 0 even if whole. It demands that no count, gold or food
            // value be stored before the rest of the reply has been read.
            EXPECT_EQ(modelState(player), before);
            request->release();
        }
    }
}

TEST_F(CityMessagesTest, ASpeedUpRefreshesTheHeldOrder)
{
    // Order 77 has to be held by the player: the reply is matched to it by id, and held is the
    // object that must change.
    feed(player, &Player::readPendingOrders, Wire().i32(1).add(orderRecord(0, 77, 600000, 9, 2)));
    PendingOrder* held = player->getPendingOrder(77);
    ASSERT_NE(held, nullptr);
    ShopItem* item = anyShopItem();

    auto* paid = new ProtocolPendingOrderSpeedUp(held, item);
    // Reply order for a paid speed-up: item and count left, shop item and times bought, gold, then
    // the order. The four leading numbers have distinct roles, so the checks below cover each one.
    deliverReply(paid, Wire()
                           .i32(kSpeedUpItem)
                           .i32(2)
                           .i32(item->getId())
                           .i32(4)
                           .add(wire::goldUpdate(30))
                           .add(orderRecord(0, 77, 1000, 9, 2)));
    EXPECT_EQ(paid->getResult(), 0);
    // The same object is refreshed in place, from 600000 down to 1000 remaining, so screens that
    // hold the pointer see the new time.
    EXPECT_EQ(held->getEndTime(), now() + 1000);
    EXPECT_EQ(player->getItemCount(kSpeedUpItem), 2);
    EXPECT_EQ(player->getPurchaseCount(item->getId()), 4);
    EXPECT_EQ(player->getGold(), 30);
    paid->release();

    // Without an item the order record comes first.
    auto* free = new ProtocolPendingOrderSpeedUp(held, nullptr);
    deliverReply(free, orderRecord(0, 77, 0, 9, 2));
    EXPECT_EQ(free->getResult(), 0);
    EXPECT_EQ(held->getRemainingTime(), 0);
    free->release();

    // Too early for the free speed-up: the order's state comes back.
    auto* early = new ProtocolPendingOrderSpeedUp(held, nullptr);
    // A failure that still updates the model: code 20014 carries the order record, and held goes
    // from 0 to 2000 remaining.
    deliverFailure(early, 20014, orderRecord(0, 77, 2000, 9, 2));
    EXPECT_EQ(held->getEndTime(), now() + 2000);
    early->release();

    auto* poor = new ProtocolPendingOrderSpeedUp(held, item);
    // With 20013 the reply has the item count and the gold but no order, so held keeps the 2000
    // set just before.
    deliverFailure(poor, 20013, Wire().i32(kSpeedUpItem).i32(0).add(wire::goldUpdate(1)));
    EXPECT_EQ(player->getItemCount(kSpeedUpItem), 0);
    EXPECT_EQ(player->getGold(), 1);
    poor->release();

    // A record of another kind cannot be read into the order: a failure, nothing changed.
    const std::string before = modelState(player);
    auto* wrongKind = new ProtocolPendingOrderSpeedUp(held, item);
    CapturedLog quiet;
    // Same id 77, but kind 1 (research 101) where the held order is kind 0. The record comes last,
    // after an item count of 9 and gold of 30 that can be read without trouble; neither may have
    // taken effect when the order is refused.
    deliverReply(wrongKind, Wire()
                                .i32(kSpeedUpItem)
                                .i32(9)
                                .i32(item->getId())
                                .i32(4)
                                .add(wire::goldUpdate(30))
                                .add(orderRecord(1, 77, 1, 101, 2)));
    EXPECT_NE(wrongKind->getResult(), 0);
    EXPECT_EQ(modelState(player), before);
    // Still the time from the reply with code 20014, so the refused record did not reach the order
    // partly.
    EXPECT_EQ(held->getEndTime(), now() + 2000);
    wrongKind->release();
}

TEST_F(CityMessagesTest, ASpeedUpSentWithACopyOfTheOrderShowsTheNewStateInBoth)
{
    feed(player, &Player::readPendingOrders, Wire().i32(1).add(orderRecord(0, 77, 600000, 9, 2)));
    PendingOrder* held = player->getPendingOrder(77);
    // The clone is a separate object with the same id, owned by this test. Both need refreshing:
    // the player's order is found by id, while the copy is what the request was given.
    PendingOrder* copy = PendingOrder::clone(held);
    auto* request = new ProtocolPendingOrderSpeedUp(copy, nullptr);
    deliverReply(request, orderRecord(0, 77, 1500, 9, 3));
    EXPECT_EQ(held->getEndTime(), now() + 1500);
    EXPECT_EQ(copy->getEndTime(), now() + 1500);
    // The message goes on pointing at the order it was sent with; it does not switch to the
    // player's one.
    EXPECT_EQ(request->getOrder(), copy);
    request->release();
    copy->release();
}

TEST_F(CityMessagesTest, ASpeedUpForAnOrderNoLongerHeldReadsNoFurther)
{
    // Built outside the player, so a lookup of id 78 finds nothing.
    PendingOrder* gone = readOrder(orderRecord(0, 78, 600000, 9, 2));
    const std::string before = modelState(player);
    auto* request = new ProtocolPendingOrderSpeedUp(gone, nullptr);
    CapturedLog log;
    deliverReply(request, orderRecord(0, 78, 1000, 9, 2));
    // The order's absence is logged but is not an error: the result stays 0, and even the order
    // the request was sent with keeps its 600000.
    EXPECT_NE(log.take().find("protocol 40504: order 78 is no longer held"), std::string::npos);
    EXPECT_EQ(request->getResult(), 0);
    EXPECT_EQ(gone->getEndTime(), now() + 600000);
    EXPECT_EQ(modelState(player), before);
    request->release();
    gone->release();
}

TEST_F(CityMessagesTest, WorkerRepliesSetTheCountsAndTheResetTime)
{
    // Counts rise by one per kind, so first = 11 means 11, 12, 13 and 14 and a swapped pair is
    // noticed. Gold of 4 shows that the last of the four updates was applied.
    const auto expectWorkers = [&](int32_t first) {
        EXPECT_EQ(player->getFarmerCount(), first);
        EXPECT_EQ(player->getMerchantCount(), first + 1);
        EXPECT_EQ(player->getMinerCount(), first + 2);
        EXPECT_EQ(player->getOfficerCount(), first + 3);
        EXPECT_EQ(player->getGold(), 4);
    };
    auto* query = new ProtocolBuildingQueryWorker();
    deliverReply(query, Wire().i64(900).add(workersWithGold(11, true)));
    expectWorkers(11);
    EXPECT_EQ(player->getWorkerResetTime(), now() + 900);
    query->release();

    auto* assign = new ProtocolBuildingAssignWorker(4, 3);
    // A successful assignment sends bare counts without gold. The gold check in expectWorkers
    // holds here only because the query above left 4.
    deliverReply(assign, Wire().i32(3).i32(4).i32(5).i32(6));
    expectWorkers(3);
    assign->release();

    // Clears the 4 left over from before, so the next gold check can pass only through the
    // failure's own updates.
    player->setGold(0);
    auto* failedAssign = new ProtocolBuildingAssignWorker(4, 99);
    // The refused request asked for 99 workers, but the counts that end up in the model are the
    // server's 1 to 4.
    deliverFailure(failedAssign, 20013, workersWithGold(1, true));
    expectWorkers(1);
    failedAssign->release();

    // A reset sends everyone to idle whatever the counts were.
    auto* reset = new ProtocolBuildingResetWorker(true);
    // A time and five resource updates, with no counts in them: the message itself must set the
    // workers to zero. The updates apply in order, so food ends at the last value, 4.
    deliverReply(reset, Wire()
                            .i64(7200)
                            .add(wire::goldUpdate(9))
                            .add(foodUpdate(1))
                            .add(foodUpdate(2))
                            .add(foodUpdate(3))
                            .add(foodUpdate(4)));
    EXPECT_EQ(player->getFarmerCount() + player->getMerchantCount() + player->getMinerCount() +
                  player->getOfficerCount(),
              0);
    EXPECT_EQ(player->getWorkerResetTime(), now() + 7200);
    EXPECT_EQ(player->getStoredFood(), 4);
    reset->release();

    // A reset that came too early gives back the counts and the time.
    auto* early = new ProtocolBuildingResetWorker(true);
    // Here each count comes before its gold update, the opposite of the query's reply. Reading
    // them the other way round would take a resource id for a count.
    deliverFailure(early, 20014, Wire().i64(500).add(workersWithGold(21, false)));
    EXPECT_EQ(player->getWorkerResetTime(), now() + 500);
    expectWorkers(21);
    early->release();

    player->setGold(0);
    auto* paid = new ProtocolBuildingResetWorker(false);
    // A paid reset that fails sends one gold update and then the counts, but no time. That is why
    // the reset time is expected to be still now() + 500 from the failure before.
    deliverFailure(paid, 20013, Wire().add(wire::goldUpdate(0)).add(workersWithGold(31, false)));
    expectWorkers(31);
    EXPECT_EQ(player->getWorkerResetTime(), now() + 500);
    paid->release();
}

TEST_F(CityMessagesTest, AskingForHelpMarksTheOrderAndLeavingTheAllianceIsNoticed)
{
    // The order is not held by the player, which shows that the mark is set on the object the
    // request was given.
    PendingOrder* order = readOrder(orderRecord(0, 77, 1000, 9, 2));
    player->setAllianceId(8);
    auto* asked = new ProtocolPendingOrderForHelp(order);
    deliverReply(asked);
    EXPECT_TRUE(order->isHelpAsked());
    asked->release();

    // The mark is cleared first, so it can only come back through the handling of code 20008,
    // which means that help was already asked for and is treated like success.
    order->setHelpAsked(false);
    auto* already = new ProtocolPendingOrderForHelp(order);
    deliverFailure(already, 20008);
    EXPECT_TRUE(order->isHelpAsked());
    already->release();

    auto* alone = new ProtocolPendingOrderForHelp(order);
    // Code 20025 has no body. The message concludes by itself that the player has no alliance and
    // changes the id from 8 to -1.
    deliverFailure(alone, 20025);
    EXPECT_EQ(player->getAllianceId(), -1);
    alone->release();
    order->release();
}

TEST_F(CityMessagesTest, HelpingAnAllyGrantsARewardOrReportsWhy)
{
    PendingOrder* request = readOrder(orderRecord(0, 77, 1000, 9, 2));
    // An order record has no help limit, so it is set by hand; the code 20011 case further down
    // needs it.
    request->setHelpLimit(10);
    auto* help = new ProtocolPendingOrderHelp(request);
    // Gold and food totals come first, then the reward list: a count of one, the food id and an
    // amount of 300. Gold takes a new value in each reply of this test, 50 to 53, so a reply that
    // was not applied cannot hide behind an earlier one.
    deliverReply(help, Wire().add(wire::goldUpdate(50)).add(foodUpdate(60)).i32(1).i32(kFood).i64(300));
    EXPECT_EQ(help->getResult(), 0);
    ASSERT_EQ(help->getRewards()->count(), 1u);
    EXPECT_EQ(static_cast<Reward*>(help->getRewards()->objectAtIndex(0))->getAmount(), 300);
    EXPECT_EQ(player->getGold(), 50);
    help->release();

    auto* full = new ProtocolPendingOrderHelp(request);
    deliverFailure(full, 20011, wire::goldUpdate(51));
    // The reply brings only gold. The count is raised to the order's own limit of 10, which marks
    // the request as full.
    EXPECT_EQ(request->getHelpCount(), 10);
    EXPECT_EQ(player->getGold(), 51);
    full->release();

    auto* twice = new ProtocolPendingOrderHelp(request);
    // Code 20019 carries both gold and food, while 20011 and 20009 carry gold alone. Reading food
    // in those would run past the end of the reply.
    deliverFailure(twice, 20019, Wire().add(wire::goldUpdate(52)).add(foodUpdate(62)));
    EXPECT_EQ(twice->getResult(), 1);
    EXPECT_EQ(player->getStoredFood(), 62);
    twice->release();

    auto* gone = new ProtocolPendingOrderHelp(request);
    deliverFailure(gone, 20009, wire::goldUpdate(53));
    EXPECT_EQ(player->getGold(), 53);
    gone->release();

    player->setAllianceId(8);
    auto* alone = new ProtocolPendingOrderHelp(request);
    deliverFailure(alone, 20025);
    EXPECT_EQ(player->getAllianceId(), -1);
    alone->release();
    request->release();
}

TEST_F(CityMessagesTest, AHelpQueryListsTheRequests)
{
    // Of the two arguments, the second is the one that marks the query as sent from the help
    // popup; the server's reply does not mention it.
    auto* query = new ProtocolPendingOrderQueryHelp(0, 1);
    deliverReply(query, Wire().i32(2).add(helpRequestRecord(78, 1, 10)).add(helpRequestRecord(79, 4, 5)));
    EXPECT_EQ(query->getResult(), 0);
    EXPECT_TRUE(query->isFromHelpPopup());
    ASSERT_EQ(query->getOrders()->count(), 2u);
    // The second entry is checked because it reads correctly only if the first, with its strings,
    // was consumed to the exact byte.
    auto* second = static_cast<PendingOrder*>(query->getOrders()->objectAtIndex(1));
    EXPECT_EQ(second->getOrderId(), 79);
    EXPECT_EQ(second->getHelpLimit(), 5);
    ASSERT_NE(second->getRequester(), nullptr);
    EXPECT_EQ(second->getRequester()->getPlayerId(), 4242);
    query->release();

    // A zero or negative count is an empty list and a success, not an error; -3 must not turn into
    // a huge unsigned number of reads.
    for (int32_t count : {0, -3}) {
        auto* none = new ProtocolPendingOrderQueryHelp(1, 0);
        deliverReply(none, Wire().i32(count));
        EXPECT_EQ(none->getResult(), 0);
        EXPECT_EQ(none->getOrders()->count(), 0u);
        none->release();
    }

    // A list cut inside its second record lists nothing.
    auto* cut = new ProtocolPendingOrderQueryHelp(0, 0);
    const Wire reply =
        Wire().i32(0).i32(2).add(helpRequestRecord(78, 1, 10)).add(helpRequestRecord(79, 4, 5));
    CapturedLog quiet;
    // Three bytes short cuts into the last number of the second record. The first request was
    // whole by then, yet it must not be listed.
    deliverPayload(cut, reply, reply.size() - 3);
    EXPECT_NE(cut->getResult(), 0);
    EXPECT_EQ(cut->getOrders()->count(), 0u);
    cut->release();

    player->setAllianceId(8);
    auto* alone = new ProtocolPendingOrderQueryHelp(0, 0);
    deliverFailure(alone, 20025);
    EXPECT_EQ(player->getAllianceId(), -1);
    alone->release();
}

TEST_F(CityMessagesTest, TrapsBecomeAnOrderAndTroopsArriveAtOnce)
{
    // What follows the notices depends on the troop asked for: trap 6 brings an order record,
    // troops 1 and 4 a troop record. The leading 0 is an empty notice group.
    auto* traps = new ProtocolBuildingTrainTroop(6, 20);
    deliverReply(traps, Wire().i32(0).add(orderRecord(2, 61, 30000, 6, 20)));
    ASSERT_EQ(player->getPendingOrders()->count(), 1u);
    EXPECT_EQ(traps->getOrder(), player->getPendingOrder(61));
    // Building 20 traps has only started, so the count stays at the 5 of the fresh player.
    EXPECT_EQ(player->getTroopData(6)->getCount(), 5);
    traps->release();

    auto* swordsmen = new ProtocolBuildingTrainTroop(1, 5);
    // The troop record holds totals: 15 replaces the 10 held before and is not added to it. It
    // comes after the notices, so those must be read fully first.
    deliverReply(swordsmen, Wire().add(foodNotices(300)).add(troopRecord(1, 15, 4, 2)));
    EXPECT_EQ(swordsmen->getOrder(), nullptr);
    // Still the trap order from above; training swordsmen adds none.
    EXPECT_EQ(player->getPendingOrders()->count(), 1u);
    EXPECT_EQ(player->getTroopData(1)->getCount(), 15);
    EXPECT_EQ(player->getTroopData(1)->getOtherCount(), 2);
    EXPECT_EQ(player->getStoredFood(), 300);
    swordsmen->release();

    // A troop the player never had is added.
    auto* archers = new ProtocolBuildingTrainTroop(4, 8);
    deliverReply(archers, Wire().i32(0).add(troopRecord(4, 8, 0, 0)));
    ASSERT_NE(player->getTroopData(4), nullptr);
    EXPECT_EQ(player->getTroopData(4)->getCount(), 8);
    archers->release();
}

TEST_F(CityMessagesTest, DismissingEmptiesTheTroopAndHealingRestoresTheWounded)
{
    // The reply has no body, so the message clears the troop by itself. Troop 2 goes from 3
    // healthy and 2 wounded to zero but stays in the player's list.
    auto* dismiss = new ProtocolBuildingDeleteTroop(2);
    deliverReply(dismiss);
    EXPECT_EQ(player->getTroopData(2)->getCount(), 0);
    EXPECT_EQ(player->getTroopData(2)->getWoundedCount(), 0);
    dismiss->release();

    // Success and the two errors bring the same state: a heal time, a count and troop records.
    // Only success puts notices in front of it, so the two paths start reading at different
    // places.
    for (int32_t error : {0, 20014, 20010}) {
        SCOPED_TRACE(error);
        player = freshPlayer();
        auto* heal = new ProtocolBuildingHealWounded(CCArray::create());
        const Wire state = Wire().i64(45000).i32(1).add(troopRecord(1, 14, 0, 0));
        if (error == 0) {
            deliverReply(heal, Wire().add(foodNotices(100)).add(state));
            EXPECT_EQ(player->getStoredFood(), 100);
        } else {
            deliverFailure(heal, error, state);
        }
        EXPECT_EQ(player->getHealEndTime(), now() + 45000);
        EXPECT_EQ(player->getTroopData(1)->getCount(), 14);
        EXPECT_EQ(player->getTroopData(1)->getWoundedCount(), 0);
        // Troop 2 is not named in the reply, so its 2 wounded remain. The records update single
        // troops and do not replace the list.
        EXPECT_EQ(player->getTroopData(2)->getWoundedCount(), 2);
        heal->release();
    }
}

TEST_F(CityMessagesTest, StrongholdAndWonderRepliesFillTheirObjects)
{
    auto* stronghold = new ProtocolBuildingQueryStronghold();
    deliverReply(stronghold, Wire().i32(250));
    EXPECT_EQ(player->getStationedTroop(), 250);
    stronghold->release();

    // Held by nobody: neither alliance nor king.
    auto* query = new ProtocolBuildingQueryWonder(1);
    deliverReply(query, Wire().i32(0).i32(3).i32(1).i64(1000).i64(-1));
    ASSERT_NE(query->getWonder(), nullptr);
    EXPECT_EQ(query->getOrigin(), 1);
    // With the first field 0, the names are left out of the reply and the next number, 3, is
    // already the count. Null is how the object says that nobody holds the wonder.
    EXPECT_EQ(query->getWonder()->getHoldingAllianceName(), nullptr);
    EXPECT_EQ(query->getWonder()->getKing(), nullptr);
    EXPECT_EQ(query->getWonder()->getCount(), 3);
    // Borrowed from the query, which is released only after the enemy and tax requests below have
    // finished with it.
    Wonder* wonder = query->getWonder();

    // Times near the int64 limits stop there instead of overflowing.
    auto* farOff = new ProtocolBuildingQueryWonder(0);
    deliverReply(farOff, Wire().i32(0).i32(0).i32(0).i64(INT64_MAX).i64(INT64_MAX - 1));
    ASSERT_NE(farOff->getWonder(), nullptr);
    EXPECT_EQ(farOff->getWonder()->getControlEndTime(), INT64_MAX);
    EXPECT_EQ(farOff->getWonder()->getProtectionEndTime(), INT64_MAX);
    farOff->release();

    // These queries also write to the wonder they were given: its count drops from 3 to 0 here and
    // becomes 2 with the next reply, following the number of armies listed.
    auto* none = new ProtocolBuildingQueryWonderEnemies(wonder);
    deliverReply(none, Wire().i32(0));
    EXPECT_EQ(none->getArmies()->count(), 0u);
    EXPECT_EQ(wonder->getCount(), 0);
    none->release();

    auto* enemies = new ProtocolBuildingQueryWonderEnemies(wonder);
    // Two armies of three numbers each after the count. The second is checked, so the first must
    // have been read at its right length.
    deliverReply(enemies, Wire().i32(2).i32(5).i32(9).i32(7).i32(6).i32(6).i32(7));
    ASSERT_EQ(enemies->getArmies()->count(), 2u);
    EXPECT_EQ(static_cast<TroopArmy*>(enemies->getArmies()->objectAtIndex(1))->getTotalAmount(), 6);
    EXPECT_EQ(wonder->getCount(), 2);
    enemies->release();

    // Set by the 1 in the query's reply. Checking it first makes the false below a real change,
    // made on a successful tax request whose reply has no body.
    EXPECT_TRUE(wonder->getFlag());
    auto* tax = new ProtocolBuildingWonderTax(wonder);
    deliverReply(tax);
    EXPECT_FALSE(wonder->getFlag());
    tax->release();
    query->release();

    auto* garrison = new ProtocolBuildingQueryWonderGarrison();
    // Current size, maximum, then a count of one slot whose record includes its name.
    deliverReply(garrison, Wire().i32(40).i32(100).i32(1).i32(1).str("north").i64(12).i32(3));
    EXPECT_EQ(garrison->getGarrisonSize(), 40);
    EXPECT_EQ(garrison->getGarrisonSizeMax(), 100);
    ASSERT_EQ(garrison->getSlots()->count(), 1u);
    EXPECT_STREQ(static_cast<TroopArmySlot*>(garrison->getSlots()->objectAtIndex(0))->getName()->getCString(),
                 "north");
    garrison->release();
}

TEST_F(CityMessagesTest, TitlesAreListedGrantedAndTakenBack)
{
    auto* titles = new ProtocolBuildingQueryWonderTitle();
    const Wire holder = Wire().i64(99).i32(0).str("Ada").str("").i32(0).i32(3).i32(4).i32(1).i32(2).i32(0);
    // Two entries. The first has flag 1, the holder and title id 1; the second has flag 0, no
    // holder and title id 2. The id follows the optional holder, so a missed flag would misplace
    // it.
    deliverReply(titles, Wire().i32(2).i32(1).add(holder).i32(1).i32(0).i32(2));
    ASSERT_EQ(titles->getTitles()->count(), 2u);
    // Both entries belong to the title query, so that message is released last, after the grant
    // and the take-back have used them.
    auto* held = static_cast<WonderTitleData*>(titles->getTitles()->objectAtIndex(0));
    auto* free = static_cast<WonderTitleData*>(titles->getTitles()->objectAtIndex(1));
    ASSERT_NE(held->getHolder(), nullptr);
    EXPECT_EQ(held->getHolder()->getPlayerId(), 99);
    EXPECT_EQ(free->getHolder(), nullptr);

    Player* receiver = Player::create();
    auto* grant = new ProtocolAssignWonderTitle(free, receiver);
    deliverReply(grant);
    // Neither reply has a body: on success the message changes the title it was given, so the list
    // shown to the player is up to date without another query.
    EXPECT_EQ(free->getHolder(), receiver);
    grant->release();

    auto* takeBack = new ProtocolUnassignWonderTitle(held);
    deliverReply(takeBack);
    EXPECT_EQ(held->getHolder(), nullptr);
    takeBack->release();
    receiver->release();

    // A count the reply cannot hold is a failure and lists nothing.
    auto* hostile = new ProtocolBuildingQueryWonderTitle();
    // The count claims 2147483647 entries, but only 8 bytes follow, enough for one free title. The
    // result must turn into a failure even though the server reported success, and the entry that
    // fits is not kept.
    deliverReply(hostile, Wire().i32(0x7fffffff).i32(0).i32(1));
    EXPECT_NE(hostile->getResult(), 0);
    EXPECT_EQ(hostile->getTitles()->count(), 0u);
    hostile->release();
    titles->release();
}

// Over the real socket: the request as the server sees it, and the model and message filled
// when the main layer gets the reply.
TEST_F(ProtocolRoundTripTest, AWorkerQueryGoesOutAndTheCountsAreInTheModelWhenTheScreenSeesIt)
{
    Player* player = Player::create();
    Player::setSharedPlayer(player);
    giveHero(player);
    // The shared player keeps a reference, which is why the pointer may still be used after this
    // release.
    player->release();
    auto* request = new ProtocolBuildingQueryWorker();
    const LoopbackServer::Frame frame = send(request);
    EXPECT_EQ(frame.payload, expectedRequest(40505));
    // The reply carries the serial of the request's frame, which ties it to the waiting message.
    // The result field is not in these bytes; they start at the reset time.
    server.reply(frame.serial,
                 LoopbackServer::Fields().raw(Wire().i64(900).add(workersWithGold(11, true)).bytes()));
    // Replies arrive asynchronously, so the loop is pumped until the log shows this one was
    // handled. ASSERT stops the test on a timeout, before it reads counts that were never filled
    // in.
    ASSERT_TRUE(pumpUntilLogged("reply 40505"));
    EXPECT_EQ(player->getFarmerCount(), 11);
    EXPECT_EQ(player->getOfficerCount(), 14);
    EXPECT_EQ(player->getGold(), 4);
}

TEST_F(ProtocolRoundTripTest, AWonderTitleListComesBackOverTheSocket)
{
    auto* request = new ProtocolBuildingQueryWonderTitle();
    // The extra reference keeps the message alive after it has been handled, as its result and
    // titles are read afterwards. The worker test needs none because it looks only at the player.
    request->retain();
    const LoopbackServer::Frame frame = send(request);
    EXPECT_EQ(frame.payload, expectedRequest(40517));
    // A list of one: flag 0 for no holder, then title id 3.
    server.reply(frame.serial, LoopbackServer::Fields().int32(1).int32(0).int32(3));
    ASSERT_TRUE(pumpUntilLogged("reply 40517"));
    EXPECT_EQ(request->getResult(), 0);
    ASSERT_EQ(request->getTitles()->count(), 1u);
    request->release();
}

}  // namespace
