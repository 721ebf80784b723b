/*
 * Lets the player choose troops for a march, shows its purpose, size and time, and sends the
 * request that fits the march kind. The kind given to create() steers everything: the class the
 * target must have, how the time is worked out, the texts and the protocol. The table changes the
 * amounts in m_rows and calls showTotals(), and onLaunchClicked() builds the request from the same
 * rows. An attack under protection first asks for consent and goes on in handleMessageResult().
 * The reply arrives in handleNetworkResult(), which closes the popup, changes the main layer or
 * shows the failure.
 */
#include "screens/worldmap/AttackPreparePopupLayer.h"

#include <algorithm>
#include <limits>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/EffectData.h"
#include "data/StringResCache.h"
#include "data/campaign/Level.h"
#include "data/city/WonderParam.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "model/army/TroopArmy.h"
#include "model/campaign/LevelData.h"
#include "model/map/WorldMapItem.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "model/map/WorldMapItemLair.h"
#include "model/map/WorldMapItemResource.h"
#include "protocol/alliance/ProtocolAllianceArmyJoin.h"
#include "protocol/army/ProtocolMarchRequest.h"
#include "protocol/army/TroopParam.h"
#include "protocol/campaign/ProtocolLevelAttack.h"
#include "protocol/map/ProtocolMapAttackCamp.h"
#include "protocol/map/ProtocolMapAttackCity.h"
#include "protocol/map/ProtocolMapAttackLair.h"
#include "protocol/map/ProtocolMapAttackWonder.h"
#include "protocol/map/ProtocolMapCamp.h"
#include "protocol/map/ProtocolMapGarrison.h"
#include "protocol/map/ProtocolMapHarvest.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/AttackPrepareTableView.h"
#include "screens/worldmap/MarchScreenParts.h"
#include "screens/worldmap/MarchTroopChoice.h"

namespace {

// The button value of the protection prompt that sends the march; handleMessageResult() sends
// nothing for other values.
constexpr int kOkButton = 1001;
constexpr int32_t kSpeedEffect = 27;
constexpr int32_t kProtectionEffect = 34;
// These two ids tell the not-enough prompt what is lacking after a failed level fight or lair
// attack.
constexpr int32_t kEnergy = 800006;
constexpr int32_t kLairAttackTimes = 800022;
constexpr float kLineFont = 0.0396f;

// The owner of a city or camp; null for other cells.
Player* ownerOf(CCObject* target)
{
    if (auto* city = dynamic_cast<WorldMapItemCity*>(target)) return city->getOwner();
    if (auto* camp = dynamic_cast<WorldMapItemCamp*>(target)) return camp->getOwner();
    return nullptr;
}

// The target must be a city or camp that has an owner, since the owner is used without a test.
// createRequest() calls this just for the two attack kinds whose target is such a cell.
int64_t ownerIdOf(CCObject* target)
{
    return ownerOf(target)->getPlayerId();
}

// The toast key of a failed march request, by request and error; null shows nothing here.
const char* failureKey(int32_t code, int32_t error)
{
    struct Row
    {
        int32_t code;
        int32_t error;
        const char* key;
    };
    static const Row kRows[] = {
        {ProtocolLevelAttack::kCode, ErrorCode::kMismatch, "challenge_reach_max"},
        {ProtocolMapHarvest::kCode, ErrorCode::kLimitReached, "troop_march_size_reach_max"},
        {ProtocolMapCamp::kCode, ErrorCode::kLimitReached, "troop_march_size_reach_max"},
        {ProtocolMapGarrison::kCode, ErrorCode::kLimitReached, "troop_march_size_reach_max"},
        {ProtocolAllianceArmyJoin::kCode, ErrorCode::kLimitReached, "troop_march_size_reach_max"},
        {ProtocolMapAttackCity::kCode, ErrorCode::kAlreadyUnderway, "cannot_attack_your_ally"},
        {ProtocolMapAttackCity::kCode, ErrorCode::kNotNow, "attack_player_not_cooldown"},
        {ProtocolMapAttackCity::kCode, ErrorCode::kLimitReached, "troop_march_size_reach_max"},
        {ProtocolMapAttackCamp::kCode, ErrorCode::kAlreadyUnderway, "cannot_attack_your_ally"},
        {ProtocolMapAttackCamp::kCode, ErrorCode::kNotNow, "attack_player_not_cooldown"},
        {ProtocolMapAttackCamp::kCode, ErrorCode::kLimitReached, "troop_march_size_reach_max"},
        {ProtocolMapAttackLair::kCode, ErrorCode::kNotNow, "lair_site_not_exsit_title"},
        {ProtocolMapAttackLair::kCode, ErrorCode::kLimitReached, "troop_march_size_reach_max"},
        {ProtocolMapAttackWonder::kCode, ErrorCode::kAlreadyUnderway, "wonder_already_controlled_title"},
        {ProtocolMapAttackWonder::kCode, ErrorCode::kNotNow, "you_need_a_alliance_to_conquer_wonder"},
        {ProtocolMapAttackWonder::kCode, ErrorCode::kLimitReached, "troop_march_size_reach_max"},
        {ProtocolMapAttackWonder::kCode, ErrorCode::kNotEnough, "wonder_in_truce_title"},
        {ProtocolMapAttackWonder::kCode, ErrorCode::kRefused, "only_alliance_leader_can_rally_wonder"},
    };
    for (const Row& row : kRows) {
        if (row.code == code && row.error == error) return row.key;
    }
    return nullptr;
}

// Decides which replies handleNetworkResult() treats as marches. The level attack is left out
// because its reply is handled differently there. A new march request has to be listed here, or
// its reply neither closes the popup nor shows an error.
bool isMarchCode(int32_t code)
{
    switch (code) {
        case ProtocolMapHarvest::kCode:
        case ProtocolMapCamp::kCode:
        case ProtocolMapGarrison::kCode:
        case ProtocolAllianceArmyJoin::kCode:
        case ProtocolMapAttackCity::kCode:
        case ProtocolMapAttackCamp::kCode:
        case ProtocolMapAttackLair::kCode:
        case ProtocolMapAttackWonder::kCode:
            return true;
        default:
            return false;
    }
}

}  // namespace

