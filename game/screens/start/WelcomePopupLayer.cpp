/*
 * Builds the start buttons outside the screen, slides them in and turns a press into a login, a
 * register request or a child popup. show() creates the nodes that the profile's login type needs;
 * playShowAnimation() relies on them and on m_buttonWidth, so show() must have run first. The
 * selected server lives in ServerInfoCache: the constructor presets it, a server choice replaces
 * it, and refreshServerName() copies it to the labels. Replies return through
 * handleNetworkResult(), which opens the city or passes a failed login to onLoginFailed().
 */
#include "screens/start/WelcomePopupLayer.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/ServerInfo.h"
#include "data/ServerInfoCache.h"
#include "data/StringResCache.h"
#include "data/features/FeatureUnlockCache.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"
#include "framework/PlatformParam.h"
#include "framework/PlatformParamCache.h"
#include "framework/Profile.h"
#include "framework/StartupPhase.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/net/MISocket.h"
#include "framework/net/MISocketEvent.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/GamePlatformBridge.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "protocol/account/ProtocolLogin.h"
#include "protocol/account/ProtocolRegister.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCSequence.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"
#include "screens/start/AppNewFeaturePopupLayer.h"
#include "screens/start/SelectIDLayer.h"
#include "screens/start/SelectServerLayer.h"
#include "screens/start/StartLogin.h"

namespace {

constexpr const char* kButtonImage = "bg_button_1.png";
constexpr float kButtonHeight = 0.12f;
constexpr float kButtonY = 0.3f;
constexpr float kUserNameY = 0.156f;
constexpr float kServerBoxY = 0.168f;
constexpr float kServerBoxHeight = 0.096f;
constexpr float kServerFont = 0.048f;
constexpr int kOkButton = 1001;
constexpr int kNoAnswerTag = -1;

const ccColor3B kGold{255, 204, 17};
const ccColor3B kHot{255, 0, 0};
const ccColor3B kFresh{0, 227, 255};

// Shared by all welcome popups of the process, so one made for a later start screen does not show
// the new features again.
bool s_newFeatureShown = false;

bool isEmpty(CCString* text)
{
    return text == nullptr || text->length() == 0;
}

void showBox(const char* key, int tag)
{
    MI::sharedMI()->showMessageBox(getString(key), 0, 0, nullptr, tag);
}

}  // namespace

bool WelcomePopupLayer::isNewFeatureShown()
{
    return s_newFeatureShown;
}

void WelcomePopupLayer::setNewFeatureShown(bool shown)
{
    s_newFeatureShown = shown;
}

WelcomePopupLayer* WelcomePopupLayer::create()
{
    auto* popup = new WelcomePopupLayer();
    popup->autorelease();
    return popup;
}

WelcomePopupLayer::WelcomePopupLayer()
{
    setDimmed(false);
    // Keeps the base's slide from below; its buttons slide in instead of the popup
    // (playShowAnimation), so the popup itself never moves on showing.
    setAnimationStyle(kSlideFromBelow);
    // May store null; refreshServerName() then leaves the "select_server" text, and channelLogin()
    // shows the no-server box.
    ServerInfoCache::sharedServerInfoCache()->setSelectedServer(StartLogin::defaultServer());
}

// Gives back the references taken in addButton() and show(). Nodes that the login type did not
// need are still null and are skipped.
WelcomePopupLayer::~WelcomePopupLayer()
{
    CCObject* nodes[] = {m_startButton,  m_qqButton,        m_weixinButton,  m_userNameButton, m_serverBox,
                         m_serverItem,   m_changeLabel,     m_serverNameLabel, m_recommendLabel};
    for (CCObject* node : nodes) {
        if (node != nullptr) node->release();
    }
}

// Returns the button with an extra reference that the destructor releases, so the member that
// holds it must be in the list there. m_buttonWidth has to be set before the call.
ButtonLabelTTF* WelcomePopupLayer::addButton(const char* key, float x, float y, SEL_MenuHandler action)
{
    ButtonLabelTTF* button = ButtonLabelTTF::create(kButtonImage, kButtonImage, getString(key),
                                                    CCRect(x, y, m_buttonWidth, kButtonHeight), getTouchPriority(),
                                                    this, this, action);
    button->retain();
    return button;
}

