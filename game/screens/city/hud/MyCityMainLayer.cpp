/*
 * Runs the player's city screen. The constructor names the music and pictures to load; when the
 * entry transition ends, the city view is built first and the HUD on top of it. Then either an
 * enter action left by another screen runs, or a prompt or the daily reward may be offered. The
 * prompts' answers come back to handleMessageResult by their tags. The enter action lives in two
 * function statics, not in the layer, so it can be set before the next city exists.
 */
#include "screens/city/hud/MyCityMainLayer.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/quests/DailyRewardCache.h"
#include "framework/MI.h"
#include "framework/PlatformBridge.h"
#include "framework/PlatformParam.h"
#include "framework/PlatformParamCache.h"
#include "framework/StartupPhase.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/city/ProtocolBuildingLevelUp.h"
#include "screens/city/hud/MyCityBackgroundLayer.h"
#include "screens/city/orders/OpenBuildingPopup.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr int32_t kGearForgeFeature = 10;
constexpr int32_t kStronghold = 0;

// Static, so a kind set while no city exists is still there when the next one enters; -1 means
// nothing is pending.
int32_t& enterKind()
{
    static int32_t kind = -1;
    return kind;
}

// Read together with enterKind: the building for kind 0, a selector for kind 1.
int32_t& enterValue()
{
    static int32_t value = -1;
    return value;
}

Account* currentAccount()
{
    return AccountCache::sharedAccountCache()->getCurrentAccount();
}

}  // namespace

MyCityMainLayer::MyCityMainLayer()
{
    setTag(kTag);
    addMusicResource("city.mp3", false);
    addImageResource("bg_1.png", false);
    addImageResource("bg_2.png", false);
    addImageResource("bg_empty.png", false);
    CCArray* buildings = BuildingCache::sharedBuildingCache()->getBuildings();
    for (unsigned i = 0; buildings != nullptr && i < buildings->count(); ++i) {
        auto* building = static_cast<Building*>(buildings->objectAtIndex(i));
        for (CCString* name : {building->getImage(), building->getNameImage(), building->getNotBuildImage(),
                               building->getShadowImage()}) {
            if (name->length() > 0) addImageResource(name->getCString(), false);
        }
    }
    for (const char* image : {"building_1_effect_0.png", "building_2_effect_0.png", "building_3_effect_0.png",
                              "building_4_effect_0.png", "building_5_effect_0.png", "building_6_effect_0.png",
                              "building_7_effect_0.png", "building_12_effect_0.png"})
        addImageResource(image, false);
    addPlistResource("building_ani_res.plist", false);
    for (const char* image : {"buble_gift_blue.png", "buble_farmer.png", "buble_merchant.png",
                              "buble_miner.png", "buble_officer.png", "buble_research.png",
                              "buble_wounded.png", "buble_prisoner.png", "buble_starving.png"})
        addImageResource(image, false);
}

MyCityMainLayer::~MyCityMainLayer()
{
    // Balances the retains in onEnterTransitionDidFinish. Both pointers are still null when the
    // layer goes away before its transition has finished.
    if (m_background != nullptr) m_background->release();
    if (m_foreground != nullptr) m_foreground->release();
}

MyCityMainLayer* MyCityMainLayer::create()
{
    auto* layer = new MyCityMainLayer();
    layer->autorelease();
    return layer;
}

// Holds one action, not a queue: a second call before a city enters replaces the first, and -1, -1
// clears it.
void MyCityMainLayer::setEnterAction(int32_t kind, int32_t value)
{
    enterKind() = kind;
    enterValue() = value;
}

bool MyCityMainLayer::init()
{
    return BrennmarMainLayer::init();
}

void MyCityMainLayer::onEnterTransitionDidFinish()
{
    StartupPhase::mark("animation end: fade to the next screen");
    BrennmarMainLayer::onEnterTransitionDidFinish();
    m_background = MyCityBackgroundLayer::create(this);
    // The layer keeps its own reference, so the pointer stays valid for the popup callbacks until
    // the destructor gives it back.
    m_background->retain();
    // The HUD, added after the city, draws above it.
    m_foreground = ScreenSeams::createPiece(ScreenNames::kMyCityForegroundLayer, {CCRect(0.5f, 0.5f, 1, 1), this});
    m_foreground->retain();
    // runEnterAction must come first: when it consumed an action, && stops here and nothing else
    // is offered on this entry. A feature tip already on the layer also holds back the prompt and
    // the reward.
    if (!runEnterAction() && getChildByTag(kFeatureTipTag) == nullptr) offerPromptOrDailyReward();
    MI::sharedMI()->playBackgroundMusic("city.mp3", true);
    StartupPhase::mark("city built");
}

