/*
 * Builds the popup for a monster lair cell and closes it once an attack on a lair succeeds. show
 * lays everything out in one pass from the cell and the player's counters. The attack button only
 * opens the march preparation popup; the reply to the attack itself arrives later in
 * handleNetworkResult.
 */
#include "screens/worldmap/MapItemLairPopupLayer.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/map/MapLair.h"
#include "framework/MISafeFormat.h"
#include "framework/ui/MILabelTTF.h"
#include "model/Player.h"
#include "model/map/WorldMapItemLair.h"
#include "protocol/map/ProtocolMapAttackLair.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/TextOf.h"

MapItemLairPopupLayer* MapItemLairPopupLayer::create(WorldMap* worldMap, WorldMapItemLair* item)
{
    auto* popup = new MapItemLairPopupLayer(worldMap, item);
    popup->autorelease();
    return popup;
}

bool MapItemLairPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // The cast holds because create accepts only a WorldMapItemLair and the inherited constructor
    // stays protected.
    auto* cell = static_cast<WorldMapItemLair*>(getMapItem());
    MapLair* lair = cell->getMapLair();
    addPanel(0.6f);
    const std::string title =
        safeFormat("%s Lv%d", textOf(lair != nullptr ? lair->getName() : nullptr), cell->getLevel());
    addHeader(cell->getImageName(), title.c_str(), 0.638f, 0.683f, 0.593f);
    addLine(textOf(lair != nullptr ? lair->getDescription() : nullptr), 0.503f, 1, ccColor3B{242, 192, 112});
    // Monsters left are the maximum minus the clears: a maximum of 10 with 3 clears reads 7/10.
    const int32_t most = lair != nullptr ? lair->getClearTimesMax() : 0;
    const std::string count =
        safeFormat("%s:%d/%d %s:%d", getString("monster"), most - cell->getClearCount(), most,
                   getString("challenge_times"), Player::sharedPlayer()->getLairAttackTimes());
    m_count = addLine(count.c_str(), 0.413f, 1, ccColor3B{255, 255, 255});
    addButton("save", kLeft, 0.32f, menu_selector(MapItemLairPopupLayer::onSave));
    addButton("attack_city", kRight, 0.32f, menu_selector(MapItemLairPopupLayer::onAttack));
    return true;
}

void MapItemLairPopupLayer::onAttack(CCObject*)
{
    prepareMarch(kLairMarch);
}

bool MapItemLairPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MapItemPopupLayer::handleNetworkResult(protocol)) return true;
    // A failed attack leaves the popup open. The method returns false even after closing; true
    // means the base class took the reply.
    if (replyOf<ProtocolMapAttackLair>(protocol) != nullptr && protocol->getResult() == 0) onCloseButton();
    return false;
}
