/*
 * Connects the framework's widgets and platform bridge to the game's model by filling their hook
 * slots with small functions. installGameHooks sets the framework-level hooks first, then those of
 * cost lines, reward icons, the rename popup and platform login; removeGameHooks empties the same
 * slots. The functions look up the shared player, shop and caches each time they run, so an
 * exchanged player needs no second install. releaseSession is separate and touches only session
 * objects.
 */
#include "screens/main/GameHooks.h"

#include <string>
#include <utility>

#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/RandomNameCache.h"
#include "data/StringResCache.h"
#include "data/chat/BanWordCache.h"
#include "data/items/Shop.h"
#include "data/items/ShopGroup.h"
#include "framework/FrameworkHooks.h"
#include "framework/PlatformBridge.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ChangeContentPopupLayer.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/RewardSprite.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "model/campaign/LevelCombatData.h"
#include "model/casino/Blackjack.h"
#include "model/rewards/Reward.h"
#include "model/rewards/RewardResource.h"
#include "protocol/account/ProtocolPlayerChangeNickname.h"
#include "protocol/alliance/ProtocolAllianceChangeDescription.h"
#include "protocol/alliance/ProtocolAllianceChangeName.h"
#include "protocol/alliance/ProtocolAllianceChangeRecruitType.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"

namespace {

int64_t propertyAmount(int32_t id)
{
    return Player::sharedPlayer()->getPropertyValue(id);
}

// A property without an icon name gives an empty string, because a std::string must not be built
// from a null pointer.
std::string propertyIcon(int32_t id)
{
    CCString* name = Player::getPropertyIconName(id);
    return name != nullptr ? name->getCString() : "";
}

// The purchase popup of the shop group that sells the property, on the current screen.
void openPurchase(int32_t id)
{
    // -1 means that no shop group sells this property, so the request ends here without a popup.
    const int32_t type = Shop::shopGroupTypeForId(id);
    if (type == -1) return;
    // The served shop.xml may lack the group.
    ShopGroup* group = Shop::sharedShop()->getShopGroup(type);
    if (group == nullptr) return;
    // The 1 is the use-now flag, which createPurchasePopup passes on as the seam's value.
    MIMainLayer::getCurrentMainLayer()->showPopup(createPurchasePopup(group, 1));
}

// The game hands reward widgets its Reward records only.
void readReward(CCObject* object, RewardSprite::View* view)
{
    // The static cast is unchecked and relies on the rule above; the dynamic cast after it then
    // separates resource rewards from the other kinds.
    auto* reward = static_cast<Reward*>(object);
    auto* resource = dynamic_cast<RewardResource*>(reward);
    view->resource = resource != nullptr;
    // 0 only fills the field for other rewards, so a reader should test view->resource before
    // using the id.
    view->propertyId = resource != nullptr ? resource->getPropertyId() : 0;
    view->icon = reward->getIconName()->getCString();
    view->quality = reward->getQuality();
}

// The rename popup's request for what it changes. The screens open it with a Player for the two
// nickname kinds and an Alliance for the other three.
MIProtocol* makeRenameRequest(int kind, CCObject* target, const std::string& text, int64_t value)
{
    // The kind alone decides which class the target is cast to, with no check at run time. A new
    // kind must therefore be placed on the side that matches the object its screen passes in.
    if (kind == ChangeContentPopupLayer::kNickname || kind == ChangeContentPopupLayer::kNicknameFromProfile)
        return new ProtocolPlayerChangeNickname(static_cast<Player*>(target), CCString::create(text));
    auto* alliance = static_cast<Alliance*>(target);
    if (kind == ChangeContentPopupLayer::kAllianceName)
        return new ProtocolAllianceChangeName(alliance, CCString::create(text));
    if (kind == ChangeContentPopupLayer::kAllianceDescription)
        return new ProtocolAllianceChangeDescription(alliance, CCString::create(text));
    // The recruit type: the popup edits the requirement alone, which goes with type 0.
    return new ProtocolAllianceChangeRecruitType(alliance, 0, value, true);
}

bool isRequirementOnlyReply(MIProtocol* reply)
{
    // The dynamic cast gives null for a reply of another class, so replies to the nickname, name
    // and description requests simply answer false.
    auto* change = dynamic_cast<ProtocolAllianceChangeRecruitType*>(reply);
    return change != nullptr && change->isRequirementOnly();
}

void showNotEnough(int property)
{
    BrennmarMainLayer::showNotEnoughPrompt(property);
}

void afterPlatformLogin()
{
    // The main layer is looked up when the login arrives, not when the handler is installed, since
    // the screen may have changed in between.
    BrennmarMainLayer::onPlatformLoggedIn(MIMainLayer::getCurrentMainLayer());
}

}  // namespace

