#include "MessageCases.h"

#include "core/CCArray.h"
#include "data/TroopCache.h"
#include "model/Player.h"
#include "model/TroopArmy.h"
#include "model/WorldMapItemCamp.h"
#include "model/WorldMapItemCity.h"
#include "model/WorldMapItemLair.h"
#include "model/WorldMapItemResource.h"
#include "protocol/ProtocolArmyQueryDetail.h"
#include "protocol/ProtocolArmyQueryList.h"
#include "protocol/ProtocolArmyQueryRallyStatus.h"
#include "protocol/ProtocolArmyReturn.h"
#include "protocol/ProtocolClaimCampaignReward.h"
#include "protocol/ProtocolMapAttackCamp.h"
#include "protocol/ProtocolMapAttackCity.h"
#include "protocol/ProtocolMapAttackLair.h"
#include "protocol/ProtocolMapAttackWonder.h"
#include "protocol/ProtocolMapBookmarkSave.h"
#include "protocol/ProtocolMapCamp.h"
#include "protocol/ProtocolMapGarrison.h"
#include "protocol/ProtocolMapHarvest.h"
#include "protocol/ProtocolMapPlayerQuery.h"
#include "protocol/ProtocolMapQuery.h"
#include "protocol/ProtocolMapScout.h"
#include "protocol/ProtocolMapTeleport.h"
#include "protocol/ProtocolQueryCampaignData.h"
#include "protocol/TroopParam.h"

namespace {

// Two troop choices of the sample data (an unknown id leaves the troop null, sent as -1).
CCArray* troops()
{
    CCArray* list = CCArray::create();
    for (int32_t id : {1, 2}) {
        auto* entry = new TroopParam(TroopCache::sharedTroopCache()->getTroop(id), 10 * id);
        list->addObject(entry);
        entry->release();
    }
    return list;
}

// A cell of the class at (12, 34); autoreleased.
template <class T>
T* cell()
{
    T* item = new T();
    item->setRow(12);
    item->setColumn(34);
    item->autorelease();
    return item;
}

TroopArmy* camp()
{
    TroopArmy* army = TroopArmy::create();
    army->setLocationKind(1);
    army->setLocation(cell<WorldMapItemCamp>());
    army->autorelease();
    return army;
}

}  // namespace

void addWorldMapMessageCases(std::vector<MessageCase>& cases)
{
    // The sample world's window holds more than a million cells: refilling one at every cut
    // would take minutes, so these go without one.
    cases.push_back({40601, []() -> MIProtocol* { return new ProtocolMapQuery(nullptr, 400, 400); }});
    cases.push_back({40602, []() -> MIProtocol* { return new ProtocolMapBookmarkSave("home", 12, 34); }});
    cases.push_back({40605, []() -> MIProtocol* {
                         return new ProtocolMapHarvest(cell<WorldMapItemResource>(), troops());
                     }});
    cases.push_back({40606, []() -> MIProtocol* {
                         Player* owner = Player::create();
                         owner->autorelease();
                         return new ProtocolMapPlayerQuery(cell<WorldMapItemCity>(), owner);
                     }});
    cases.push_back({40607, []() -> MIProtocol* {
                         return new ProtocolMapAttackCity(cell<WorldMapItemCity>(), troops(), 77, 1);
                     }});
    cases.push_back(
        {40608, []() -> MIProtocol* { return new ProtocolMapScout(cell<WorldMapItemCity>(), 77); }});
    cases.push_back(
        {40609, []() -> MIProtocol* { return new ProtocolMapCamp(cell<WorldMapItem>(), troops()); }});
    cases.push_back({40610, []() -> MIProtocol* { return new ProtocolMapGarrison(nullptr, troops()); }});
    cases.push_back({40611, []() -> MIProtocol* {
                         return new ProtocolMapAttackLair(cell<WorldMapItemLair>(), troops());
                     }});
    cases.push_back({40614, []() -> MIProtocol* { return new ProtocolMapAttackWonder(troops(), 0); }});
    cases.push_back({40615, []() -> MIProtocol* {
                         return new ProtocolMapAttackCamp(cell<WorldMapItemCamp>(), troops(), 77);
                     }});
    cases.push_back({40616, []() -> MIProtocol* { return new ProtocolMapTeleport(nullptr, -1, -1); }});
    cases.push_back({40651, []() -> MIProtocol* { return new ProtocolArmyQueryList(1); }});
    cases.push_back({40652, []() -> MIProtocol* { return new ProtocolArmyQueryDetail(camp()); }});
    cases.push_back({40653, []() -> MIProtocol* { return new ProtocolArmyReturn(camp()); }});
    cases.push_back({40654, []() -> MIProtocol* { return new ProtocolArmyQueryRallyStatus(camp()); }});
    cases.push_back({40451, []() -> MIProtocol* { return new ProtocolQueryCampaignData(); }});
    cases.push_back({40458, []() -> MIProtocol* { return new ProtocolClaimCampaignReward(1); }});
}