bool WelcomePopupLayer::show(int argument)
{
    if (!StartPopupLayer::show(argument)) return false;
    // The start positions are multiples of this width, so that the nodes wait just past an edge:
    // with b = 0.3 the start button is centred at -0.15 and spans -0.3 to 0.
    const float b = imageWidthRatio(kButtonImage, kButtonHeight, this);
    m_buttonWidth = b;
    m_startButton = addButton("start", -b / 2, kButtonY, menu_selector(WelcomePopupLayer::onStartButton));
    // Waits 1.5 b left of the weixin button, the same distance as at the end of the slide, so both
    // travel 0.5 + 1.25 b side by side.
    m_qqButton = addButton("qq_login", -2 * b, kButtonY, menu_selector(WelcomePopupLayer::onQqLoginButton));
    m_weixinButton = addButton("weixin_login", -b / 2, kButtonY, menu_selector(WelcomePopupLayer::onWeixinLoginButton));
    // Own accounts get the user name button, other logins the server box. m_userNameButton
    // therefore also tells refreshServerName() which of the two was built.
    if (Profile::sharedProfile()->isOwnAccountLogin()) {
        m_userNameButton =
            addButton("username", 1 + b / 2, kUserNameY, menu_selector(WelcomePopupLayer::onUserNameButton));
    } else {
        const float w = 2 * b;
        const CCRect box(1 + b, kServerBoxY, w, kServerBoxHeight);
        m_serverItem = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", box, this, this,
                                               menu_selector(WelcomePopupLayer::onServerButton));
        m_serverItem->retain();
        addMenuWithItems(this, getTouchPriority(), m_serverItem, nullptr);
        m_serverBox = MIScale9Sprite::create("bg_table_item_6.png", box, CCRect(17, 16, 73, 27), this, 1);
        m_serverBox->retain();
        m_serverNameLabel = MILabelTTF::create(getString("select_server"), kServerFont, box, this, 1, 1, 1);
        m_serverNameLabel->retain();
        m_serverNameLabel->setColor(kGold);
        const CCRect inner(1 + b, kServerBoxY, 0.9f * w, kServerBoxHeight);
        m_recommendLabel = MILabelTTF::create("", kServerFont, inner, this, 1, 0, 1);
        m_recommendLabel->retain();
        m_changeLabel = MILabelTTF::create(getString("change"), kServerFont, inner, this, 1, 2, 1);
        m_changeLabel->retain();
        m_changeLabel->setColor(ccColor3B{255, 255, 255});
    }
    refreshServerName();
    FeatureUnlockCache::sharedFeatureUnlockCache()->load();
    return true;
}

// Moves the node sideways until the centre of its bounding box is at toX, a fraction of the
// popup's width. With width 640, a centre at -96 and toX 0.5 it travels 320 + 96 = 416. Null
// nodes, which the login type did not need, are ignored.
void WelcomePopupLayer::slide(CCNode* node, float toX)
{
    if (node == nullptr) return;
    const float width = getContentSize().width;
    const CCRect box = node->boundingBox();
    const float centre = (box.getMinX() + box.getMaxX()) / 2;
    node->runAction(CCMoveBy::create(kSlideSeconds, CCPoint(toX * width - centre, 0)));
}

