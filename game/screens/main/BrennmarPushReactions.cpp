/*
 * Turns a server push into what the player sees: a banner, toast, popup, sound or the shutdown
 * bar, usually with a refresh of the screen. The entry point switches on the push's code, casts
 * the push to the matching class, takes out its values and hands them to a function for that kind.
 * Those functions get plain values and not the push, so each can be called without one. No state
 * is kept here; the layer passed in is the one refreshed. The returned flag only tells the caller
 * whether the push counts as handled, and several kinds react and still return false.
 */
#include "screens/main/BrennmarPushReactions.h"

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/Building.h"
#include "data/city/WonderTitle.h"
#include "data/features/FeatureUnlockCache.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ToastSprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderBuilding.h"
#include "model/rewards/RewardItem.h"
#include "model/rewards/RewardResource.h"
#include "protocol/push/ProtocolNotifyAttack.h"
#include "protocol/push/ProtocolNotifyAttackLairStatus.h"
#include "protocol/push/ProtocolNotifyBroadcastNewKing.h"
#include "protocol/push/ProtocolNotifyCharge.h"
#include "protocol/push/ProtocolNotifyHeroExp.h"
#include "protocol/push/ProtocolNotifyOrderComplete.h"
#include "protocol/push/ProtocolNotifyOrderForHelp.h"
#include "protocol/push/ProtocolNotifyOrderHelp.h"
#include "protocol/push/ProtocolNotifyReward.h"
#include "protocol/push/ProtocolNotifyShutdown.h"
#include "protocol/push/ProtocolNotifyWonderTitleChange.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr int32_t kGold = 800000;
constexpr int32_t kBuildingOrder = 0;

void broadcast(const std::string& text)
{
    ScreenSeams::showBroadcast(text.c_str());
}

// The push decoder makes the class its code names.
template <typename Push>
Push* as(MIProtocol* push)
{
    // The cast is unchecked, so a case may name only the class that belongs to its code; a wrong
    // pairing would read foreign memory.
    return static_cast<Push*>(push);
}

}  // namespace

bool BrennmarPushReactions::react(BrennmarMainLayer* layer, MIProtocol* push)
{
    switch (push->getCode()) {
    // Pushes with a bare number as their case carry nothing that is read here, so they need no
    // class and no cast.
    case 51001:  // notice group
        layer->updateByData();
        return true;
    case ProtocolNotifyCharge::kCode: {
        auto* charge = as<ProtocolNotifyCharge>(push);
        onCharge(layer, charge->getGoldAmount(), charge->getItem());
        return true;
    }
    case ProtocolNotifyReward::kCode:
        // The screen is refreshed before the reward popup opens, the reverse of the order in
        // onCharge.
        layer->updateByData();
        ScreenSeams::showRewardPopup(as<ProtocolNotifyReward>(push)->getRewards());
        return true;
    case ProtocolNotifyShutdown::kCode:
        // A cut push announces nothing: no bar that would end the game at once.
        if (push->getResult() == 0) onShutdown(layer);
        return true;
    case ProtocolNotifyOrderComplete::kCode:
        // A push cut short or malformed names no order.
        onOrderComplete(layer, as<ProtocolNotifyOrderComplete>(push)->getOrder());
        // False although the banner and refresh have run, so the caller still sees the push as
        // unhandled. The two help pushes below do the same.
        return false;
    case ProtocolNotifyOrderForHelp::kCode:
        onOrderForHelp(layer, as<ProtocolNotifyOrderForHelp>(push)->getOrder());
        return false;
    case ProtocolNotifyOrderHelp::kCode: {
        // A push that could not be read names neither the order nor its helper.
        auto* help = as<ProtocolNotifyOrderHelp>(push);
        Player* helper = help->getHelpingPlayer();
        onOrderHelp(layer, help->getOrder(), helper != nullptr ? helper->getName() : nullptr);
        return false;
    }
    case ProtocolNotifyAttack::kCode: {
        auto* attack = as<ProtocolNotifyAttack>(push);
        onAttack(layer, attack->isCancelled(), attack->getMarchType(), attack->getAttackerName());
        return true;
    }
    case ProtocolNotifyAttackLairStatus::kCode:
        // Only the waiting state gets a banner; any other status just refreshes the screen.
        if (as<ProtocolNotifyAttackLairStatus>(push)->isWaitingToAttack()) {
            broadcast(getString("troop_is_wait_for_attacking_lair"));
        }
        layer->updateByData();
        return true;
    case ProtocolNotifyWonderTitleChange::kCode: {
        auto* change = as<ProtocolNotifyWonderTitleChange>(push);
        // The server may name a title this client does not know.
        WonderTitle* title = change->getWonderTitle();
        // The key depends on the grant flag alone, so an unknown title still gives a toast, with
        // null passed to textOf in place of its name.
        const char* key = change->isGranted() ? "your_title_is_granted" : "your_title_is_cancelled";
        ToastSprite::showToast(safeFormat(getString(key), textOf(title != nullptr ? title->getName() : nullptr)).c_str());
        return false;
    }
    case ProtocolNotifyBroadcastNewKing::kCode:
        broadcast(safeFormat(getString("someone_become_new_king"), textOf(as<ProtocolNotifyBroadcastNewKing>(push)->getKingName())));
        return false;
    // The six codes from here differ only in their text: banner, refresh, not handled.
    case 51011: broadcast(getString("prisoner_escaped_for_self_title")); layer->updateByData(); return false;
    case 51012: broadcast(getString("prisoner_escaped_title")); layer->updateByData(); return false;
    case 51013: broadcast(getString("hero_captured_title")); layer->updateByData(); return false;
    case 51014: broadcast(getString("hero_released_title")); layer->updateByData(); return false;
    case 51015: broadcast(getString("hero_executed_title")); layer->updateByData(); return false;
    case 51016: broadcast(getString("mail_rename_title")); layer->updateByData(); return false;
    // These four change data without news for the player, so they share one silent refresh.
    case 51006:  // troop data
    case 51017:  // effect data
    case 51019:  // quest status
    case 51021:  // prisoner count
        layer->updateByData();
        return false;
    case ProtocolNotifyHeroExp::kCode: {
        auto* exp = as<ProtocolNotifyHeroExp>(push);
        onHeroExp(exp->isLevelUp(), exp->getOldLevel(), exp->getOldSkillPoints());
        return false;
    }
    default:
        return false;
    }
}

