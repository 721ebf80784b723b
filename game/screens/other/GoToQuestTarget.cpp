/*
 * Turns a quest's type into a destination and takes the player there. Both public functions look
 * the type up in the same table, kWays: questTargetFeature only reports which feature the way
 * needs, while goToQuestTarget checks that feature and then opens a popup or sends a query.
 * Nothing is remembered between calls.
 */
#include "screens/other/GoToQuestTarget.h"

#include <climits>
#include <iterator>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCLog.h"
#include "data/features/FeatureUnlock.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/quests/Quest.h"
#include "data/quests/QuestData.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/ToastSprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "protocol/alliance/ProtocolAllianceQueryMember.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "protocol/city/ProtocolPrisonerSelfQuery.h"
#include "protocol/gear/ProtocolGemShopQuery.h"
#include "protocol/items/ProtocolQueryInventory.h"
#include "screens/common/MapLocate.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

namespace {

// The values are passed as they are to FeatureUnlockCache as feature ids, so they cannot be
// renumbered freely. None equals the -1 that questTargetFeature returns when no feature is needed.
enum class QuestFeature : int32_t {
    None = -1,
    Campaign = 0,
    Harvest = 3,
    Alliance = 6,
    GemShop = 8,
    Gear = 9,
    Forge = 10,
    Hero = 12,
};

// Tag by which the Map case recognises that the current main layer is already the map.
constexpr int kWorldMapTag = 6400000;
// All gear first, then weapon to ring.
constexpr int32_t kQuestGearFilters[] = {6, 0, 1, 2, 3, 4, 5};

// What a quest type leads to.
enum class QuestTargetKind {
    Building,
    Campaign,
    Map,
    Forge,
    Inventory,
    Alliance,
    Hero,
    Gear,
    GemShop,
    Player,
};

// One row of kWays. The building is read only for the Building kind; the 0 in the other rows has
// no meaning.
struct QuestWay
{
    QuestTargetKind target;
    QuestFeature feature;
    // For Building: the building; -1 takes the quest's param.
    int32_t building;
};

// By quest type.
constexpr QuestWay kWays[] = {
    {QuestTargetKind::Building, QuestFeature::None, -1},  // building_level_up
    {QuestTargetKind::Building, QuestFeature::None, 7},  // research_level_up
    {QuestTargetKind::Campaign, QuestFeature::Campaign, 0},  // attack_campaign_level
    {QuestTargetKind::Map, QuestFeature::Harvest, 0},  // attack_lair_level
    {QuestTargetKind::Building, QuestFeature::None, 6},  // play_blackjack
    {QuestTargetKind::Forge, QuestFeature::Forge, 0},  // forge_gear
    {QuestTargetKind::Inventory, QuestFeature::None, 0},  // use_book_of_leadership
    {QuestTargetKind::Map, QuestFeature::Harvest, 0},  // harvest
    {QuestTargetKind::Building, QuestFeature::None, 9},  // train_troop
    {QuestTargetKind::Building, QuestFeature::None, 2},  // build_trap
    {QuestTargetKind::Alliance, QuestFeature::Alliance, 0},  // alliance
    {QuestTargetKind::Map, QuestFeature::Harvest, 0},  // attack_player
    {QuestTargetKind::Hero, QuestFeature::Hero, 0},  // use_gear
    {QuestTargetKind::Gear, QuestFeature::Gear, 0},  // break_gear
    {QuestTargetKind::Building, QuestFeature::None, -1},  // assign_worker
    {QuestTargetKind::Hero, QuestFeature::Hero, 0},  // use_hero_skill_point
    {QuestTargetKind::GemShop, QuestFeature::GemShop, 0},  // buy_gem
    {QuestTargetKind::Gear, QuestFeature::Gear, 0},  // embed_gem
    {QuestTargetKind::Inventory, QuestFeature::None, 0},  // use_item
    {QuestTargetKind::Inventory, QuestFeature::None, 0},  // merge_item
    {QuestTargetKind::Gear, QuestFeature::Gear, 0},  // embed_rune
    {QuestTargetKind::Player, QuestFeature::Hero, 0},  // change_nickname
};
// Rows are found by position, so a new quest type needs its row at the matching index. This
// catches a missing row, not two rows in the wrong order.
static_assert(std::size(kWays) == Quest::kTypeCount, "one way per quest type");

// Shows the locked text as a side effect, so it belongs where the player asks to go somewhere, not
// in a mere query.
bool questFeatureOpen(QuestFeature feature)
{
    if (feature == QuestFeature::None) return true;
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    if (features->isFeatureUnlocked(static_cast<int32_t>(feature))) return true;
    ToastSprite::showToast(features->getLockedText(static_cast<int32_t>(feature)));
    return false;
}

// Null for a null quest or a type outside the table; otherwise a row of the constant table, which
// nobody has to free. Type 7, for example, gives the harvest row, which leads to the map.
const QuestWay* wayOf(const Quest* quest)
{
    const int32_t type = quest != nullptr ? quest->getType() : -1;
    return type >= 0 && type < static_cast<int32_t>(std::size(kWays)) ? &kWays[type] : nullptr;
}

// A fixed building wins over the param: type 1 leads to building 7 whatever its param, while type
// 0 with param 3 leads to building 3.
int64_t buildingOf(const QuestWay& way, const Quest& quest)
{
    return way.building >= 0 ? way.building : quest.getParam();
}

// Does nothing without a popup, as the cast of null is null, and leaves open a popup that is not a
// BrennmarPopupLayer.
void closeList(MIPopupLayer* popup)
{
    if (auto* list = dynamic_cast<BrennmarPopupLayer*>(popup)) list->onCloseButton();
}

// For targets whose screen opens from the reply: the list closes at once and does not wait for the
// answer.
void sendAndClose(MIProtocol* request, MIPopupLayer* popup)
{
    ScreenActions::send(request);
    closeList(popup);
}

void showInPlace(const char* name, CCObject* object, MIPopupLayer* popup)
{
    ScreenSeams::showPopup(name, 0, object, popup);
}

void openQuestGear(MIPopupLayer* popup)
{
    auto* filters = new CCArray();
    filters->init();
    for (int32_t filter : kQuestGearFilters) filters->addObject(CCInteger::create(filter));
    showInPlace(ScreenNames::kGearPopupLayer, filters, popup);
    // Gives up the reference from new only after the popup call, so the array lives throughout it;
    // whoever needs it longer must hold a reference of their own.
    filters->release();
}

}  // namespace

