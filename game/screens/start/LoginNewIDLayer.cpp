/*
 * Builds the e-mail login form for one chosen server and hands what the player typed to
 * StartLogin::login. The constructor keeps the server, show lays out the panel and makes the two
 * edit boxes, and onOkButton reads those boxes, so it relies on a show that succeeded. The server
 * and the widgets kept in members are retained, and the destructor gives those references back.
 */
#include "screens/start/LoginNewIDLayer.h"

#include <algorithm>

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/ServerInfo.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "screens/start/StartLogin.h"

namespace {

constexpr const char* kPanel = "bg_popup_2.png";
constexpr const char* kTitleImage = "title_text_bg_1.png";
constexpr const char* kField = "bg_text_8.png";
constexpr const char* kButton = "bg_button_7.png";
constexpr float kPanelHeight = 0.56f;
constexpr float kFont = 0.0392f;
// Heights and y positions are fractions of the layer, measured at a widget's centre. The two rows
// lie 0.4944 - 0.3936 = 0.1008 apart, which leaves 0.0224 between fields 0.0784 high.
constexpr float kRowHeight = 0.0784f;
constexpr float kEmailY = 0.4944f;
constexpr float kPasswordY = 0.3936f;
const ccColor3B kGold{255, 204, 17};

}  // namespace

LoginNewIDLayer* LoginNewIDLayer::create(ServerInfo* server)
{
    auto* popup = new LoginNewIDLayer(server);
    popup->autorelease();
    return popup;
}

LoginNewIDLayer::LoginNewIDLayer(ServerInfo* server) : m_server(server)
{
    // The server is used again when OK is pressed, so the popup holds its own reference. A null
    // server is not accepted.
    m_server->retain();
    setTag(kTag);
    setAnimationStyle(kScalePop);
}

LoginNewIDLayer::~LoginNewIDLayer()
{
    // The widgets are still null if show never ran or returned early, hence the check in the loop.
    CCObject* objects[] = {m_serverNameLabel, m_server, m_emailBox, m_passwordBox};
    for (CCObject* object : objects) {
        if (object != nullptr) object->release();
    }
}

bool LoginNewIDLayer::show(int argument)
{
    if (!StartPopupLayer::show(argument)) return false;
    const float p = getAspectScale() * 0.5f;
    // The label column is as wide as the longer of the two translated captions, so both fields
    // start at the same x.
    const float e = std::max(textWidthRatio(getString("email"), kFont, kRowHeight, this),
                             textWidthRatio(getString("password"), kFont, kRowHeight, this));
    // The content takes 0.9 of the panel width p, centred: captions of width e, a gap of 0.03p,
    // then fields of width gw. With p = 0.5 and e = 0.1, x0 is 0.325, gw is 0.335 and x1 is
    // 0.5575, so the fields end at 0.725, as far from the right edge as the captions start from
    // the left.
    const float x0 = (1 - 0.9f * p) / 2 + e / 2;
    const float gw = 0.9f * p - 0.03f * p - e;
    const float x1 = x0 + e / 2 + 0.03f * p + gw / 2;
    MIScale9Sprite::create(kPanel, CCRect(0.5f, 0.5f, p, kPanelHeight), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(p, kPanelHeight);
    MISprite::create(kTitleImage, CCRect(0.5f, 0.7072f, imageWidthRatio(kTitleImage, kRowHeight, this), kRowHeight),
                     this, 1);
    MILabelTTF* title =
        MILabelTTF::create(getString("login_by_email"), kFont, CCRect(0.5f, 0.7072f, 1.0f, kRowHeight), this, 1, 1, 1);
    title->setColor(kGold);
    m_serverNameLabel = MILabelTTF::create(m_server->getName()->getCString(), kFont, CCRect(0.5f, 0.6008f, 1.0f, kRowHeight), this, 1, 1, 1);
    m_serverNameLabel->retain();
    m_serverNameLabel->setColor(kGold);

    GameData* data = GameData::sharedGameData();
    // Each row carries the address of the member that receives its edit box, so one loop builds
    // both rows and fills both members.
    const struct
    {
        const char* key;
        float y;
        int maxLength;
        MIEditBox** box;
    } rows[] = {{"email", kEmailY, data->getUsernameLengthMax(), &m_emailBox},
                {"password", kPasswordY, data->getPasswordLengthMax(), &m_passwordBox}};
    for (const auto& row : rows) {
        MILabelTTF* label = MILabelTTF::create(getString(row.key), kFont, CCRect(x0, row.y, e, kRowHeight), this, 1, 0, 1);
        label->setColor(kGold);
        MIScale9Sprite::create(kField, CCRect(x1, row.y, gw, kRowHeight), CCRect(15, 15, 65, 18), this, 1);
        MIEditBox* box = MIEditBox::create(CCRect(x1, row.y, 0.9f * gw, 0.06664f), getTouchPriority(), this,
                                           "bg_empty.png", CCRect(1, 1, 1, 1), 1);
        box->retain();
        // A limit of zero or less is not passed on, and the box keeps the one it was made with.
        if (row.maxLength > 0) box->setMaxLength(row.maxLength);
        *row.box = box;
    }
    // Has to follow the loop, which sets m_passwordBox.
    m_passwordBox->setInputFlag(kEditBoxInputFlagPassword);
    ButtonLabelTTF* ok = ButtonLabelTTF::create(kButton, kButton, getString("ok"),
                                                CCRect(0.5f, 0.2872f, imageWidthRatio(kButton, 0.0896f, this), 0.0896f),
                                                getTouchPriority(), this, this, menu_selector(LoginNewIDLayer::onOkButton));
    ok->setTextColor(ccColor3B{255, 255, 255});
    return true;
}

void LoginNewIDLayer::onOkButton(CCObject* /*sender*/)
{
    const char* email = m_emailBox->getText();
    const char* password = m_passwordBox->getText();
    // The address is tested first, so with both boxes empty only its toast appears. Nothing is
    // sent until both hold text.
    if (email[0] == '\0') {
        ToastSprite::showToast(getString("input_id_empty"));
        return;
    }
    if (password[0] == '\0') {
        ToastSprite::showToast(getString("input_password_empty"));
        return;
    }
    StartLogin::login(m_server, email, password);
}
