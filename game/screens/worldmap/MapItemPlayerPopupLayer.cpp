/*
 * Gives the city and camp popups their owner header, cooldown line and player actions. Scouting
 * takes two steps: onScout shows a prompt with the price and chance, and only its confirm button,
 * arriving in handleMessageResult, sends the request. Replies come back through
 * handleNetworkResult, which closes the popup after a successful scout or attack. Subclasses
 * supply the scout level and toast and recognise their own attack reply.
 */
#include "screens/worldmap/MapItemPlayerPopupLayer.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/troops/TroopCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "model/Player.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/map/ProtocolMapScout.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/FeatureGate.h"

namespace {

constexpr int kScoutOkButton = 1001;
constexpr int32_t kScoutCostProperty = 800003;
constexpr uint8_t kAsFriend = 1;
const ccColor3B kOwnerTextColour{255, 255, 255};
const ccColor3B kOwnerCapturedColour{242, 192, 112};

}  // namespace

// No map window is handed on, so getWorldMap() returns null in these popups.
MapItemPlayerPopupLayer::MapItemPlayerPopupLayer(WorldMapItem* item) : MapItemPopupLayer(nullptr, item) {}

MapItemPlayerPopupLayer::~MapItemPlayerPopupLayer() = default;

// A cell that is not a city is cast to a camp unchecked, so these popups may only be created for
// one of the two.
Player* MapItemPlayerPopupLayer::getOwner() const
{
    if (auto* city = dynamic_cast<WorldMapItemCity*>(getMapItem())) return city->getOwner();
    return static_cast<WorldMapItemCamp*>(getMapItem())->getOwner();
}

void MapItemPlayerPopupLayer::addOwnerHeader(float imageY, float nameY, float coordinatesY)
{
    Player* owner = getOwner();
    const char* name = textOf(owner->getName());
    const bool captured = isCaptured(owner);
    const std::string title = captured ? safeFormat("%s(%s)", name, getString("captured")) : std::string(name);
    MILabelTTF* label = addHeader(getMapItem()->getImageName(), title.c_str(), imageY, nameY, coordinatesY);
    // addHeader has already coloured the title white, so the captive colour has to be set after
    // it.
    if (captured) label->setColor(kOwnerCapturedColour);
}

// updateBySecond uses this label without a null test, so the line must be added before the first
// tick.
void MapItemPlayerPopupLayer::addCooldown(float x, float y)
{
    // Empty until the next second's update fills or hides it.
    m_cooldown = addLineAt("", x, y, contentWidth(), 0, kOwnerTextColour);
}

void MapItemPlayerPopupLayer::updateBySecond()
{
    MapItemPopupLayer::updateBySecond();
    // Counted in milliseconds: an end at 100000 with the clock at 88000 leaves 12000. An end
    // already reached gives 0 or less and hides the line.
    const int64_t left = getOwner()->getAttackCooldownEndTime() - currentTimeMillis();
    if (left <= 0) {
        m_cooldown->setVisible(false);
        return;
    }
    const std::string text = safeFormat("%s %s", getString("attack_player_cooldown"),
                                        formatNumberText(left, 0, 0, 0).c_str());
    m_cooldown->setString(text.c_str());
    m_cooldown->setVisible(true);
}

void MapItemPlayerPopupLayer::onScout(CCObject*)
{
    if (!featureUnlockedOrToast(kHostileFeature)) return;
    Player* player = Player::sharedPlayer();
    TroopCache* troops = TroopCache::sharedTroopCache();
    const int32_t level = scoutLevel();
    // Cost and chance follow scoutLevel() and the local player, not the cell's owner. The chance
    // is divided by 10.0, so 255 is passed to the format as the double 25.5.
    const std::string text = safeFormat(getString("city_scout_prompt"),
                                        formatAmount(troops->getScoutCost(level, *player))->getCString(),
                                        formatAmount(player->getOre())->getCString(),
                                        troops->getScoutChance(level, *player) / 10.0);
    MI::sharedMI()->showMessageBox(text.c_str(), 1, 0, nullptr, kScoutPrompt);
}

void MapItemPlayerPopupLayer::onAddContact(CCObject*)
{
    ScreenActions::send(new ProtocolAddContact(getOwner(), kAsFriend));
}

void MapItemPlayerPopupLayer::onMail(CCObject*)
{
    ScreenSeams::showPopup(ScreenNames::kMailWritePopupLayer, 0, getOwner(), this);
}

bool MapItemPlayerPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    // Both tags must match: another button on the scout prompt, or another message box, goes to
    // the base class and sends no scout from here.
    if (messageTag != kScoutPrompt || buttonTag != kScoutOkButton)
        return MapItemPopupLayer::handleMessageResult(buttonTag, messageTag, userData);
    ScreenActions::send(new ProtocolMapScout(getMapItem(), getOwner()->getPlayerId()));
    return true;
}

bool MapItemPlayerPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (MapItemPopupLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    if (replyOf<ProtocolMapScout>(protocol) != nullptr) {
        if (success) {
            if (const char* toast = scoutSentToast()) ScreenActions::toast(toast);
            onCloseButton();
            return false;
        }
        // A refused scout leaves the popup open, and error codes without a case of their own show
        // nothing from here.
        switch (protocol->getErrorCode()) {
            case ErrorCode::kNotEnough:
                BrennmarMainLayer::showNotEnoughPrompt(kScoutCostProperty);
                break;
            case ErrorCode::kMissing:
                ScreenActions::toast("map_player_not_exist_title");
                break;
            case ErrorCode::kLimitReached:
                ScreenActions::toast("troop_march_size_reach_max");
                break;
            default:
                break;
        }
        return false;
    }
    if (isOwnAttack(protocol)) {
        // Success is tested here as well, so a failed attack keeps the popup open.
        if (success) onCloseButton();
        return false;
    }
    if (replyOf<ProtocolAddContact>(protocol) != nullptr && success) ScreenActions::toast("add_success");
    return false;
}
