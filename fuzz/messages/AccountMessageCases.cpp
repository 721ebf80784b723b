/*
 * Appends account and item requests to the caller's list of message cases, each as a message code
 * paired with a function that builds the request. Adding a case builds nothing: servers, rewards,
 * items and the player are looked up when the function is called, so their caches must be filled
 * by then, not by the time of registration. A maker returns an object fresh from new, and the
 * reference that comes with it passes to whoever called the maker.
 */
#include "MessageCases.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "data/ServerInfoCache.h"
#include "data/items/ItemCache.h"
#include "data/quests/DailyRewardCache.h"
#include "model/Player.h"
#include "protocol/account/ProtocolBindEmail.h"
#include "protocol/account/ProtocolBindFacebook.h"
#include "protocol/account/ProtocolClaimDailyReward.h"
#include "protocol/account/ProtocolClaimShareReward.h"
#include "protocol/account/ProtocolConfigNotifySettings.h"
#include "protocol/account/ProtocolGiftCode.h"
#include "protocol/account/ProtocolHeroSkillLevelUp.h"
#include "protocol/account/ProtocolHeroSkillReset.h"
#include "protocol/account/ProtocolLairAttackTimesBuys.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/account/ProtocolPlayerChangeNickname.h"
#include "protocol/account/ProtocolPlayerChangePortrait.h"
#include "protocol/account/ProtocolQueryNotifySettings.h"
#include "protocol/account/ProtocolQueryPlayerStatus.h"
#include "protocol/account/ProtocolRegister.h"
#include "protocol/account/ProtocolUnbindEmail.h"
#include "protocol/items/ProtocolPurchase.h"
#include "protocol/items/ProtocolQueryInventory.h"
#include "protocol/items/ProtocolQueryPurchase.h"
#include "protocol/items/ProtocolRestorePurchase.h"
#include "protocol/items/ProtocolUseItem.h"

namespace {

// The first server of the sample list, or null when none is loaded.
ServerInfo* firstServer()
{
    // Null stands for a missing list as well as an empty one, because objectAtIndex(0) is reached
    // only when the count is above 0. The server is borrowed from the cache, so the makers do not
    // release it.
    CCArray* servers = ServerInfoCache::sharedServerInfoCache()->getServers();
    return servers != nullptr && servers->count() > 0 ? static_cast<ServerInfo*>(servers->objectAtIndex(0))
                                                      : nullptr;
}

// Builds the login with its last flag true and with a name and password set afterwards; the plain
// login case passes false and sets neither.
MIProtocol* relogin()
{
    auto* login = new ProtocolLogin(firstServer(), false, true);
    login->setUsername(CCString::create("fuzz"));
    login->setPassword(CCString::create("secret"));
    return login;
}

MIProtocol* purchase()
{
    // The local variable hides the function's name inside this body; &purchase in the list below
    // still means the function.
    auto* purchase = new ProtocolPurchase(true);
    purchase->setShopItemId(3);
    return purchase;
}

}  // namespace

// Adds to the end of the list and leaves earlier entries alone, so several functions of this shape
// can fill the same list.
void addAccountMessageCases(std::vector<MessageCase>& cases)
{
    cases.push_back({ProtocolRegister::kCode,
                     []() -> MIProtocol* { return new ProtocolRegister(firstServer(), false); }});
    cases.push_back({ProtocolLogin::kCode,
                     []() -> MIProtocol* { return new ProtocolLogin(firstServer(), false, false); }});
    // A second maker under the login code. Codes may repeat in the list, so a code alone does not
    // identify a case.
    cases.push_back({ProtocolLogin::kCode, &relogin});
    cases.push_back(
        {ProtocolQueryPlayerStatus::kCode, []() -> MIProtocol* { return new ProtocolQueryPlayerStatus(1); }});
    // Same code as the case above, with 2 in place of 1, so both argument values are sent.
    cases.push_back(
        {ProtocolQueryPlayerStatus::kCode, []() -> MIProtocol* { return new ProtocolQueryPlayerStatus(2); }});
    cases.push_back({ProtocolPurchase::kCode, &purchase});
    // Today's reward is asked for on each call of the maker, so the request follows what the cache
    // holds at that moment.
    cases.push_back({ProtocolClaimDailyReward::kCode, []() -> MIProtocol* {
                         return new ProtocolClaimDailyReward(
                             DailyRewardCache::sharedDailyRewardCache()->getTodayReward());
                     }});
    cases.push_back(
        {ProtocolQueryPurchase::kCode, []() -> MIProtocol* { return new ProtocolQueryPurchase(1); }});
    cases.push_back(
        {ProtocolQueryInventory::kCode, []() -> MIProtocol* { return new ProtocolQueryInventory(); }});
    // Item 1 comes from the shared cache and stays the cache's own, so it is not released here;
    // the second 1 is a separate argument.
    cases.push_back({ProtocolUseItem::kCode, []() -> MIProtocol* {
                         return new ProtocolUseItem(ItemCache::sharedItemCache()->getItem(1), 1);
                     }});
    // Built on the shared player rather than a new one, so changes made to that player earlier in
    // the process are still there.
    cases.push_back({ProtocolPlayerChangeNickname::kCode, []() -> MIProtocol* {
                         return new ProtocolPlayerChangeNickname(Player::sharedPlayer(),
                                                                 CCString::create("Nick"));
                     }});
    cases.push_back({ProtocolPlayerChangePortrait::kCode,
                     []() -> MIProtocol* { return new ProtocolPlayerChangePortrait(2); }});
    cases.push_back(
        {ProtocolHeroSkillLevelUp::kCode, []() -> MIProtocol* { return new ProtocolHeroSkillLevelUp(1); }});
    cases.push_back(
        {ProtocolHeroSkillReset::kCode, []() -> MIProtocol* { return new ProtocolHeroSkillReset(); }});
    cases.push_back({ProtocolLairAttackTimesBuys::kCode,
                     []() -> MIProtocol* { return new ProtocolLairAttackTimesBuys(); }});
    cases.push_back({ProtocolBindEmail::kCode, []() -> MIProtocol* {
                         return new ProtocolBindEmail(CCString::create("a@b.example"),
                                                      CCString::create("secret"));
                     }});
    cases.push_back({ProtocolUnbindEmail::kCode,
                     []() -> MIProtocol* { return new ProtocolUnbindEmail(CCString::create("secret")); }});
    cases.push_back({ProtocolGiftCode::kCode,
                     []() -> MIProtocol* { return new ProtocolGiftCode(CCString::create("GIFT")); }});
    cases.push_back({ProtocolQueryNotifySettings::kCode,
                     []() -> MIProtocol* { return new ProtocolQueryNotifySettings(); }});
    // The settings go in as one string of four characters, holding both 0 and 1.
    cases.push_back({ProtocolConfigNotifySettings::kCode, []() -> MIProtocol* {
                         return new ProtocolConfigNotifySettings(CCString::create("1011"));
                     }});
    cases.push_back(
        {ProtocolBindFacebook::kCode, []() -> MIProtocol* { return new ProtocolBindFacebook(); }});
    cases.push_back(
        {ProtocolClaimShareReward::kCode, []() -> MIProtocol* { return new ProtocolClaimShareReward(); }});
    cases.push_back(
        {ProtocolRestorePurchase::kCode, []() -> MIProtocol* { return new ProtocolRestorePurchase(); }});
}
