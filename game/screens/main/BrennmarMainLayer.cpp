/*
 * Answers server replies, pushes, socket events and message-box buttons for a screen, and fits the
 * layer to the window. Replies and pushes meet a few special cases first, then the base class, and
 * what that leaves goes to reactToReply or reactToPush. A lost connection runs scheduleReconnect
 * and reconnect, and the login reply comes back through handleLoginReply, which clears
 * m_reconnectDelay again. Boxes opened here carry a tag on which handleMessageResult later
 * switches, so both ends must agree on the tag and its user data. The borders and the shutdown bar
 * hang on the parent scene, not on the layer.
 */
#include "screens/main/BrennmarMainLayer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCInteger.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/ServerInfo.h"
#include "data/StringResCache.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/items/Shop.h"
#include "data/quests/QuestData.h"
#include "framework/AppDelegate.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"
#include "framework/Profile.h"
#include "framework/net/MIConnectingLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketEvent.h"
#include "framework/net/ServerShutdown.h"
#include "framework/ui/MIActionLabelTimerTo.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/account/ProtocolClaimShareReward.h"
#include "protocol/account/ProtocolLairAttackTimesBuys.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/account/ProtocolRegister.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/quests/ProtocolQuestComplete.h"
#include "scene/CCScene.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCSequence.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/main/BrennmarPushReactions.h"
#include "screens/main/GameHooks.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr int32_t kConcurrentLoginPush = 50003;
constexpr int32_t kGold = 800000;
constexpr int32_t kRuneEssence = 800020;
constexpr int32_t kLairAttackTimes = 800022;
constexpr int32_t kGearCraftMaterial = 800600;
// The design screen is 960 x 640.
constexpr float kDesignAspect = 640.0f / 960.0f;

// Holds the replacement for quitting as a function-local static, built on first use. An empty
// function means that quitGame ends the process itself.
std::function<void()>& quitAction()
{
    static std::function<void()> action;
    return action;
}

void showBox(const std::string& text, int mode, CCObject* userData, int tag)
{
    MI::sharedMI()->showMessageBox(text.c_str(), mode, 0, userData, tag);
}

void showToast(const std::string& text)
{
    ToastSprite::showToast(text.c_str());
}

// An id without a display name gives an empty string, so the result can go straight into
// safeFormat.
const char* displayName(int32_t id)
{
    CCString* name = Player::getPropertyDisplayName(id);
    return name != nullptr ? name->getCString() : "";
}

// The price of the next lair attack times purchase: the list's entry for the purchases made so
// far, its last one beyond it.
int32_t nextLairAttackTimesPrice()
{
    GameData* data = GameData::sharedGameData();
    const int count = data->getLairAttackTimesCostCount();
    const int* costs = data->getLairAttackTimesCosts();
    // Without a price list the price is 0; this test also keeps the upper bound of the clamp below
    // from becoming -1.
    if (count <= 0 || costs == nullptr) return 0;
    const int32_t bought = Player::sharedPlayer()->getLairAttackTimesBought();
    // With costs 10, 20, 50: one purchase made gives index 1 and price 20, seven purchases clamp
    // to index 2 and price 50.
    return costs[std::clamp(bought, 0, count - 1)];
}

}  // namespace

bool BrennmarMainLayer::init()
{
    // The base class is set up first; letterbox then changes the size and position of the layer.
    MIMainLayer::init();
    letterbox();
    setKeypadEnabled(true);
    return true;
}

void BrennmarMainLayer::letterbox()
{
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    // Only windows taller than 3:2 get borders. 960 x 720 has the ratio 0.75, above 0.667, and
    // goes on; 1136 x 640 has 0.563 and keeps the full window.
    if (window.height / window.width <= kDesignAspect) return;
    // At 960 x 720 the layer becomes 640 high and moves up by (720 - 640) / 2 = 40, which leaves
    // equal bands below and above.
    const float height = window.width * kDesignAspect;
    setContentSize(CCSize(window.width, height));
    setPosition(CCPoint(getPosition().x, (window.height - height) / 2));
    CCNode* scene = getParent();
    const float border = imageHeightRatio("border_screen_h.png", 1.0f, scene);
    // Half the layer's height as a fraction of the window: 640 / 720 / 2 = 0.444. The layer then
    // spans 0.056 to 0.944, and each border's centre lies half a border further out, so its inner
    // edge meets the layer's edge without covering it.
    const float half = height / window.height / 2;
    for (const float centreY : {0.5f - half - border / 2, 0.5f + half + border / 2}) {
        scene->addChild(MISprite::create("border_screen_h.png", CCRect(0.5f, centreY, 1.0f, border), scene, 0),
                        kBorderZOrder);
    }
}