// Asks without side effects: no toast, no request. For a building the row's own feature is passed
// over and the building's is looked up instead.
int32_t questTargetFeature(const Quest* quest)
{
    const QuestWay* way = wayOf(quest);
    if (way == nullptr) return -1;
    if (way->target != QuestTargetKind::Building) return static_cast<int32_t>(way->feature);
    const int64_t building = buildingOf(*way, *quest);
    // Checked before narrowing, which could turn a param too large for 32 bits into the number of
    // a real building: 4294967303 would become 7.
    if (building < INT32_MIN || building > INT32_MAX) return -1;
    return FeatureUnlock::featureOfBuilding(static_cast<int32_t>(building));
}

void goToQuestTarget(QuestData* data, MIPopupLayer* popup)
{
    // A quest the data lacks has no target to go to.
    Quest* quest = data->getQuest();
    if (quest == nullptr) return;
    const QuestWay* way = wayOf(quest);
    if (way == nullptr) {
        CCLog("goToQuestTarget: quest %d has no target (type %d)", quest->getId(), quest->getType());
        return;
    }
    // The building popup checks its own feature once the building stands.
    if (!questFeatureOpen(way->feature)) return;
    Player* player = Player::sharedPlayer();
    // There is no default: a new QuestTargetKind without its own case would pass the feature check
    // and then do nothing.
    switch (way->target) {
        case QuestTargetKind::Building: {
            const int64_t building = buildingOf(*way, *quest);
            ScreenSeams::createPopup(ScreenNames::kOpenBuildingPopup, static_cast<int32_t>(building), popup);
            break;
        }
        case QuestTargetKind::Campaign:
            sendAndClose(new ProtocolQueryCampaignData(), popup);
            break;
        case QuestTargetKind::Map: {
            MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
            const bool onMap = screen != nullptr && screen->getTag() == kWorldMapTag;
            // On the map already, the view stays where the player left it and only the list
            // closes. From any other screen, or with none, the map is asked for at the player's
            // own city.
            if (!onMap) MapLocate::send(player->getCityY(), player->getCityX());
            closeList(popup);
            break;
        }
        case QuestTargetKind::Forge:
            showInPlace(ScreenNames::kGearForgePopupLayer, nullptr, popup);
            break;
        case QuestTargetKind::Inventory:
            sendAndClose(new ProtocolQueryInventory(), popup);
            break;
        case QuestTargetKind::Alliance:
            sendAndClose(new ProtocolAllianceQueryMember(nullptr, 0), popup);
            break;
        case QuestTargetKind::Hero:
            // A captured hero leads to the prisoner query instead of the player popup, so use_gear
            // and use_hero_skill_point depend on the hero's state at the moment of the tap.
            if (player->getHero()->isCaptured()) {
                sendAndClose(new ProtocolPrisonerSelfQuery(), popup);
            } else {
                showInPlace(ScreenNames::kPlayerPopupLayer, nullptr, popup);
            }
            break;
        case QuestTargetKind::Gear:
            openQuestGear(popup);
            break;
        case QuestTargetKind::GemShop:
            sendAndClose(new ProtocolGemShopQuery(), popup);
            break;
        // Opens the same popup as the Hero case but without asking whether the hero is captured,
        // since a nickname belongs to the player.
        case QuestTargetKind::Player:
            showInPlace(ScreenNames::kPlayerPopupLayer, nullptr, popup);
            break;
    }
}
