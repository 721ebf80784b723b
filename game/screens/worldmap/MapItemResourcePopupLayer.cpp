/*
 * Shows a resource site with its occupier and remaining amount, and opens a harvest march against
 * it. show puts up an unoccupied line and the full amount. From then on updateBySecond looks up
 * the march staying at the cell and replaces both lines, at the same heights so that they keep
 * their place. A successful harvest reply closes the popup.
 */
#include "screens/worldmap/MapItemResourcePopupLayer.h"

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "core/CCLog.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/MILabelTTF.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "model/Player.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapItemResource.h"
#include "protocol/map/ProtocolMapHarvest.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/TextOf.h"

namespace {

const ccColor3B kWhiteText{255, 255, 255};
const ccColor3B kCapturedText{242, 192, 112};
constexpr float kOccupierY = 0.503f;
constexpr float kAmountY = 0.413f;

const char* siteNameKey(int32_t property)
{
    switch (property) {
        case 800001:
            return "map_item_farm";
        case 800002:
            return "map_item_silver_mine";
        case 800003:
            return "map_item_ore_mine";
        default:
            return "";
    }
}

}  // namespace

MapItemResourcePopupLayer* MapItemResourcePopupLayer::create(WorldMap* worldMap, WorldMapItemResource* item)
{
    auto* popup = new MapItemResourcePopupLayer(worldMap, item);
    popup->setTag(kTag);
    // new leaves one reference, which autorelease hands to the pool: the popup lives on only if
    // something retains it, such as the parent it is added to.
    popup->autorelease();
    return popup;
}

int32_t MapItemResourcePopupLayer::harvestRate(int32_t level)
{
    GameData* data = GameData::sharedGameData();
    // Levels count from 1 and the list from 0, so level 3 reads entry 2. With 10 entries, levels 0
    // and 11 both give 0; the check has to come before the read.
    if (level < 1 || level > data->getWorldMapResourceHarvestBaseCount()) return 0;
    return data->getWorldMapResourceHarvestBase()[level - 1];
}

bool MapItemResourcePopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    auto* site = static_cast<WorldMapItemResource*>(getMapItem());
    addPanel(0.6f);
    const std::string title = safeFormat("%s Lv%d", getString(siteNameKey(site->getPropertyId())), site->getLevel());
    addHeader(site->getImageName(), title.c_str(), 0.638f, 0.683f, 0.593f);
    const std::string occupier = safeFormat("%s:%s", getString("occupier"), getString("none"));
    m_occupier = addLine(occupier.c_str(), kOccupierY, 0, kWhiteText);
    const std::string amount = safeFormat("%s:%lld %s:%d", getString("resource_capacity"),
                                          static_cast<long long>(site->getAmount()), getString("gather_speed"),
                                          harvestRate(site->getLevel()));
    m_amount = addLine(amount.c_str(), kAmountY, 0, kWhiteText);
    addButton("save", kLeft, 0.32f, menu_selector(MapItemResourcePopupLayer::onSave));
    addButton("harvest", kRight, 0.32f, menu_selector(MapItemResourcePopupLayer::onHarvest));
    return true;
}

void MapItemResourcePopupLayer::onHarvest(CCObject*)
{
    prepareMarch(kHarvestMarch);
}

void MapItemResourcePopupLayer::updateBySecond()
{
    MapItemPopupLayer::updateBySecond();
    auto* site = static_cast<WorldMapItemResource*>(getMapItem());
    // The lookup takes the row first and then the column, the reverse of the X and Y order shown
    // in the header.
    PendingOrderTroopMarch* march = getWorldMap()->getMarchAtTarget(site->getRow(), site->getColumn());
    int64_t harvested = 0;
    // What has been gathered grows with the stay: a load of 1000 after 30 of 120 time units gives
    // 250, so a site of 5000 shows 4750. The multiplication comes first because in whole numbers
    // 30 / 120 would already be 0.
    if (march != nullptr) {
        Player* owner = march->getOwner();
        const char* name = textOf(owner->getName());
        const bool captured = isCaptured(owner);
        const std::string line = captured ? safeFormat("%s:%s(%s)", getString("occupier"), name, getString("captured"))
                                          : safeFormat("%s:%s", getString("occupier"), name);
        replaceLine(m_occupier, line.c_str(), kOccupierY, 0, captured ? kCapturedText : kWhiteText);
        // A march stays at its target only for a stay above 0.
        harvested = march->getLoad() * march->getStayElapsedTime() / march->getStayDuration();
        CCLog("harvested %lld", static_cast<long long>(harvested));
    } else {
        // Once no march is at the cell, harvested stays 0 and the line shows the amount the site
        // itself reports.
        const std::string line = safeFormat("%s:%s", getString("occupier"), getString("none"));
        replaceLine(m_occupier, line.c_str(), kOccupierY, 0, kWhiteText);
    }
    const std::string amount = safeFormat("%s:%lld  %s:%d", getString("resource_capacity"),
                                          static_cast<long long>(site->getAmount() - harvested),
                                          getString("gather_speed"), harvestRate(site->getLevel()));
    replaceLine(m_amount, amount.c_str(), kAmountY, 0, kWhiteText);
}

bool MapItemResourcePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MapItemPopupLayer::handleNetworkResult(protocol)) return true;
    // Only success closes the popup; a refused harvest leaves it open. This class does not send
    // the request itself, as onHarvest ends at the preparation popup.
    if (replyOf<ProtocolMapHarvest>(protocol) != nullptr && protocol->getResult() == 0) onCloseButton();
    return false;
}
