/*
 * Appends the map, army and campaign requests, each as a literal code and a lambda that builds the
 * request on demand. The cells, armies and level progress passed to them are autoreleased, so they
 * can be written straight into a constructor call with no cleanup after it. This needs an
 * autorelease pool when make runs, and a request must hold its own references to outlast the
 * pool's next drain. Troops, campaigns and levels are looked up at that moment too, so the caches
 * have to be loaded before make is called, not before the list is filled.
 */
#include "MessageCases.h"

#include "core/CCArray.h"
#include "data/campaign/CampaignCache.h"
#include "data/troops/TroopCache.h"
#include "model/Player.h"
#include "model/army/TroopArmy.h"
#include "model/campaign/CampaignData.h"
#include "model/campaign/LevelData.h"
#include "model/map/WorldMapCoord.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemLair.h"
#include "model/map/WorldMapItemResource.h"
#include "protocol/army/ProtocolArmyQueryDetail.h"
#include "protocol/army/ProtocolArmyQueryList.h"
#include "protocol/army/ProtocolArmyQueryRallyStatus.h"
#include "protocol/army/ProtocolArmyReturn.h"
#include "protocol/army/TroopParam.h"
#include "protocol/campaign/ProtocolClaimCampaignReward.h"
#include "protocol/campaign/ProtocolLevelAttack.h"
#include "protocol/campaign/ProtocolLevelAttackResult.h"
#include "protocol/campaign/ProtocolLevelAutoRun.h"
#include "protocol/campaign/ProtocolLevelDataReset.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "protocol/campaign/ProtocolQueryLevelData.h"
#include "protocol/map/ProtocolMapAttackCamp.h"
#include "protocol/map/ProtocolMapAttackCity.h"
#include "protocol/map/ProtocolMapAttackLair.h"
#include "protocol/map/ProtocolMapAttackLairLevel.h"
#include "protocol/map/ProtocolMapAttackLairResult.h"
#include "protocol/map/ProtocolMapAttackWonder.h"
#include "protocol/map/ProtocolMapBookmarkDelete.h"
#include "protocol/map/ProtocolMapBookmarkQuery.h"
#include "protocol/map/ProtocolMapBookmarkSave.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/map/ProtocolMapGarrison.h"
#include "protocol/map/ProtocolMapHarvest.h"
#include "protocol/map/ProtocolMapLairAutoRun.h"
#include "protocol/map/ProtocolMapPlayerQuery.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "protocol/map/ProtocolMapScout.h"
#include "protocol/map/ProtocolMapTeleport.h"