MIPopupLayer* createPurchasePopup(ShopGroup* group, int32_t useNow)
{
    // The arguments change places here: the seam takes the flag as its value and the group as its
    // object. The result is null when no popup is registered under the name.
    return ScreenSeams::createPopup(ScreenNames::kPurchasePopupLayer, useNow, group);
}

void installFrameworkHooks()
{
    FrameworkHooks::setText(getString);
    // Passing a function instead of finished numbers means the limits are read from GameData
    // whenever it runs.
    FrameworkHooks::setNameLimits([] {
        FrameworkHooks::NameLimits limits;
        GameData* data = GameData::sharedGameData();
        limits.allianceNameMax = data->getAllianceNameLengthMax();
        limits.nicknameMin = data->getNicknameLengthMin();
        limits.nicknameMax = data->getNicknameLengthMax();
        return limits;
    });
    FrameworkHooks::setNotifyDecoder(
        []() -> MINotifyProtocolHeaderDecoder* { return new BrennmarNotifyProtocolHeaderDecoder(); });
}

void removeFrameworkHooks()
{
    FrameworkHooks::reset();
}

void installGameHooks()
{
    // A hook added to either install function needs its counterpart in the matching remove
    // function, or it would outlive the teardown.
    installFrameworkHooks();
    CostSprite::setSource({propertyAmount, propertyIcon, openPurchase});
    RewardSprite::setReader(readReward);
    ChangeContentPopupLayer::Hooks hooks;
    hooks.containsBanWord = [](const std::string& text) {
        return BanWordCache::sharedBanWordCache()->containsBanWord(text.c_str());
    };
    hooks.filterBanWords = [](const std::string& text) -> std::string {
        // A null from the filter falls back to the unfiltered text, so the caller gets a usable
        // string either way.
        const char* filtered = BanWordCache::sharedBanWordCache()->filter(text.c_str());
        return filtered != nullptr ? filtered : text;
    };
    hooks.randomNickname = []() -> std::string {
        const char* name = RandomNameCache::sharedRandomNameCache()->getRandomNickname();
        // No name available becomes an empty string, for the same reason as in propertyIcon.
        return name != nullptr ? name : "";
    };
    hooks.makeRequest = makeRenameRequest;
    hooks.isOwnRecruitTypeReply = isRequirementOnlyReply;
    hooks.showNotEnough = showNotEnough;
    ChangeContentPopupLayer::setHooks(std::move(hooks));
    platformSetLoginHandler(afterPlatformLogin);
    platformSetLogoutHandler(BrennmarMainLayer::onPlatformLogout);
}

void removeGameHooks()
{
    removeFrameworkHooks();
    CostSprite::setSource({});
    RewardSprite::setReader(nullptr);
    ChangeContentPopupLayer::setHooks({});
    platformSetLoginHandler(nullptr);
    platformSetLogoutHandler(nullptr);
}

// Clears the shared player, blackjack round and level fight by setting each to null. The hooks
// stay installed, as removing them is the job of removeGameHooks.
void releaseSession()
{
    Player::setSharedPlayer(nullptr);
    Blackjack::setSharedBlackjack(nullptr);
    LevelCombatData::setSharedLevelCombatData(nullptr);
}