AttackPreparePopupLayer::AttackPreparePopupLayer(int32_t kind, CCObject* target, int32_t extra)
    : m_kind(kind), m_target(target), m_extra(extra)
{
    setTag(kTag);
    CCArray* troops = TroopCache::sharedTroopCache()->getTroops();
    for (unsigned int i = 0; i < troops->count(); ++i) {
        auto* troop = static_cast<Troop*>(troops->objectAtIndex(i));
        // Troops without an image are skipped, as there is no name to register.
        if (troop->getImage() != nullptr) addImageResource(troop->getImage()->getCString(), false);
    }
    // Rows exist from construction on, so getTroopParams() and the totals have an array to work
    // with before show() replaces it with rows made for the player.
    m_rows = Retained<CCArray>::adopt(MarchTroopChoice::createRows(nullptr));
}

AttackPreparePopupLayer::~AttackPreparePopupLayer() = default;

AttackPreparePopupLayer* AttackPreparePopupLayer::create(int32_t kind, CCObject* target, int32_t extra)
{
    auto* popup = new AttackPreparePopupLayer(kind, target, extra);
    popup->autorelease();
    return popup;
}

// The kinds that get 0 are 2, 4, 6, 8 and 9; the others, and unknown values, get -1.
// createRequest() passes the extra on just for the city and wonder attacks.
int32_t AttackPreparePopupLayer::defaultExtra(int32_t kind)
{
    switch (kind) {
        case kAttackCity:
        case kAttackCamp:
        case kJoinRally:
        case kAttackWonder:
        case kGarrisonWonder:
            return 0;
        default:
            return -1;
    }
}

// The static casts in marchTime(), purposeText() and createRequest() rely on this test. A null
// target fails for every kind but the two wonder ones, because dynamic_cast gives null for null. A
// new kind needs a case here, or it shows no purpose and cannot be launched.
bool AttackPreparePopupLayer::targetFits() const
{
    switch (m_kind) {
        case kLevelFight: return dynamic_cast<LevelData*>(m_target.get()) != nullptr;
        case kHarvest: return dynamic_cast<WorldMapItemResource*>(m_target.get()) != nullptr;
        case kAttackCity: return dynamic_cast<WorldMapItemCity*>(m_target.get()) != nullptr;
        case kCamp: return dynamic_cast<WorldMapItem*>(m_target.get()) != nullptr;
        case kAttackCamp: return dynamic_cast<WorldMapItemCamp*>(m_target.get()) != nullptr;
        case kReinforce: return dynamic_cast<Player*>(m_target.get()) != nullptr;
        case kJoinRally: return dynamic_cast<TroopArmy*>(m_target.get()) != nullptr;
        case kAttackLair: return dynamic_cast<WorldMapItemLair*>(m_target.get()) != nullptr;
        case kAttackWonder:
        case kGarrisonWonder: return true;
        default: return false;
    }
}