namespace {

// Two troop choices of the sample data (an unknown id leaves the troop null, sent as -1).
CCArray* troops()
{
    // Unlike its entries, the list gets no release or autorelease here; it is returned just as
    // create() gives it.
    CCArray* list = CCArray::create();
    for (int32_t id : {1, 2}) {
        // The second argument follows the id: 10 for troop 1 and 20 for troop 2. Once the list has
        // retained the entry, the reference from new is dropped, which leaves the list as its
        // owner.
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
    // The reference from new goes to the pool, so callers must not release the cell as well. T
    // needs a default constructor besides the row and column setters. Each call makes a separate
    // cell, so requests do not share one.
    T* item = new T();
    item->setRow(12);
    item->setColumn(34);
    item->autorelease();
    return item;
}

// An army located on a new camp cell at (12, 34); autoreleased. The cell is autoreleased too, so
// the army needs its own reference to it to survive a drain of the pool.
TroopArmy* camp()
{
    TroopArmy* army = TroopArmy::create();
    army->setLocationKind(1);
    army->setLocation(cell<WorldMapItemCamp>());
    army->autorelease();
    return army;
}

// Progress on level 101 of the sample data; autoreleased.
LevelData* levelProgress()
{
    // findLevel returns null when no loaded campaign has level 101, for instance while the cache
    // is still empty, and that null goes straight into create().
    LevelData* progress = LevelData::create(CampaignCache::sharedCampaignCache()->findLevel(101));
    progress->autorelease();
    return progress;
}

}  // namespace

// The lambdas capture nothing, which lets them convert to the plain function pointer in
// MessageCase. Arguments of one constructor call may be evaluated in any order; that does not
// matter here, because the helpers do not depend on each other.
void addWorldMapMessageCases(std::vector<MessageCase>& cases)
{
    // The sample world's window holds more than a million cells: refilling one at every cut
    // would take minutes, so these go without one.
    cases.push_back({40601, []() -> MIProtocol* { return new ProtocolMapQuery(nullptr, 400, 400); }});
    cases.push_back({40602, []() -> MIProtocol* { return new ProtocolMapBookmarkSave("home", 12, 34); }});
    cases.push_back({40603, []() -> MIProtocol* { return new ProtocolMapBookmarkQuery(); }});
    cases.push_back({40604, []() -> MIProtocol* { return new ProtocolMapBookmarkDelete(12, 34); }});
    cases.push_back({40605, []() -> MIProtocol* {
                         return new ProtocolMapHarvest(cell<WorldMapItemResource>(), troops());
                     }});
    cases.push_back({40606, []() -> MIProtocol* {
                         // The reference from create() is given to the pool before the request is
                         // built, so the lambda can return the request directly.
                         Player* owner = Player::create();
                         owner->autorelease();
                         return new ProtocolMapPlayerQuery(cell<WorldMapItemCity>(), owner);
                     }});
    cases.push_back({40607, []() -> MIProtocol* {
                         return new ProtocolMapAttackCity(cell<WorldMapItemCity>(), troops(), 77, 1);
                     }});
    cases.push_back(
        {40608, []() -> MIProtocol* { return new ProtocolMapScout(cell<WorldMapItemCity>(), 77); }});
    // Uses WorldMapItem itself, where the other cells name a particular kind of item.
    cases.push_back(
        {40609, []() -> MIProtocol* { return new ProtocolMapCamp(cell<WorldMapItem>(), troops()); }});
    // Goes without a target object, so the request has to cope with a null first argument.
    cases.push_back({40610, []() -> MIProtocol* { return new ProtocolMapGarrison(nullptr, troops()); }});
    cases.push_back({40611, []() -> MIProtocol* {
                         return new ProtocolMapAttackLair(cell<WorldMapItemLair>(), troops());
                     }});
    cases.push_back({40612, []() -> MIProtocol* {
                         // Takes the same 12 and 34 that camp() puts into the army's cell, but the
                         // coordinate and the cell are separate objects.
                         WorldMapCoord* place = WorldMapCoord::create(12, 34);
                         place->autorelease();
                         return new ProtocolMapAttackLairLevel(place, camp());
                     }});
    cases.push_back({40613, []() -> MIProtocol* { return new ProtocolMapAttackLairResult(); }});
    cases.push_back({40614, []() -> MIProtocol* { return new ProtocolMapAttackWonder(troops(), 0); }});
    cases.push_back({40615, []() -> MIProtocol* {
                         return new ProtocolMapAttackCamp(cell<WorldMapItemCamp>(), troops(), 77);
                     }});
    // No object and -1 for both numbers: the request has to be built and encoded without a target.
    cases.push_back({40616, []() -> MIProtocol* { return new ProtocolMapTeleport(nullptr, -1, -1); }});
    cases.push_back({40617, []() -> MIProtocol* { return new ProtocolMapLairAutoRun(camp()); }});
    cases.push_back({40651, []() -> MIProtocol* { return new ProtocolArmyQueryList(1); }});
    cases.push_back({40652, []() -> MIProtocol* { return new ProtocolArmyQueryDetail(camp()); }});
    cases.push_back({40653, []() -> MIProtocol* { return new ProtocolArmyReturn(camp()); }});
    cases.push_back({40654, []() -> MIProtocol* { return new ProtocolArmyQueryRallyStatus(camp()); }});
    cases.push_back({40451, []() -> MIProtocol* { return new ProtocolQueryCampaignData(); }});
    cases.push_back({40452, []() -> MIProtocol* {
                         // The campaign is attached before the request is built, so the
                         // constructor already sees it. It is borrowed from the cache and
                         // therefore not released here, unlike the progress object, whose
                         // reference goes to the pool.
                         CampaignData* progress = CampaignData::create();
                         progress->autorelease();
                         progress->setCampaign(CampaignCache::sharedCampaignCache()->getCampaign(1));
                         return new ProtocolQueryLevelData(progress);
                     }});
    // levelProgress() makes a new object on each call, so the requests for level 101 do not share
    // their progress.
    cases.push_back({40454, []() -> MIProtocol* { return new ProtocolLevelDataReset(levelProgress()); }});
    cases.push_back(
        {40455, []() -> MIProtocol* { return new ProtocolLevelAttack(levelProgress(), troops()); }});
    cases.push_back({40456, []() -> MIProtocol* { return new ProtocolLevelAttackResult(); }});
    cases.push_back({40457, []() -> MIProtocol* { return new ProtocolLevelAutoRun(levelProgress()); }});
    cases.push_back({40458, []() -> MIProtocol* { return new ProtocolClaimCampaignReward(1); }});
}