bool MyCityMainLayer::runEnterAction()
{
    const int32_t kind = enterKind();
    const int32_t value = enterValue();
    if (kind == -1) return false;
    // Cleared before acting, so the action runs for one entry only and a later city starts with
    // nothing pending.
    setEnterAction(-1, -1);
    if (kind == 0) {
        openBuildingPopup(value, nullptr);
    } else if (kind == 1 && value == 0) {
        FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
        if (features->isFeatureUnlocked(kGearForgeFeature)) {
            ScreenSeams::showPopup(ScreenNames::kGearForgePopupLayer);
        } else {
            ToastSprite::showToast(features->getLockedText(kGearForgeFeature));
        }
    }
    // True even when no popup opened, as for kind 1 with value 3 or a locked gear forge: the
    // action is used up and no prompt follows.
    return true;
}

void MyCityMainLayer::offerPromptOrDailyReward()
{
    FeatureUnlockCache* features = FeatureUnlockCache::sharedFeatureUnlockCache();
    // The order is the priority: with both the account and the rating tip due, the account prompt
    // wins. The tag ties each box to its case in handleMessageResult.
    static constexpr struct
    {
        int32_t tipId;
        const char* key;
        int tag;
    } kPrompts[] = {
        {FeatureUnlockCache::kBindAccountTipId, "bind_account_prompt", kBindAccountPromptTag},
        {FeatureUnlockCache::kRateTipId, "rate_game_prompt", kRatePromptTag},
        {FeatureUnlockCache::kShareTipId, "share_game_prompt", kSharePromptTag},
    };
    for (const auto& prompt : kPrompts) {
        if (!features->shouldShowTip(-1, -1, prompt.tipId)) continue;
        MI::sharedMI()->showMessageBox(getString(prompt.key), 1, 0, nullptr, prompt.tag);
        // Noted as shown when the box opens, not when it is answered, so cancelling counts as
        // well. Without a current account the box still opens but nothing is noted.
        if (Account* account = currentAccount()) account->addShownTip(prompt.tipId);
        return;
    }
    Player* player = Player::sharedPlayer();
    DailyRewardCache* rewards = DailyRewardCache::sharedDailyRewardCache();
    // Both must hold: with an unlock level of 5, a stronghold at level 4 gets no popup, and a
    // check count of 2 gives none at any level.
    if (player->getBuildingLevel(kStronghold) >= rewards->getUnlockLevel() &&
        player->getDailyCheckCount() == 1)
        ScreenSeams::showPopup(ScreenNames::kDailyRewardPopupLayer);
}

bool MyCityMainLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarMainLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    const bool ok = buttonTag == kOkButton;
    PlatformParam* platform = PlatformParamCache::sharedCache()->getCurrentParam();
    switch (messageTag) {
        case kBindAccountPromptTag:
            if (ok) ScreenSeams::showPopup(ScreenNames::kSettingsPopupLayer);
            return true;
        case kRatePromptTag:
            if (ok) {
                if (Account* account = currentAccount()) {
                    // Marked and saved on OK, before the rating address is opened, so the mark
                    // does not depend on a platform entry or on the page opening.
                    account->setGameRated(1);
                    AccountCache::sharedAccountCache()->save();
                }
                if (platform != nullptr) openUrl(textOf(platform->getRateUrl()));
            }
            return true;
        case kSharePromptTag:
            if (ok && platform != nullptr) {
                // The link comes from a downloadable file: only a web address is handed on.
                const char* url = textOf(platform->getShareUrl());
                if (platformIsOpenableUrl(url)) {
                    shareGame(getString("i_am_playing_the_game"), textOf(platform->getShareImageName()),
                              textOf(platform->getShareImageUrl()), url);
                } else {
                    CCLog("refused to share a URL that is not http or https");
                }
            }
            return true;
        default:
            return false;
    }
}

bool MyCityMainLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarMainLayer::handleNetworkResult(protocol)) return true;
    // Result 0 is success. The reply is only read here: returning false leaves it for other
    // receivers.
    if (replyOf<ProtocolBuildingLevelUp>(protocol) != nullptr && protocol->getResult() == 0) updateByData();
    return false;
}

// Relies on both pieces, so a popup may open only after onEnterTransitionDidFinish has made them.
void MyCityMainLayer::onPopupShown()
{
    m_foreground->setVisible(false);
    m_background->hideCity();
}

void MyCityMainLayer::onAllPopupsClosed()
{
    m_foreground->setVisible(true);
    m_background->showCity();
    if (m_foreground->getChildByTag(kPendingOrderListTag) == nullptr) return;
    FeatureTipGroup* group =
        FeatureUnlockCache::sharedFeatureUnlockCache()->findTriggeredTipGroup(kPendingOrderListTag, -1);
    Player* player = Player::sharedPlayer();
    // A triggered group alone is not enough: without at least one pending order no tip is shown.
    if (group != nullptr && player->getPendingOrders()->count() > 0)
        ScreenSeams::showFeatureTip(group->getId());
}