void WelcomePopupLayer::playShowAnimation(bool returning)
{
    // Replaces the base's animation and its end step: the screen below hears of no popup shown
    // and no guide tip is looked up for this one. It stays under its children, so it only ever
    // appears once.
    if (returning) return;
    const float b = m_buttonWidth;
    const bool withQq = Profile::sharedProfile()->getLoginType() == kLoginTypeWithQq;
    // All three exist after show(); the hidden ones are not moved and stay outside.
    m_startButton->setVisible(!withQq);
    m_qqButton->setVisible(withQq);
    m_weixinButton->setVisible(withQq);
    if (withQq) {
        slide(m_qqButton, 0.5f - 0.75f * b);
        slide(m_weixinButton, 0.5f + 0.75f * b);
    } else {
        slide(m_startButton, 0.5f);
    }
    slide(m_userNameButton, 0.5f);
    CCNode* serverNodes[] = {m_serverItem, m_serverBox, m_serverNameLabel, m_recommendLabel, m_changeLabel};
    for (CCNode* node : serverNodes) slide(node, 0.5f);
    StartupPhase::mark("animation begin: welcome buttons slide");
    // Ends in the frame the slide does.
    runAction(CCSequence::create(CCDelayTime::create(kSlideSeconds),
                                 CCCallFunc::create(this, callfunc_selector(WelcomePopupLayer::onButtonsSlidIn)),
                                 nullptr));

    PlatformParam* param = PlatformParamCache::sharedCache()->getCurrentParam();
    // Needs a current account and a new feature named in the platform's parameters, and happens
    // once a run.
    if (param != nullptr && !isEmpty(param->getNewFeature()) &&
        AccountCache::sharedAccountCache()->getCurrentAccount() != nullptr && !s_newFeatureShown) {
        s_newFeatureShown = true;
        MIMainLayer::getCurrentMainLayer()->showPopup(AppNewFeaturePopupLayer::create());
    }
    // A channel login begins without a press; the start button asks again while both user id and
    // token are empty.
    if (!Profile::sharedProfile()->isOwnAccountLogin()) startPlatformLogin(false);
}

void WelcomePopupLayer::onButtonsSlidIn()
{
    StartupPhase::mark("animation end: welcome buttons slide");
}

// Call after show(), since the labels are written without a null test. For own accounts they do
// not exist, and the user name button's presence ends the call before they are used.
void WelcomePopupLayer::refreshServerName()
{
    ServerInfo* server = ServerInfoCache::sharedServerInfoCache()->getSelectedServer();
    if (server == nullptr || m_userNameButton != nullptr) return;
    m_serverNameLabel->setString(server->getName()->getCString());
    m_recommendLabel->setString(server->getRecommendText());
    m_recommendLabel->setColor(server->isHot() ? kHot : kFresh);
}

// The order matters: first the version, then the channel login, then the current account, a choice
// among saved accounts and, with none saved, a new registration. Each branch returns, so one press
// takes one way.
void WelcomePopupLayer::onStartButton(CCObject* /*sender*/)
{
    StartupPhase::mark("start pressed");
    PlatformParam* param = PlatformParamCache::sharedCache()->getCurrentParam();
    // Only a lower code stops here: 10 against 12 shows the box, 12 against 12 goes on, and so
    // does a press without parameters.
    if (param != nullptr && Profile::getVersionCode() < param->getVersionCode()) {
        showBox("error_versioncode_low", kVersionTooOldTag);
        return;
    }
    Profile* profile = Profile::sharedProfile();
    if (!profile->isOwnAccountLogin()) {
        // Either value alone is enough to go on to the game login.
        if (isEmpty(profile->getPlatformUserId()) && isEmpty(profile->getPlatformToken())) {
            startPlatformLogin(true);
        } else {
            loginAfterPlatformLogin();
        }
        return;
    }
    AccountCache* accounts = AccountCache::sharedAccountCache();
    Account* account = accounts->getCurrentAccount();
    if (account != nullptr) {
        StartLogin::loginWithSavedAccount(account);
        return;
    }
    if (accounts->getAccounts()->count() > 0) {
        showChildPopup(SelectIDLayer::create(), 0);
        return;
    }
    StartLogin::registerAccount(ServerInfoCache::sharedServerInfoCache()->getRecommendedServer(), false);
}

void WelcomePopupLayer::onQqLoginButton(CCObject* /*sender*/) {}

void WelcomePopupLayer::onWeixinLoginButton(CCObject* /*sender*/) {}