void BrennmarPushReactions::onCharge(BrennmarMainLayer* layer, int32_t gold, Item* item)
{
    auto* rewards = CCArray::create();
    // The two kinds of reward exclude each other: 500 gold with an item gives one entry of 500
    // gold, and 0 gold gives one entry of the item with amount 1.
    if (gold != 0) {
        auto* reward = new RewardResource();
        reward->setPropertyId(kGold);
        reward->setResourceAmount(gold);
        rewards->addObject(reward);
        // The array holds its own reference after addObject, so the one from new is given back;
        // without the release the reward would never be freed.
        reward->release();
    } else {
        auto* reward = new RewardItem();
        reward->setItem(item);
        reward->setItemAmount(1);
        rewards->addObject(reward);
        reward->release();
    }
    ScreenSeams::showRewardPopup(rewards);
    layer->updateByData();
}

void BrennmarPushReactions::onShutdown(BrennmarMainLayer* layer)
{
    layer->showServerShutdownBar();
}

void BrennmarPushReactions::onOrderComplete(BrennmarMainLayer* layer, PendingOrder* order)
{
    // The null test covers only the banner. The refresh and the sound below also run for a push
    // that names no order.
    if (order != nullptr) broadcast(textOf(order->getCompleteText()));
    layer->updateByData();
    // A null order gives a null building here, so the condition below stops before it touches the
    // order.
    auto* building = dynamic_cast<PendingOrderBuilding*>(order);
    // The class, the order type and a known subject must all hold before the unlock lookup may
    // read the building.
    if (building != nullptr && order->getType() == kBuildingOrder && building->getSubject() != nullptr) {
        FeatureUnlockCache* cache = FeatureUnlockCache::sharedFeatureUnlockCache();
        // The lookup takes the building's id together with the order's number. A pair that unlocks
        // nothing returns null and opens no popup.
        if (FeatureUnlockLevel* entry =
                cache->getFeatureUnlockLevel(building->getSubject()->getId(), building->getNumber())) {
            ScreenSeams::showFeatureUnlockPopup(entry);
        }
    }
    MI::sharedMI()->playEffect("order_complete.mp3", false);
}

void BrennmarPushReactions::onOrderForHelp(BrennmarMainLayer* layer, PendingOrder* order)
{
    // A help request is read with its requester or not at all.
    if (order != nullptr)
        broadcast(safeFormat(getString("building_for_help_broadcast"), textOf(order->getRequester()->getName())));
    layer->updateByData();
}

void BrennmarPushReactions::onOrderHelp(BrennmarMainLayer* layer, PendingOrder* order, CCString* helperName)
{
    if (order != nullptr) {
        // The helper's name may be null, as react passes it when the push names no player, and
        // goes through textOf like the other texts.
        broadcast(safeFormat(getString("building_help_broadcast"), textOf(order->getHelpText()), textOf(helperName)));
    }
    layer->updateByData();
}

void BrennmarPushReactions::onAttack(BrennmarMainLayer* layer, bool cancelled, int32_t marchType,
                                     CCString* attackerName)
{
    // Type 2 or 12 gives notify_attack, or notify_attack_cancel when cancelled. Type 4 gives
    // notify_scout only while not cancelled; a cancelled scout leaves the key null, so no banner
    // appears but the screen is still refreshed.
    const bool attack = marchType == 2 || marchType == 12;
    const char* key = nullptr;
    if (attack) {
        key = cancelled ? "notify_attack_cancel" : "notify_attack";
    } else if (marchType == 4 && !cancelled) {
        key = "notify_scout";
    }
    if (key != nullptr) broadcast(safeFormat(getString(key), textOf(attackerName)));
    layer->updateByData();
}

void BrennmarPushReactions::onHeroExp(bool levelUp, int32_t oldLevel, int32_t oldSkillPoints)
{
    // Experience without a new level shows nothing and refreshes nothing.
    if (!levelUp) return;
    Hero* hero = Player::sharedPlayer()->getHero();
    // The old values come from the push and the new ones from the player's hero, so the hero must
    // already hold them: rising from level 4 to 5 passes 4 and 5 only if the hero has been updated
    // first.
    ScreenSeams::showLevelupPopup(oldLevel, hero->getLevel(), oldSkillPoints, hero->getSkillPoints());
}