void BrennmarMainLayer::onEnterTransitionDidFinish()
{
    MIMainLayer::onEnterTransitionDidFinish();
    // Runs watching the log follow the player from screen to screen by this line.
    CCLog("main layer entered: %d", getTag());
    // The announcement outlives a single screen, so a layer entered during the countdown has to
    // put up its own bar.
    if (isServerShutdownAnnounced()) showServerShutdownBar();
    schedule(schedule_selector(BrennmarMainLayer::onSecondTick), 1.0f);
    showLayerFeatureTip();
}

void BrennmarMainLayer::onPopupShown() {}

void BrennmarMainLayer::onAllPopupsClosed() {}

void BrennmarMainLayer::showLayerFeatureTip()
{
    // The layer's tag is the lookup key, so a screen gets its tip only when its tag is set before
    // this runs. No triggered group means no tip.
    if (FeatureTipGroup* group = FeatureUnlockCache::sharedFeatureUnlockCache()->findTriggeredTipGroup(getTag(), -1)) {
        ScreenSeams::showFeatureTip(group->getId());
    }
}

void BrennmarMainLayer::onSecondTick(float /*delta*/)
{
    updateBySecond();
}

// Message boxes

bool BrennmarMainLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    // The tags of this class return true whichever button was pressed, so declining a box also
    // uses up the answer. Other tags belong to the base class.
    switch (messageTag) {
    case kBuyLairAttackTimesTag:
        // The answer comes back to reactToReply, which shows the success toast or, when the price
        // cannot be paid, the prompt for gold.
        if (buttonTag == kOkButton) MI::sharedMI()->sendProtocol(new ProtocolLairAttackTimesBuys(), true);
        return true;
    case kQuitTag:
        if (buttonTag == kOkButton) quitGame();
        return true;
    case kOpenShopTag:
        if (buttonTag == kOkButton) {
            // The group type that showNotEnoughPrompt passed; a served shop.xml may lack the group.
            ShopGroup* group = Shop::sharedShop()->getShopGroup(static_cast<CCInteger*>(userData)->getValue());
            if (MIPopupLayer* popup = group != nullptr ? createPurchasePopup(group, 1) : nullptr) showPopup(popup);
        }
        return true;
    default:
        return MIMainLayer::handleMessageResult(buttonTag, messageTag, userData);
    }
}

void BrennmarMainLayer::showNotEnoughPrompt(int32_t id)
{
    // These three ids have their own texts and are picked out before the shop lookup, so they
    // never reach the generic prompt below.
    switch (id) {
    case kRuneEssence:
        showToast(getString("not_enough_rune_essence"));
        return;
    case kLairAttackTimes:
        showBox(safeFormat(getString("not_enough_attack_lair_times"), nextLairAttackTimesPrice()), 1, nullptr,
                kBuyLairAttackTimesTag);
        return;
    case kGearCraftMaterial:
        showToast(getString("not_enough_gear_craft"));
        return;
    default:
        break;
    }
    // -1 means that no shop group sells the id, and a toast is all that can be offered. Otherwise
    // the group type travels as the box's user data and must stay a CCInteger, because
    // handleMessageResult casts it without a check.
    const int32_t type = Shop::shopGroupTypeForId(id);
    if (type != -1) {
        showBox(safeFormat(getString("not_enough_prompt"), displayName(id)), 1, CCInteger::create(type), kOpenShopTag);
    } else {
        showToast(safeFormat(getString("not_enough"), displayName(id)));
    }
}

// Replies

bool BrennmarMainLayer::isUnknownError(MIProtocol* protocol)
{
    // Both conditions must hold: the same error code with another result goes the normal way
    // through the handlers.
    return protocol->getResult() == 1 && protocol->getErrorCode() == ErrorCode::kUnknown;
}