void WelcomePopupLayer::onUserNameButton(CCObject* /*sender*/)
{
    showChildPopup(SelectIDLayer::create(), 0);
}

void WelcomePopupLayer::onServerButton(CCObject* /*sender*/)
{
    showChildPopup(SelectServerLayer::create(SelectServerLayer::kPickForWelcome), 0);
}

void WelcomePopupLayer::onLoginSucceeded()
{
    Profile::sharedProfile()->getLoginType();
}

void WelcomePopupLayer::enterCity()
{
    StartupPhase::mark("login answered");
    onLoginSucceeded();
    ScreenSeams::replaceMainLayer(ScreenNames::kMyCityMainLayer);
}

// Expects a ProtocolLogin, as the cast is unchecked; handleNetworkResult() tests the code before
// it calls this.
void WelcomePopupLayer::onLoginFailed(MIProtocol* protocol)
{
    MISocket::resetShared();
    auto* login = static_cast<ProtocolLogin*>(protocol);
    switch (login->getErrorCode()) {
        case ErrorCode::kWrongPassword:
            showBox("wrong_password", kNoAnswerTag);
            break;
        case ErrorCode::kMissing:
            // An own name and password that the server does not know are reported. Other logins
            // register on the server the login went to, which need not be the selected one. The
            // Facebook flag is true only for own-account logins; a channel login registers with
            // false.
            if (Profile::sharedProfile()->isOwnAccountLogin() && !login->isFacebookLogin()) {
                showBox("account_not_exist", kNoAnswerTag);
            } else {
                // A Facebook or channel account new to the server is registered at once.
                StartLogin::registerAccount(
                    login->getServerInfo(),
                    Profile::sharedProfile()->isOwnAccountLogin() && login->isFacebookLogin());
            }
            break;
        case ErrorCode::kAccountBlocked:
            showBox("account_blocked", kNoAnswerTag);
            break;
        default:
            break;
    }
}

// The base class goes first and can consume the reply. Login and register replies count as handled
// even when they failed; other codes return false.
bool WelcomePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (StartPopupLayer::handleNetworkResult(protocol)) return true;
    const int32_t code = protocol->getCode();
    if (code == ProtocolLogin::kCode) {
        if (protocol->getResult() == 0) {
            enterCity();
        } else {
            onLoginFailed(protocol);
        }
        return true;
    }
    if (code == ProtocolRegister::kCode) {
        if (protocol->getResult() == 0) {
            enterCity();
            return true;
        }
        MISocket::resetShared();
        if (protocol->getErrorCode() == ErrorCode::kServerFull)
            ToastSprite::showToast(getString("server_is_full"));
        return true;
    }
    return false;
}

// Only the OK button acts here, so another answer neither quits the game nor changes the server.
bool WelcomePopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (StartPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (buttonTag != kOkButton) return false;
    if (messageTag == kVersionTooOldTag) {
        PlatformParam* param = PlatformParamCache::sharedCache()->getCurrentParam();
        // The address has to be opened before quitGame(); without one the game still quits.
        if (param != nullptr && !isEmpty(param->getDownloadUrl())) openUrl(param->getDownloadUrl()->getCString());
        BrennmarMainLayer::quitGame();
        return true;
    }
    if (messageTag == kServerChosenTag) {
        // The user data must be the chosen ServerInfo, as the cast is unchecked. The cache is set
        // first because refreshServerName() reads the server from it.
        ServerInfoCache::sharedServerInfoCache()->setSelectedServer(static_cast<ServerInfo*>(userData));
        refreshServerName();
        return true;
    }
    return false;
}

bool WelcomePopupLayer::handleSocketEvent(int type, CCObject* object)
{
    if (StartPopupLayer::handleSocketEvent(type, object)) return true;
    // Of the events the base leaves over, only a disconnect is answered; the others return false.
    if (type != MISocketEvent::kDisconnected) return false;
    showBox("error_connection_abort", kNoAnswerTag);
    return true;
}