bool AttackPreparePopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    using namespace MarchScreen;
    const float w = 0.8f * getAspectScale();
    const float inner = 0.9f * w;
    addPanel(this, "bg_popup_1.png", w, 0.9f);
    addCloseAndHelpButtons(w, 0.9f);
    addTitleBar(this, 0.8735f, "attack_prepare", 0.036f);
    // The purpose and the time share one line of the popup: both labels have the same rect and
    // differ in the fifth argument. Moving one means moving the other.
    m_purposeLabel = addLabel("", kLineFont, CCRect(0.5f, 0.788f, inner, 0.06f), this, 0, kGold);
    m_timeLabel = addLabel("", kLineFont, CCRect(0.5f, 0.788f, inner, 0.06f), this, 2, kGold);
    m_table = AttackPrepareTableView::create(CCRect(0.5f, 0.45725f, inner, 0.5625f), 2.8f, getTouchPriority(), this);
    m_table->addScrollArrows("border_table_upper.png", "border_table_lower.png");
    // Replaces the rows made in the constructor. This has to come before setData(), so that the
    // table and the totals work on the same array.
    m_rows = Retained<CCArray>::adopt(MarchTroopChoice::createRows(Player::sharedPlayer()));
    m_table->setData(m_rows, 1);
    const float bh = 0.0999f;
    const float bw = imageWidthRatio("bg_button_7.png", bh, this);
    const float right = 0.5f + inner / 2;
    m_sizeLabel = addLabel("", kLineFont, CCRect(0.5f, 0.1175f, inner, 0.06f), this, 0, kGold);
    // Both buttons are placed from the right edge of the inner area. The launch button covers the
    // last bw, and the "max" button runs from 2.05 to 1.05 bw before the edge, which leaves a gap
    // of 0.05 bw.
    addButton("bg_button_7.png", "max", CCRect(right - 1.55f * bw, 0.1175f, bw, bh), getTouchPriority(), this, this,
              menu_selector(AttackPreparePopupLayer::onMaxClicked));
    addButton("bg_button_7.png", "launch_attack", CCRect(right - bw / 2, 0.1175f, bw, bh), getTouchPriority(), this,
              this, menu_selector(AttackPreparePopupLayer::onLaunchClicked));
    setText(m_purposeLabel, purposeText());
    showTotals();
    return true;
}

// Reads the rows afresh on each call and keeps no running sum, so whoever changes an amount has to
// see that this runs afterwards. The time is written too, because it depends on which troops
// march.
void AttackPreparePopupLayer::showTotals()
{
    MarchScreen::setText(m_sizeLabel,
                         safeFormat("%s:%d/%d", getString("march_size"), MarchTroopChoice::total(m_rows),
                                    Player::sharedPlayer()->getTroopSize()));
    MarchScreen::setText(m_timeLabel, timeText());
}

