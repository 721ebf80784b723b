/*
 * Appends building, research, order, troop and wonder requests to the caller's list of message
 * cases, each as a message code and a function that builds the request when called. Several
 * requests need a game record as argument, and the helpers make one by writing its fields to a
 * socket buffer and letting the record's own reader parse them. The template with then passes the
 * record to the request and releases the maker's reference; makers with two arguments do the same
 * by hand. Objects taken from the shared shop and troop cache are borrowed and are not released.
 */
#include "MessageCases.h"

#include "core/CCArray.h"
#include "data/city/BuildingData.h"
#include "data/city/ResearchData.h"
#include "data/city/Wonder.h"
#include "data/city/WonderTitleData.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "data/items/ShopItem.h"
#include "data/troops/TroopCache.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "protocol/city/ProtocolAssignWonderTitle.h"
#include "protocol/city/ProtocolBuildingAssignWorker.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "protocol/city/ProtocolBuildingQueryStronghold.h"
#include "protocol/city/ProtocolBuildingQueryWonder.h"
#include "protocol/city/ProtocolBuildingQueryWonderEnemies.h"
#include "protocol/city/ProtocolBuildingQueryWonderGarrison.h"
#include "protocol/city/ProtocolBuildingQueryWonderTitle.h"
#include "protocol/city/ProtocolBuildingQueryWorker.h"
#include "protocol/city/ProtocolBuildingResetWorker.h"
#include "protocol/city/ProtocolBuildingWonderTax.h"
#include "protocol/city/ProtocolResearchLevelUp.h"
#include "protocol/city/ProtocolUnassignWonderTitle.h"
#include "protocol/orders/ProtocolPendingOrderCancel.h"
#include "protocol/orders/ProtocolPendingOrderForHelp.h"
#include "protocol/orders/ProtocolPendingOrderHelp.h"
#include "protocol/orders/ProtocolPendingOrderQueryHelp.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "protocol/troops/HospitalParam.h"
#include "protocol/troops/ProtocolBuildingDeleteTroop.h"
#include "protocol/troops/ProtocolBuildingHealWounded.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"

namespace {

// A record read from an id and a number, as the player's lists hold them.
template <class T>
T* idRecord(int32_t id, int32_t number)
{
    // Two 32-bit values fill 8 of the 16 bytes. They must be written in the order the record reads
    // them: idRecord<BuildingData>(9, 1) gives the reader 9 first, then 1.
    auto* buffer = new MISocketBuffer(16);
    buffer->writeInt32(id);
    buffer->writeInt32(number);
    auto* record = new T();
    record->readFromBuffer(buffer);
    // The buffer is needed only while the record reads from it; the record is returned with its
    // creator's reference, which the caller must release.
    buffer->release();
    return record;
}

// A building order of id 1, which the player may or may not hold.
PendingOrder* order()
{
    // The result comes with a reference for the caller to give up, either through with or by an
    // explicit release.
    return PendingOrder::createByType(0);
}

// An ally's request for help with building 9 at level 2, as the alliance's help list reads it: it
// always names its requester (4242, "Bo").
PendingOrder* helpRequest()
{
    // The order and width of these writes are the format createHelpRequestFromBuffer reads, so a
    // field added, dropped or resized shifts all that follow. The numbers take 60 bytes (4 + 4 + 8
    // + 4, then ten times 4), which leaves 68 of the 128 for the two strings.
    auto* buffer = new MISocketBuffer(128);
    buffer->writeInt32(0);
    buffer->writeInt32(1);
    // The requester's id is 64 bits wide, unlike the fields around it.
    buffer->writeInt64(4242);
    buffer->writeInt32(0);
    buffer->writeString("Bo");
    buffer->writeString("");
    // The last two values are the building, 9, and its level, 2.
    for (int32_t value : {0, 1, 2, 1, 3, 0, 0, 5, 9, 2}) buffer->writeInt32(value);
    PendingOrder* request = PendingOrder::createHelpRequestFromBuffer(buffer);
    buffer->release();
    return request;
}

// Returns the first item of shop group 1, or null when the group is missing or empty, so the
// speed-up request can be built with no item. The item still belongs to the shop, and releasing it
// would take away a reference the shop relies on.
ShopItem* speedUpItem()
{
    ShopGroup* group = Shop::sharedShop()->getShopGroup(1);
    if (group == nullptr || group->getShopItems()->count() == 0) return nullptr;
    return static_cast<ShopItem*>(group->getShopItems()->objectAtIndex(0));
}

// Hands the object to the request, which retains it, and drops the case's reference.
template <class Request, class Object>
MIProtocol* with(Object* object)
{
    // The request has to be built before the release: the object arrives with one reference, the
    // request adds its own, and the release leaves just that one. Released first, the object would
    // be gone before the request could retain it.
    auto* request = new Request(object);
    if (object != nullptr) object->release();
    return request;
}

}  // namespace

