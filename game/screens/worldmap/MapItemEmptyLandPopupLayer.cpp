/*
 * Offers three actions on a vacant cell and follows two of them to the server's reply. Occupy goes
 * to the march preparation, while teleport first asks in a message box whose answer comes back
 * through handleMessageResult, and only then sends the request. A successful camp or teleport
 * closes the popup; a failed one leaves it open, and for teleport some error codes bring a message
 * of their own.
 */
#include "screens/worldmap/MapItemEmptyLandPopupLayer.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "model/Player.h"
#include "model/map/WorldMapItem.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/map/ProtocolMapTeleport.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"

namespace {

constexpr int kOkButton = 1001;

}  // namespace

MapItemEmptyLandPopupLayer* MapItemEmptyLandPopupLayer::create(WorldMap* worldMap, WorldMapItem* item)
{
    auto* popup = new MapItemEmptyLandPopupLayer(worldMap, item);
    popup->setTag(kTag);
    popup->autorelease();
    return popup;
}

bool MapItemEmptyLandPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    addPanel(0.6f);
    addHeader("map_item_empty_land.png", getString("vacant_land"), 0.614f, 0.659f, 0.569f);
    addButton("save", kCentre, 0.458f, menu_selector(MapItemEmptyLandPopupLayer::onSave));
    addButton("occupy_coord", kLeft, 0.344f, menu_selector(MapItemEmptyLandPopupLayer::onOccupy));
    addButton("teleport_city", kRight, 0.344f, menu_selector(MapItemEmptyLandPopupLayer::onTeleport));
    return true;
}

void MapItemEmptyLandPopupLayer::onOccupy(CCObject*)
{
    prepareMarch(kCampMarch);
}

void MapItemEmptyLandPopupLayer::onTeleport(CCObject*)
{
    Item* item = ItemCache::sharedItemCache()->getItem(kTeleportItem);
    // The format comes from the string resources, so each translation must take the item's name
    // first and the owned count second. If the item is not found, textOf gets null in place of a
    // name.
    const std::string text =
        safeFormat(getString("city_teleport_prompt"), textOf(item != nullptr ? item->getName() : nullptr),
                   Player::sharedPlayer()->getItemCount(kTeleportItem));
    // Nothing is sent yet. The tag given here is what handleMessageResult recognises the answer
    // by.
    MI::sharedMI()->showMessageBox(text.c_str(), 1, 0, nullptr, kTeleportPrompt);
}

bool MapItemEmptyLandPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    // Answers to other prompts belong to the base class. For this prompt every button counts as
    // handled, but only ok sends the teleport, aimed at the cell the popup was opened for.
    if (messageTag != kTeleportPrompt) return MapItemPopupLayer::handleMessageResult(buttonTag, messageTag, userData);
    if (buttonTag == kOkButton)
        ScreenActions::send(new ProtocolMapTeleport(getWorldMap(), getMapItem()->getRow(), getMapItem()->getColumn()));
    return true;
}

bool MapItemEmptyLandPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MapItemPopupLayer::handleNetworkResult(protocol)) return true;
    // Never taken: the map refreshes around the new place too.
    if (replyOf<ProtocolMapCamp>(protocol) != nullptr) {
        // A refused camp keeps the popup open, and no message is shown from here.
        if (protocol->getResult() == 0) onCloseButton();
        return false;
    }
    if (replyOf<ProtocolMapTeleport>(protocol) == nullptr) return false;
    if (protocol->getResult() == 0) {
        ScreenActions::toast("city_teleport_success");
        onCloseButton();
        return false;
    }
    // Each of these cases leaves the popup open, so the player can choose again. Too few teleport
    // items brings up the prompt for that item, the next two explain themselves in a toast, and
    // other codes pass without a message here.
    switch (protocol->getErrorCode()) {
        case ErrorCode::kNotEnough:
            BrennmarMainLayer::showNotEnoughPrompt(kTeleportItem);
            break;
        case ErrorCode::kNotNow:
            ScreenActions::toast("cannot_teleport_due_to_troop_march");
            break;
        case ErrorCode::kAlreadyUnderway:
            ScreenActions::toast("empty_land_already_occupied");
            break;
        default:
            break;
    }
    // False after a failure too, so the reply is still offered to other handlers.
    return false;
}