int64_t AttackPreparePopupLayer::marchTime() const
{
    Player* player = Player::sharedPlayer();
    TroopCache* cache = TroopCache::sharedTroopCache();
    if (!targetFits()) return -1;
    const int32_t speed = MarchTroopChoice::slowestSpeed(m_rows);
    const int64_t bonus64 = player->getEffectValue(kSpeedEffect, 1);
    // The effect value has 64 bits and the time functions take 32. Clamping keeps the sign of a
    // huge bonus: 3000000000 becomes 2147483647, where a plain cast would turn it into
    // -1294967296.
    const auto bonus = static_cast<int32_t>(std::clamp<int64_t>(bonus64, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
    // Coordinates go in as row, then column, so the city's Y comes before its X. Swapping them at
    // one end would measure the way to another cell.
    const auto from = [&](int32_t row, int32_t column) {
        return cache->getMarchTime(player->getCityY(), player->getCityX(), row, column, speed, bonus);
    };
    switch (m_kind) {
        case kHarvest:
        case kAttackCity:
        case kCamp:
        case kAttackCamp:
        case kAttackLair: {
            auto* item = static_cast<WorldMapItem*>(m_target.get());
            return from(item->getRow(), item->getColumn());
        }
        case kReinforce: {
            auto* ally = static_cast<Player*>(m_target.get());
            return from(ally->getCityY(), ally->getCityX());
        }
        case kJoinRally: {
            // The army's position is a point, with y as the row and x as the column; the casts
            // drop any fraction.
            const CCPoint at = static_cast<TroopArmy*>(m_target.get())->getPosition();
            return from(static_cast<int32_t>(at.y), static_cast<int32_t>(at.x));
        }
        case kAttackWonder:
        case kGarrisonWonder: {
            // The wonder has no target object, so its distance comes from the parameters and the
            // city's coordinates play no part.
            const auto distance = static_cast<float>(WonderParam::sharedWonderParam()->getDistance());
            return cache->getMarchTimeForDistance(distance, speed, bonus);
        }
        default:
            return -1;
    }
}

std::string AttackPreparePopupLayer::timeText() const
{
    // Without troops there is no speed to reckon with, and a level fight has no way to travel.
    // Just kinds 1 to 9 go on, so a kind added after kGarrisonWonder needs this bound moved as
    // well.
    if (MarchTroopChoice::total(m_rows) == 0 || m_kind <= kLevelFight || m_kind > kGarrisonWonder) return "";
    const int64_t time = marchTime();
    if (time < 0) return "";
    return safeFormat("%s:%s", getString("time"), textOf(formatNumber(time, 0, 0, 0)));
}

std::string AttackPreparePopupLayer::purposeText() const
{
    if (!targetFits()) return "";
    const char* purpose = getString("purpose");
    switch (m_kind) {
        case kLevelFight: {
            Level* level = static_cast<LevelData*>(m_target.get())->getLevel();
            return safeFormat("%s:%s", purpose, level != nullptr ? textOf(level->getName()) : "");
        }
        case kHarvest:
        case kCamp:
        case kAttackLair: {
            auto* item = static_cast<WorldMapItem*>(m_target.get());
            // X is the column and Y the row: a cell at row 120, column 45 reads "(X:45,Y:120)".
            return safeFormat("%s:%s(X:%d,Y:%d)", purpose, textOf(item->getTitle()), item->getColumn(), item->getRow());
        }
        case kAttackCity:
        case kAttackCamp:
            // Needs a target with an owner, like ownerIdOf().
            return safeFormat("%s:%s", purpose, textOf(ownerOf(m_target)->getName()));
        case kReinforce: {
            auto* ally = static_cast<Player*>(m_target.get());
            return safeFormat("%s:%s(X:%d,Y:%d)", purpose, textOf(ally->getName()), ally->getCityX(), ally->getCityY());
        }
        case kJoinRally: {
            Player* owner = static_cast<TroopArmy*>(m_target.get())->getOwner();
            return safeFormat("%s:%s %s", purpose, getString("reinforce"), owner != nullptr ? textOf(owner->getName()) : "");
        }
        case kAttackWonder:
        case kGarrisonWonder:
            return safeFormat("%s:%s", purpose, getString("wonder"));
        default:
            return "";
    }
}

void AttackPreparePopupLayer::onMaxClicked(CCObject*)
{
    // Works on all rows at once, while the refresh below reaches just the cells in view. The
    // totals are written explicitly because the changed amounts may all belong to rows that are
    // scrolled out.
    MarchTroopChoice::fillHighestTiersFirst(m_rows, Player::sharedPlayer(),
                                            TroopCache::sharedTroopCache()->getMaxTier());
    m_table->refreshVisibleCells();
    showTotals();
}

// Casts the target without a test, so targetFits() must have held. Both wonder kinds ignore the
// target: the attack takes only rows and extra, and the garrison uses the reinforce request with
// null in the ally's place.
MIProtocol* AttackPreparePopupLayer::createRequest() const
{
    CCObject* target = m_target;
    switch (m_kind) {
        case kLevelFight: return new ProtocolLevelAttack(static_cast<LevelData*>(target), m_rows);
        case kHarvest: return new ProtocolMapHarvest(static_cast<WorldMapItemResource*>(target), m_rows);
        case kAttackCity:
            return new ProtocolMapAttackCity(static_cast<WorldMapItemCity*>(target), m_rows, ownerIdOf(target), m_extra);
        case kCamp: return new ProtocolMapCamp(static_cast<WorldMapItem*>(target), m_rows);
        case kAttackCamp:
            return new ProtocolMapAttackCamp(static_cast<WorldMapItemCamp*>(target), m_rows, ownerIdOf(target));
        case kReinforce: return new ProtocolMapGarrison(static_cast<Player*>(target), m_rows);
        case kJoinRally: return new ProtocolAllianceArmyJoin(static_cast<TroopArmy*>(target), m_rows);
        case kAttackLair: return new ProtocolMapAttackLair(static_cast<WorldMapItemLair*>(target), m_rows);
        case kAttackWonder: return new ProtocolMapAttackWonder(m_rows, m_extra);
        case kGarrisonWonder: return new ProtocolMapGarrison(nullptr, m_rows);
        default: return nullptr;
    }
}

void AttackPreparePopupLayer::onLaunchClicked(CCObject*)
{
    if (MarchTroopChoice::total(m_rows) == 0) {
        ScreenActions::toast("select_troop_amount");
        return;
    }
    // A target that is not what the kind marches on (a cell the map no longer holds) sends nothing.
    if (!targetFits()) return;
    if (m_kind == kAttackCity || m_kind == kAttackCamp) {
        // Just the attacks on a city or camp ask first. A boost whose end time has passed no
        // longer counts, so the march then goes out at once. Otherwise nothing is sent here, and
        // the prompt's answer arrives in handleMessageResult() under the tag kAntiAttackPrompt.
        EffectData* protection = Player::sharedPlayer()->getBoost(kProtectionEffect);
        if (protection != nullptr && protection->getEndTime() > currentTimeMillis()) {
            ScreenActions::confirm("anti_attack_cancel_prompt", kAntiAttackPrompt);
            return;
        }
    }
    MI::sharedMI()->sendProtocol(createRequest(), true);
}

bool AttackPreparePopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != kAntiAttackPrompt || buttonTag != kOkButton) return false;
    // The checks of onLaunchClicked() were passed before the prompt opened, and kind and target
    // stay as they were, so the request is built without repeating them.
    MI::sharedMI()->sendProtocol(createRequest(), true);
    return true;
}