bool BrennmarMainLayer::handleNetworkResult(MIProtocol* protocol)
{
    // Tested before the login branch, so a login that fails with the unknown error gets this box
    // and leaves the socket and m_reconnectDelay as they are.
    if (isUnknownError(protocol)) {
        showBox(getString("error_unknown"), 0, nullptr, kNoAnswerTag);
        return true;
    }
    // With re-login suppressed, a login reply is treated like any other reply and goes to the base
    // class.
    if (protocol->getCode() == ProtocolLogin::kCode && !m_reloginSuppressed) {
        bool handled = false;
        handleLoginReply(protocol, handled);
        return handled;
    }
    if (MIMainLayer::handleNetworkResult(protocol)) return true;
    // Reached only when the base class did not take the reply. The result of the reaction is
    // dropped, so the caller sees false even after a toast or popup was shown.
    reactToReply(protocol);
    return false;
}

void BrennmarMainLayer::handleLoginReply(MIProtocol* protocol, bool& handled)
{
    auto* login = replyOf<ProtocolLogin>(protocol);
    // A reply that is not a login object leaves handled at the caller's false.
    if (login == nullptr) return;
    if (login->getResult() != 0) {
        // Every refused login drops the socket first. The registration below then connects on a
        // fresh one; resetting after connect would throw the new connection away.
        MISocket::resetShared();
        switch (login->getErrorCode()) {
            case ErrorCode::kWrongPassword:
                showBox(getString("wrong_password"), 0, nullptr, kNoAnswerTag);
                break;
            case ErrorCode::kMissing:
                if (Profile::sharedProfile()->isOwnAccountLogin()) {
                    showBox(getString("account_not_exist"), 0, nullptr, kNoAnswerTag);
                } else {
                    // A channel-platform account new to this server is registered at once.
                    ServerInfo* server = login->getServerInfo();
                    MISocket::sharedSocket()->connect(server->getIp()->getCString(), server->getPort(), true);
                    MI::sharedMI()->sendProtocol(new ProtocolRegister(server, false), true);
                }
                break;
            case ErrorCode::kAccountBlocked:
                showBox(getString("account_blocked"), 0, nullptr, kNoAnswerTag);
                break;
            default:
                break;
        }
    } else {
        // A successful login ends the series of failed attempts, so the next lost connection is
        // again retried at once.
        m_reconnectDelay = 0;
        if (login->isRelogin() && login->getRewards()->count() > 0) {
            ScreenSeams::showRewardPopup(login->getRewards());
        }
    }
    // The reply to a first login stops here. A re-login happens under a running screen, so its
    // data is refreshed and the reply is passed on to the base class, whose answer becomes the
    // result.
    if (!login->isRelogin()) {
        handled = true;
        return;
    }
    updateByData();
    handled = MIMainLayer::handleNetworkResult(protocol);
}

bool BrennmarMainLayer::reactToReply(MIProtocol* protocol)
{
    const bool failed = protocol->getResult() != 0;
    const int32_t error = protocol->getErrorCode();
    // A known code returns true even when nothing was shown, for instance for an error without a
    // case of its own.
    switch (protocol->getCode()) {
    case ProtocolAddContact::kCode:
        if (auto* add = replyOf<ProtocolAddContact>(protocol);
            add != nullptr && error == ErrorCode::kLimitReached) {
            // Contact kind 1 is the friend list and any other kind the block list; the text and
            // the limit must be chosen by the same test, or the box would quote the wrong maximum.
            const bool isFriend = add->getContactKind() == 1;
            GameData* data = GameData::sharedGameData();
            showBox(safeFormat(getString(isFriend ? "too_much_friend" : "too_much_block"),
                               isFriend ? data->getFriendMax() : data->getBlockMax()),
                    0, nullptr, kNoAnswerTag);
        }
        return true;
    case ProtocolQuestComplete::kCode:
        if (auto* quest = replyOf<ProtocolQuestComplete>(protocol)) {
            if (!failed) {
                ScreenSeams::showRewardPopup(quest->getRewards());
                updateByData();
            } else if (error == ErrorCode::kNotEnough) {
                updateByData();
                ScreenSeams::goToQuestTarget(quest->getQuestData());
            }
        }
        return true;
    case ProtocolClaimShareReward::kCode:
        if (!failed) {
            if (auto* claim = replyOf<ProtocolClaimShareReward>(protocol)) {
                ScreenSeams::showRewardPopup(claim->getRewards());
            }
        } else if (error == ErrorCode::kAlreadyDone) {
            showToast(getString("already_claim"));
        }
        return true;
    case ProtocolLairAttackTimesBuys::kCode:
        if (!failed) {
            showToast(getString("buy_lair_attack_times_success"));
            updateByData();
        } else if (error == ErrorCode::kAlreadyDone) {
            showToast(getString("buy_lair_attack_times_success"));
        } else if (error == ErrorCode::kNotEnough) {
            // Gold is not among the special ids of showNotEnoughPrompt, so it takes the shop
            // lookup there.
            showNotEnoughPrompt(kGold);
        }
        return true;
    default:
        return false;
    }
}

