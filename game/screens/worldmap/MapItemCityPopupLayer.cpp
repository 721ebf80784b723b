/*
 * Shows a city's owner, alliance and power above six actions. Attack passes a feature check and
 * then opens either the rally options or the attack preparation. Titles take a round trip: the
 * button sends a query, and the child popup opens only when the reply comes in through
 * handleNetworkResult. The other buttons use inherited handlers, for which scoutLevel and
 * isOwnAttack supply the city's part.
 */
#include "screens/worldmap/MapItemCityPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/BuildingData.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "model/Player.h"
#include "model/map/WorldMapItemCity.h"
#include "protocol/city/ProtocolBuildingQueryWonderTitle.h"
#include "protocol/map/ProtocolMapAttackCity.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/FeatureGate.h"

namespace {

constexpr int kHideWhileChildOpen = 2;
const ccColor3B kCityTextColour{255, 255, 255};

}  // namespace

MapItemCityPopupLayer* MapItemCityPopupLayer::create(WorldMapItemCity* item)
{
    auto* popup = new MapItemCityPopupLayer(item);
    popup->setTag(kTag);
    popup->autorelease();
    return popup;
}

bool MapItemCityPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    addPanel(0.78f);
    addOwnerHeader(0.752f, 0.797f, 0.707f);
    Player* owner = getOwner();
    const char* alliance = textOf(owner->getAllianceName());
    // An empty alliance name is shown as the "none" text. The test reads the first character, so
    // it relies on textOf giving a real string.
    const std::string allianceLine =
        safeFormat("%s:%s", getString("alliance"), alliance[0] != '\0' ? alliance : getString("none"));
    CCString* power = formatAmount(owner->getPower());
    const std::string powerLine = safeFormat("%s:%s", getString("power"), textOf(power));
    // The content is split into two halves. With d = 0.6 the alliance line is centred at 0.35 and
    // the power line at 0.65, each 0.3 wide, meeting at 0.5; the cooldown goes under the power
    // line.
    const float d = contentWidth();
    addLineAt(allianceLine.c_str(), 0.5f - d / 4, 0.617f, d / 2, 1, kCityTextColour);
    addLineAt(powerLine.c_str(), 0.5f + d / 4, 0.617f, d / 2, 1, kCityTextColour);
    addCooldown(0.5f + d / 4, 0.527f);
    addButton("attack_city", kLeft, 0.434f, menu_selector(MapItemCityPopupLayer::onAttack));
    addButton("recon_city", kRight, 0.434f, menu_selector(MapItemCityPopupLayer::onScout));
    addButton("save", kLeft, 0.32f, menu_selector(MapItemCityPopupLayer::onSave));
    addButton("player_title", kRight, 0.32f, menu_selector(MapItemCityPopupLayer::onTitles));
    addButton("add_contact", kLeft, 0.206f, menu_selector(MapItemCityPopupLayer::onAddContact));
    addButton("mail", kRight, 0.206f, menu_selector(MapItemCityPopupLayer::onMail));
    return true;
}

int32_t MapItemCityPopupLayer::scoutLevel() const
{
    return getMapItem()->getLevel();
}

bool MapItemCityPopupLayer::isOwnAttack(MIProtocol* protocol) const
{
    return replyOf<ProtocolMapAttackCity>(protocol) != nullptr;
}

void MapItemCityPopupLayer::onAttack(CCObject*)
{
    if (!featureUnlockedOrToast(kHostileFeature)) return;
    Player* player = Player::sharedPlayer();
    BuildingData* hall = player->getBuildingData(kHallOfWar);
    // An alliance id of -1 means no alliance. The hall is tested for null before its level is
    // read, so a player without the building, or with it at level 0, goes straight to the attack
    // preparation.
    const bool canRally = player->getAllianceId() != -1 && hall != nullptr && hall->getLevel() > 0;
    ScreenSeams::showPopup(canRally ? ScreenNames::kRallyOptionPopupLayer : ScreenNames::kAttackPreparePopupLayer,
                           kAttackCityMarch, getMapItem(), this);
}

void MapItemCityPopupLayer::onTitles(CCObject*)
{
    ScreenActions::send(new ProtocolBuildingQueryWonderTitle());
}

bool MapItemCityPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    auto* titles = replyOf<ProtocolBuildingQueryWonderTitle>(protocol);
    // Only the title reply is dealt with here; the rest take the usual path through the player
    // popup's handler.
    if (titles == nullptr) return MapItemPlayerPopupLayer::handleNetworkResult(protocol);
    // Calls the grandparent's handler, passing over MapItemPlayerPopupLayer's; if it takes the
    // reply, no titles are opened.
    if (MapItemPopupLayer::handleNetworkResult(protocol)) return true;
    // A failed query is taken as well, with no child popup.
    if (protocol->getResult() != 0) return true;
    // The title list and the player whose titles they are.
    CCArray* shown = CCArray::create();
    shown->addObject(titles->getTitles());
    shown->addObject(getOwner());
    // When no popup can be created the reply still counts as handled and this popup stays as it
    // is.
    if (MIPopupLayer* child = ScreenSeams::createPopup(ScreenNames::kWonderTitlePopupLayer, 0, shown))
        showChildPopup(child, kHideWhileChildOpen);
    return true;
}