// Goes from the special cases to the general table, and an error that matches nothing stays
// silent. Callers pass only replies of the level attack or of a code in isMarchCode().
void AttackPreparePopupLayer::showFailure(MIProtocol* reply)
{
    const int32_t code = reply->getCode();
    const int32_t error = reply->getErrorCode();
    if (error == ErrorCode::kMissing) {
        // The cast is made for any request code that gets here, so each class behind those codes
        // must derive from ProtocolMarchRequest. If the reply names no troop, the toast is shown
        // with an empty name.
        TroopData* lacking = static_cast<ProtocolMarchRequest*>(reply)->getLackingTroop();
        Troop* troop = lacking != nullptr ? lacking->getTroop() : nullptr;
        // The rows keep their amounts: the count the reply brought holds the next slider limits.
        ToastSprite::showToast(safeFormat(getString("not_enough"), troop != nullptr ? textOf(troop->getName()) : "").c_str());
        return;
    }
    if (code == ProtocolLevelAttack::kCode && error == ErrorCode::kNotEnough) {
        BrennmarMainLayer::showNotEnoughPrompt(kEnergy);
        return;
    }
    if (code == ProtocolMapAttackLair::kCode && error == ErrorCode::kNotEnough) {
        BrennmarMainLayer::showNotEnoughPrompt(kLairAttackTimes);
        return;
    }
    if (code == ProtocolLevelAttack::kCode && error == ErrorCode::kRefused) {
        // The toast names the stronghold level that the fight needs, or 0 when the level is not
        // known.
        Level* level = static_cast<ProtocolLevelAttack*>(reply)->getLevelData()->getLevel();
        ToastSprite::showToast(
            safeFormat(getString("no_enough_stronghold_level"), level != nullptr ? level->getStrongholdLevel() : 0).c_str());
        return;
    }
    if (const char* key = failureKey(code, error)) ScreenActions::toast(key);
}

// The return value decides who else sees the reply. A level fight ends here with true, whether it
// succeeded or failed, while march replies and foreign codes give false and travel on.
bool AttackPreparePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const int32_t code = protocol->getCode();
    if (code != ProtocolLevelAttack::kCode && !isMarchCode(code)) return false;
    const bool success = protocol->getResult() == 0;
    if (code == ProtocolLevelAttack::kCode) {
        if (success) {
            ScreenSeams::replaceMainLayer(ScreenNames::kLevelCombatMainLayer);
        } else {
            showFailure(protocol);
        }
        return true;
    }
    if (success) {
        // A failed march leaves the popup open with its rows, so the player can change the amounts
        // and launch again.
        onCloseButtonClicked();
    } else {
        showFailure(protocol);
    }
    // The map and the other listeners see the reply too: they show the new march.
    return false;
}