// Pushes

bool BrennmarMainLayer::handleNotify(MIProtocol* push)
{
    // The box carries kQuitTag, so its OK button ends the game through handleMessageResult. When
    // suppressed, the push takes the normal way below.
    if (push->getCode() == kConcurrentLoginPush && !m_concurrentLoginPromptSuppressed) {
        showBox(getString("login_concurrent"), 0, nullptr, kQuitTag);
        return true;
    }
    // The base class has the first chance; the shared reactions run only for a push it left
    // unhandled.
    if (MIMainLayer::handleNotify(push)) return true;
    return reactToPush(push);
}

bool BrennmarMainLayer::reactToPush(MIProtocol* push)
{
    return BrennmarPushReactions::react(this, push);
}

// Socket events

bool BrennmarMainLayer::handleSocketEvent(int type, CCObject* object)
{
    // An empty frame only triggers a refresh and does not reach the base class.
    if (type == MISocketEvent::kEmptyFrame) {
        updateByData();
        return false;
    }
    // With re-login suppressed, a disconnect goes to the base class alone and no attempt is
    // scheduled.
    if (type == MISocketEvent::kDisconnected && !m_reloginSuppressed) {
        scheduleReconnect();
        // The children still learn that what they waited for went with the connection.
        MIMainLayer::handleSocketEvent(type, object);
        return false;
    }
    return MIMainLayer::handleSocketEvent(type, object);
}

void BrennmarMainLayer::scheduleReconnect()
{
    MISocket::resetShared();
    // The old delay is read before it is raised. The first loss finds 0 and reconnects at once; a
    // second loss before a successful login finds 1 and waits one second.
    const float delay = m_reconnectDelay;
    m_reconnectDelay = kReconnectPause;
    // Removes an attempt still waiting, so that two losses in quick succession do not lead to two
    // logins.
    unschedule(schedule_selector(BrennmarMainLayer::reconnect));
    if (delay <= 0) {
        reconnect(0);
        return;
    }
    // The overlay stays up through the wait and the attempt that follows it.
    MI::sharedMI()->showConnectingLayer(nullptr, static_cast<int>(delay) + MISocket::kConnectingTimeoutSeconds);
    scheduleOnce(schedule_selector(BrennmarMainLayer::reconnect), delay);
}

void BrennmarMainLayer::reconnect(float /*delta*/)
{
    Account* account = AccountCache::sharedAccountCache()->getCurrentAccount();
    // The account's server may have left the server list since it was saved.
    ServerInfo* server = account->getServerInfo();
    if (server == nullptr) {
        CCLog("the saved account's server is no longer listed: no login again");
        return;
    }
    // The connection is opened before the login is handed over, on the socket that
    // scheduleReconnect has reset.
    MISocket::sharedSocket()->connect(server->getIp()->getCString(), server->getPort(), true);
    auto* login = new ProtocolLogin(server, false, true);
    login->setUsername(account->getUsername());
    login->setPassword(account->getPassword());
    MI::sharedMI()->sendProtocol(login, true);
}

// Shutdown

void BrennmarMainLayer::setServerShutdownRemaining(int64_t millis)
{
    ServerShutdown::setRemaining(millis, currentTimeMillis());
}