// Only adds entries; shop and troop lookups happen inside the makers, so those tables must be
// loaded before a maker is called.
void addCityMessageCases(std::vector<MessageCase>& cases)
{
    cases.push_back({ProtocolBuildingLevelUp::kCode, []() -> MIProtocol* {
                         return with<ProtocolBuildingLevelUp>(idRecord<BuildingData>(9, 1));
                     }});
    cases.push_back({ProtocolPendingOrderCancel::kCode,
                     []() -> MIProtocol* { return with<ProtocolPendingOrderCancel>(order()); }});
    // Written out because with takes a single object and would release it. Here the order is the
    // maker's to release, while the item is borrowed from the shop and may be null.
    cases.push_back({ProtocolPendingOrderSpeedUp::kCode, []() -> MIProtocol* {
                         PendingOrder* speeded = order();
                         auto* request = new ProtocolPendingOrderSpeedUp(speeded, speedUpItem());
                         speeded->release();
                         return request;
                     }});
    cases.push_back({ProtocolBuildingQueryWorker::kCode,
                     []() -> MIProtocol* { return new ProtocolBuildingQueryWorker(); }});
    cases.push_back({ProtocolBuildingAssignWorker::kCode,
                     []() -> MIProtocol* { return new ProtocolBuildingAssignWorker(4, 2); }});
    cases.push_back({ProtocolBuildingResetWorker::kCode,
                     []() -> MIProtocol* { return new ProtocolBuildingResetWorker(true); }});
    cases.push_back({ProtocolPendingOrderForHelp::kCode,
                     []() -> MIProtocol* { return with<ProtocolPendingOrderForHelp>(order()); }});
    cases.push_back({ProtocolPendingOrderHelp::kCode,
                     []() -> MIProtocol* { return with<ProtocolPendingOrderHelp>(helpRequest()); }});
    cases.push_back({ProtocolPendingOrderQueryHelp::kCode,
                     []() -> MIProtocol* { return new ProtocolPendingOrderQueryHelp(0, 0); }});
    cases.push_back({ProtocolResearchLevelUp::kCode, []() -> MIProtocol* {
                         return with<ProtocolResearchLevelUp>(idRecord<ResearchData>(101, 1));
                     }});
    cases.push_back({ProtocolBuildingTrainTroop::kCode,
                     []() -> MIProtocol* { return new ProtocolBuildingTrainTroop(1, 5); }});
    // The same code and second argument as the case above, with 6 in place of 1 as the first.
    cases.push_back({ProtocolBuildingTrainTroop::kCode,
                     []() -> MIProtocol* { return new ProtocolBuildingTrainTroop(6, 5); }});
    cases.push_back({ProtocolBuildingDeleteTroop::kCode,
                     []() -> MIProtocol* { return new ProtocolBuildingDeleteTroop(1); }});
    // References go down a chain: the array retains the entry, so the entry's first reference can
    // go at once, and with does the same for the array once the request holds it. The troop comes
    // from the shared cache and is not released.
    cases.push_back({ProtocolBuildingHealWounded::kCode, []() -> MIProtocol* {
                         auto* entries = new CCArray();
                         auto* entry = new HospitalParam(TroopCache::sharedTroopCache()->getTroop(1));
                         entry->setAmount(3);
                         entries->addObject(entry);
                         entry->release();
                         return with<ProtocolBuildingHealWounded>(entries);
                     }});
    cases.push_back({ProtocolBuildingQueryStronghold::kCode,
                     []() -> MIProtocol* { return new ProtocolBuildingQueryStronghold(); }});
    cases.push_back({ProtocolBuildingQueryWonder::kCode,
                     []() -> MIProtocol* { return new ProtocolBuildingQueryWonder(0); }});
    cases.push_back({ProtocolBuildingQueryWonderTitle::kCode,
                     []() -> MIProtocol* { return new ProtocolBuildingQueryWonderTitle(); }});
    // A Wonder straight from its constructor, with no fields read into it; with releases the
    // reference that new gave.
    cases.push_back({ProtocolBuildingQueryWonderEnemies::kCode,
                     []() -> MIProtocol* { return with<ProtocolBuildingQueryWonderEnemies>(new Wonder()); }});
    cases.push_back({ProtocolBuildingWonderTax::kCode,
                     []() -> MIProtocol* { return with<ProtocolBuildingWonderTax>(new Wonder()); }});
    // Two objects go into one request, so both are released by hand after it is built. The title
    // is read from 0 and 1, and the receiver is a new player rather than the shared one.
    cases.push_back({ProtocolAssignWonderTitle::kCode, []() -> MIProtocol* {
                         WonderTitleData* title = idRecord<WonderTitleData>(0, 1);
                         Player* receiver = Player::create();
                         auto* request = new ProtocolAssignWonderTitle(title, receiver);
                         title->release();
                         receiver->release();
                         return request;
                     }});
    // One object is enough to take a title away, so with can do the release.
    cases.push_back({ProtocolUnassignWonderTitle::kCode, []() -> MIProtocol* {
                         return with<ProtocolUnassignWonderTitle>(idRecord<WonderTitleData>(0, 1));
                     }});
    cases.push_back({ProtocolBuildingQueryWonderGarrison::kCode,
                     []() -> MIProtocol* { return new ProtocolBuildingQueryWonderGarrison(); }});
}
