/*
 * Offers the binding of the account to e-mail or Facebook, in two columns that each have a button,
 * a reward and a tick for a completed binding. show() builds every element once, including both
 * e-mail buttons in the same spot, and updateByData() then sets the account text and decides what
 * is visible. The buttons open child popups or start the Facebook binding. Successful replies lead
 * back to updateByData(), so the display follows the player's data and not the taps.
 */
#include "screens/other/BindOptionPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/Player.h"
#include "model/account/Account.h"
#include "model/account/AccountCache.h"
#include "model/rewards/Reward.h"
#include "protocol/account/ProtocolBindEmail.h"
#include "protocol/account/ProtocolBindFacebook.h"
#include "protocol/account/ProtocolUnbindEmail.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/other/BindMailPopupLayer.h"
#include "screens/other/RewardPopupLayer.h"
#include "screens/other/UnbindMailPopupLayer.h"

namespace {

const ccColor3B kBindGold{255, 204, 17};

}  // namespace

BindOptionPopupLayer::BindOptionPopupLayer()
{
    setAnimationStyle(kScalePop);
    // Both pictures are registered in the constructor, ahead of show(), which measures and draws
    // them.
    addImageResource("tag_tick_with_circle.png", false);
    addImageResource("bg_button_facebook.png", false);
}

BindOptionPopupLayer::~BindOptionPopupLayer() = default;

BindOptionPopupLayer* BindOptionPopupLayer::create()
{
    auto* popup = new BindOptionPopupLayer();
    popup->autorelease();
    return popup;
}

bool BindOptionPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // Panel width. The two columns are centred on the panel's halves: with p = 0.8 the panel spans
    // 0.1 to 0.9 and the columns stand at 0.3 and 0.7.
    const float p = 0.75f * getAspectScale();
    const float left = 0.5f - p / 4;
    const float right = 0.5f + p / 4;
    const float f = imageWidthRatio("frame_quality_0.png", 0.1575f, this);
    // Width of the tick at the same height as the reward frame. The tick is placed with its right
    // edge 0.7143 * f from the column's centre, so it sticks out beyond the frame, whose edge is
    // at 0.5 * f.
    const float k = imageWidthRatio("tag_tick_with_circle.png", 0.1575f, this);
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, p, 0.63f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(p, 0.63f);
    MISprite::create("title_text_bg_1.png",
                     CCRect(0.5f, 0.7385f, imageWidthRatio("title_text_bg_1.png", 0.072f, this), 0.072f), this, 1);
    MILabelTTF::create(getString("bind_option"), 0.036f, CCRect(0.5f, 0.7385f, p, 0.072f), this, 1, 1, 1)
        ->setColor(kBindGold);
    // No width: the labels of this popup are as wide as their text.
    m_accountLabel = MILabelTTF::create("", 0.0432f, CCRect(0.5f, 0.659f, 0, 0.072f), this, 1, 1, 1);
    m_accountLabel->setColor(kBindGold);

    // Measured from the e-mail button's picture, but the Facebook button is given the same width,
    // so the two match in size.
    const float b = imageWidthRatio("bg_button_3.png", 0.0945f, this);
    // Both e-mail buttons are made here with an identical rectangle in the left column. They
    // overlap until updateByData() hides one of them.
    const auto button = [&](const char* key, SEL_MenuHandler action) {
        ButtonLabelTTF* made = ButtonLabelTTF::create("bg_button_3.png", "bg_button_3.png", getString(key),
                                                      CCRect(left, 0.56825f, b, 0.0945f), getTouchPriority(), this,
                                                      this, action);
        made->setTextColor(ccColor3B{255, 255, 255});
        return made;
    };
    m_emailButton = button("email", menu_selector(BindOptionPopupLayer::onEmailClicked));
    m_unbindEmailButton = button("unbind_email", menu_selector(BindOptionPopupLayer::onUnbindEmailClicked));
    // The item list has a variable length and must end with the null pointer.
    MIMenu* menu = MIMenu::createWithItems(
        getTouchPriority(),
        MIMenuItemImage::create("bg_button_facebook.png", "bg_button_facebook.png",
                                CCRect(right, 0.56825f, b, 0.0945f), this, this,
                                menu_selector(BindOptionPopupLayer::onFacebookClicked)),
        nullptr);
    // The item is already placed by its own rectangle, so the menu has to stay at the origin or it
    // would shift the button.
    menu->setPosition(CCPointZero);
    addChild(menu, 1);

    GameData* data = GameData::sharedGameData();
    // What differs between the columns: centre, reward list and the member that keeps the tick for
    // updateByData().
    const struct
    {
        float x;
        CCArray* rewards;
        Retained<MISprite>* tick;
    } columns[] = {{left, data->getBindEmailRewards(), &m_emailTick},
                   {right, data->getBindFacebookRewards(), &m_facebookTick}};
    // Only the first reward of each list is shown, however many there are.
    for (const auto& column : columns) {
        MILabelTTF::create(getString("bind_reward"), 0.0432f, CCRect(column.x, 0.4775f, 0, 0.072f), this, 1, 1, 1)
            ->setColor(kBindGold);
        // An empty list (a gamedata.xml without the column's rewards) shows no reward and no amount.
        auto* reward =
            column.rewards->count() > 0 ? static_cast<Reward*>(column.rewards->objectAtIndex(0)) : nullptr;
        if (reward != nullptr)
            RewardSprite::create(reward, CCRect(column.x, 0.36275f, f, 0.1575f), getTouchPriority(), this, nullptr,
                                 nullptr);
        *column.tick = MISprite::create("tag_tick_with_circle.png",
                                        CCRect(column.x + 0.7143f * f - k / 2, 0.329f, k, 0.1575f), this, 1);
        // The amount is drawn over the tick's lower edge.
        if (reward != nullptr)
            MILabelTTF::create(textOf(reward->getAmountText()), 0.0432f, CCRect(column.x, 0.248f, 0, 0.072f), this,
                               1, 1, 1);
    }
    // Has to come last, since it uses the label, the buttons and the ticks created above.
    updateByData();
    return true;
}

void BindOptionPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    Player* player = Player::sharedPlayer();
    // The text shows the name of the account cache's current account, whereas the buttons below
    // are chosen by the player's user name.
    Account* account = AccountCache::sharedAccountCache()->getCurrentAccount();
    m_accountLabel->setString(safeFormat("%s:%s", getString("username"), textOf(account->getUsername())).c_str());
    // There is no separate flag: the e-mail counts as bound when the user name has the form of an
    // address. Exactly one of the two buttons is therefore visible.
    const bool bound = isValidEmail(textOf(player->getUsername()));
    m_emailButton->setVisible(!bound);
    m_unbindEmailButton->setVisible(bound);
    // The tick follows the number of bindings made and not the present user name, so tick and
    // unbind button need not appear together.
    m_emailTick->setVisible(player->getEmailBindCount() > 0);
    // An empty Facebook id means not bound.
    m_facebookTick->setVisible(*textOf(player->getFacebookId()) != '\0');
}

void BindOptionPopupLayer::onEmailClicked(CCObject*)
{
    showChildPopup(BindMailPopupLayer::create(), 0);
}

void BindOptionPopupLayer::onUnbindEmailClicked(CCObject*)
{
    showChildPopup(UnbindMailPopupLayer::create(), 0);
}

void BindOptionPopupLayer::onFacebookClicked(CCObject*)
{
    // An account already bound gets the success message again, and no new binding is started.
    if (*textOf(Player::sharedPlayer()->getFacebookId()) != '\0') {
        ScreenActions::toast("bind_facebook_success");
        return;
    }
    onFacebookBound(0, 0);
}

bool BindOptionPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool ok = protocol->getResult() == 0;
    // E-mail replies are reported as unhandled whatever their result, because the form that sent
    // the request has to see them too. Errors are left to that form.
    if (replyOf<ProtocolBindEmail>(protocol) != nullptr || replyOf<ProtocolUnbindEmail>(protocol) != nullptr) {
        if (ok) updateByData();
        return false;
    }
    auto* facebook = replyOf<ProtocolBindFacebook>(protocol);
    if (facebook == nullptr) return false;
    if (ok) {
        // Shown as a child, since this popup stays open beneath it, unlike the e-mail form, which
        // closes after its success.
        showChildPopup(RewardPopupLayer::create(getString("get_reward"), RewardPopupLayer::kNoResultTag,
                                                facebook->getRewards()),
                       0);
        updateByData();
    } else if (protocol->getErrorCode() == ErrorCode::kAlreadyDone) {
        ScreenActions::toast("bind_facebook_success");
    } else if (protocol->getErrorCode() == ErrorCode::kAlreadyUnderway) {
        ScreenActions::toast("facebook_id_exist");
    }
    // Facebook replies end here, errors without a toast included.
    return true;
}