int64_t BrennmarMainLayer::getServerShutdownRemaining()
{
    return ServerShutdown::getRemaining();
}

bool BrennmarMainLayer::isServerShutdownAnnounced()
{
    return ServerShutdown::isAnnounced();
}

void BrennmarMainLayer::showServerShutdownBar()
{
    // The current main layer, which the pushes reach, always lies in its scene.
    CCNode* scene = getParent();
    // Removing the old bar with cleanup also stops its countdown, which would otherwise still run
    // to its end and quit the game.
    scene->removeChildByTag(kShutdownBarTag, true);
    auto* bar = new CCNode();
    bar->autorelease();
    // The bar takes the size of the scene, so the relative rectangles below refer to the whole
    // window and not to the letterboxed layer.
    bar->setContentSize(scene->getContentSize());
    bar->setTag(kShutdownBarTag);
    scene->addChild(bar, kShutdownBarZOrder);
    MIScale9Sprite::create("bg_table_item_6.png", CCRect(0.5f, 0.5f, 0.2f, 0.125f), CCRect(17, 16, 73, 27), bar, 1);
    MILabelTTF::create(getString("server_will_shutdown"), 0.03125f, CCRect(0.5f, 0.53125f, 0, 0.0625f), bar, 1, 1, 1)
        ->setColor(ccColor3B{255, 255, 255});
    const int64_t remaining = getServerShutdownRemaining();
    MILabelTTF* count =
        MILabelTTF::createWithNumber(remaining, 0.03125f, CCRect(0.5f, 0.46875f, 0, 0.0625f), bar, 1, 1, 1, 1);
    count->setColor(ccColor3B{255, 255, 255});
    // The timer wants seconds: 90000 milliseconds left give 90. The quit follows as the second
    // action of the sequence, so with nothing left the game would end almost at once.
    count->runAction(CCSequence::createWithTwoActions(
        MIActionLabelTimerTo::create(static_cast<float>(remaining) / 1000.0f, 0),
        CCCallFunc::create(this, callfunc_selector(BrennmarMainLayer::quitGameFromBar))));
}

// Application

void BrennmarMainLayer::quitGame()
{
    // A replacement action runs alone: neither the director nor the process is ended then.
    if (quitAction()) {
        quitAction()();
        return;
    }
    CCDirector::sharedDirector()->end();
    std::exit(0);
}

void BrennmarMainLayer::setQuitAction(std::function<void()> action)
{
    quitAction() = std::move(action);
}

void BrennmarMainLayer::onPlatformLogout()
{
    // The cast gives null when no main layer is current or when it is of another class, and the
    // logout then changes nothing here. Scheduling keeps the layer from being replaced in the
    // middle of the platform's call.
    auto* layer = dynamic_cast<BrennmarMainLayer*>(MIMainLayer::getCurrentMainLayer());
    if (layer != nullptr) layer->scheduleOnce(schedule_selector(BrennmarMainLayer::returnToStart), 0);
}

void BrennmarMainLayer::onPlatformLoggedIn(MIMainLayer* layer)
{
    if (auto* main = dynamic_cast<BrennmarMainLayer*>(layer)) main->removeConnectingLayer();
    // Runs for a null layer or one of another class too; only removing the overlay depends on the
    // layer.
    if (isLoginAfterPlatformLogin()) loginAfterPlatformLogin();
}

void BrennmarMainLayer::returnToStart(float /*delta*/)
{
    removeConnectingLayer();
    MISocket::resetShared();
    MI::sharedMI()->replaceMainLayer(createStartLayer(), nullptr);
    // Clearing the user id and token keeps the start screen from logging in again as the user who
    // has just left.
    Profile::sharedProfile()->setPlatformUserId(nullptr);
    Profile::sharedProfile()->setPlatformToken(nullptr);
}

void BrennmarMainLayer::removeConnectingLayer()
{
    // The pointer is taken before the field is cleared, so the layer no longer refers to the
    // overlay while it is being removed. Without an overlay nothing happens.
    MIConnectingLayer* layer = getConnectingLayer();
    setConnectingLayer(nullptr);
    if (layer != nullptr) layer->removeFromParentAndCleanup(true);
}
