/*
 * Sets out the popup for a camp and fills in what its base class leaves open: the level used for
 * scouting and which reply belongs to its own attack. Attack goes to the base's march preparation
 * with the camp's march kind.
 */
#include "screens/worldmap/MapItemCampPopupLayer.h"

#include "model/map/WorldMapItemCamp.h"
#include "protocol/map/ProtocolMapAttackCamp.h"
#include "screens/common/ReplyOf.h"

MapItemCampPopupLayer* MapItemCampPopupLayer::create(WorldMapItemCamp* item)
{
    auto* popup = new MapItemCampPopupLayer(item);
    popup->autorelease();
    return popup;
}

bool MapItemCampPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    addPanel(0.72f);
    addOwnerHeader(0.707f, 0.752f, 0.662f);
    addCooldown(0.5f, 0.572f);
    // The button rows are 0.114 apart; the first holds a single centred button.
    addButton("save", kCentre, 0.479f, menu_selector(MapItemCampPopupLayer::onSave));
    addButton("attack_camp", kLeft, 0.365f, menu_selector(MapItemCampPopupLayer::onAttack));
    addButton("recon_city", kRight, 0.365f, menu_selector(MapItemCampPopupLayer::onScout));
    addButton("add_contact", kLeft, 0.251f, menu_selector(MapItemCampPopupLayer::onAddContact));
    addButton("mail", kRight, 0.251f, menu_selector(MapItemCampPopupLayer::onMail));
    return true;
}

int32_t MapItemCampPopupLayer::scoutLevel() const
{
    // The cast holds because create accepts only a WorldMapItemCamp and hands that same item to
    // the base.
    return static_cast<WorldMapItemCamp*>(getMapItem())->getCampValue();
}

bool MapItemCampPopupLayer::isOwnAttack(MIProtocol* protocol) const
{
    return replyOf<ProtocolMapAttackCamp>(protocol) != nullptr;
}

void MapItemCampPopupLayer::onAttack(CCObject*)
{
    prepareMarch(kAttackCampMarch);
}
