/*
 * Lays out a merchant's offers, the player's relation, two currency counters and a countdown, and
 * handles the answers to purchases and refreshes. The cells send the purchases themselves, while
 * their replies arrive here. A refresh takes three steps: the button opens a prompt,
 * handleMessageResult sends the request on OK, and handleNetworkResult reports the outcome. The
 * offers, the relation and the refresh count are read from the shared player and not stored, so a
 * successful reply only has to trigger a redraw.
 */
#include "screens/shop/GemMerchantPopupLayer.h"

#include <algorithm>

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "data/items/GemShopItemData.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/CostSprite.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "protocol/gear/ProtocolGemShopPurchase.h"
#include "protocol/gear/ProtocolGemShopRefresh.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/shop/GemShopItemSprite.h"

using ScreenActions::refreshAll;

namespace {

constexpr int32_t kGold = 800000;
constexpr int32_t kHonor = 800023;
constexpr int kOkButton = 1001;
constexpr ccColor3B kLightGold{242, 192, 112};
constexpr ccColor3B kWhite{255, 255, 255};

}  // namespace

GemMerchantPopupLayer::GemMerchantPopupLayer()
{
    setTag(kTag);
    for (const char* image : {"title_gem_merchant.png", "tag_tick_with_circle.png", "bg_table_item_7.png",
                              "tag_sale_off_10.png", "tag_sale_off_50.png", "tag_sale_off_70.png"})
        addImageResource(image, false);
}

// Both labels are retained in show, so they are still null when the popup was never shown or the
// base class refused to show it.
GemMerchantPopupLayer::~GemMerchantPopupLayer()
{
    if (m_relationLabel != nullptr) m_relationLabel->release();
    if (m_countdownLabel != nullptr) m_countdownLabel->release();
}

GemMerchantPopupLayer* GemMerchantPopupLayer::create()
{
    auto* popup = new GemMerchantPopupLayer();
    popup->autorelease();
    return popup;
}

bool GemMerchantPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    // W is the panel's width and w the 90 percent of it that holds content; both are fractions of
    // this layer, like the rectangles below.
    const float W = getAspectScale() * 0.85f;
    const float w = 0.9f * W;
    const float K = imageWidthRatio("bg_button_7.png", 0.096f, this);
    MIScale9Sprite::create("bg_popup_1.png", CCRect(0.5f, 0.5f, W, 0.8f), CCRect(25, 25, 26, 15), this, 1);
    addTitleBackgroundImage("title_gem_merchant.png", W, 0.8f);
    addCloseAndHelpButtons(W, 0.8f);

    m_relationLabel = MILabelTTF::create("", 0.036f, CCRect(0.5f, 0.84f, w, 0.072f), this, 1, 1, 1);
    m_relationLabel->setColor(kLightGold);
    m_relationLabel->retain();

    // Three columns of 0.33w leave 0.01w, split into two gaps. With w = 0.9 a column is 0.297
    // wide, a gap is 0.0045, and the centres fall at 0.1985, 0.5 and 0.8015.
    const float c = 0.33f * w;
    const float rows[] = {0.66f, 0.372f};
    for (int row = 0; row < 2; ++row) {
        for (int j = 0; j < 3; ++j) {
            const float x = 0.5f - w / 2 + c / 2 + static_cast<float>(j) * (c + (w - 3 * c) / 2);
            // Offers are numbered row by row: row 1, column 2 gives 3 * 1 + 2 = 5, the last of the
            // six.
            GemShopItemSprite::create(3 * row + j, CCRect(x, rows[row], c, 0.288f), getTouchPriority(), this);
        }
    }

    const float barY = 0.172f;
    // The bar is split into thirds of w: gold is centred in the left one and honor in the middle
    // one, leaving the right one for the countdown and the button.
    CostSprite* gold = CostSprite::create(kGold, 0, 1, 1, CCRect(0.5f - w / 2 + w / 6, barY, w / 3, 0.08f),
                                          getTouchPriority(), this);
    CostSprite* honor = CostSprite::create(kHonor, 0, 1, 0, CCRect(0.5f - w / 2 + w / 2, barY, w / 3, 0.08f),
                                           getTouchPriority(), this);
    for (CostSprite* cost : {gold, honor}) cost->setTextColor(kLightGold);
    ButtonLabelTTF* refresh =
        ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("refresh"),
                               CCRect(0.5f + w / 2 - K / 2, barY, K, 0.096f), getTouchPriority(), this, this,
                               menu_selector(GemMerchantPopupLayer::onRefreshButton));
    refresh->setTextColor(kWhite);
    // Right-aligned, ending a hundredth of the panel left of the button.
    const float countdownRight = 0.5f + w / 2 - K - 0.01f * W;
    m_countdownLabel =
        MILabelTTF::create("", 0.036f, CCRect(countdownRight - w / 2, barY, w, 0.072f), this, 1, 2, 1);
    m_countdownLabel->setColor(kLightGold);
    m_countdownLabel->retain();

    // Has to follow the creation of the relation label, which updateByData uses without a null
    // check.
    updateByData();
    return true;
}

void GemMerchantPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    // A relation at or above the maximum shows the "max" text in place of the number: with a
    // maximum of 100, 99 is shown as 99, but 100 and 120 both read as max.
    const int32_t relation = Player::sharedPlayer()->getGemMerchantRelation();
    const int32_t max = GameData::sharedGameData()->getGemMerchantRelationMax();
    const char* name = getString("gem_merchant_relation");
    m_relationLabel->setString(relation < max ? safeFormat("%s:%d", name, relation).c_str()
                                              : safeFormat("%s:%s", name, getString("max")).c_str());
}

void GemMerchantPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    // Once the change time has passed, the countdown stays at zero instead of going negative: a
    // time of 5000 at a clock of 7000 gives -2000, which becomes 0.
    const int64_t left = std::max<int64_t>(Player::sharedPlayer()->getGemShopTime() - currentTimeMillis(), 0);
    m_countdownLabel->setString(formatNumber(left, 0, 0, 0)->getCString());
}

// Sends nothing itself. The prompt carries kRefreshMessageTag, by which handleMessageResult
// recognises the answer.
void GemMerchantPopupLayer::onRefreshButton(CCObject*)
{
    const int32_t count = Player::sharedPlayer()->getGemShopRefreshCount();
    MI::sharedMI()->showMessageBox(safeFormat(getString("gem_shop_refresh_prompt"), count).c_str(), 1, 0,
                                   nullptr, kRefreshMessageTag);
}

bool GemMerchantPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    // Answers to other prompts are passed on as unhandled. An answer to this one counts as handled
    // whichever button was pressed, but only OK sends the request.
    if (messageTag != kRefreshMessageTag) return false;
    if (buttonTag == kOkButton) MI::sharedMI()->sendProtocol(new ProtocolGemShopRefresh(), true);
    return true;
}

bool GemMerchantPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    // The base class sees each reply first. After that, a purchase or refresh reply returns true
    // even when its error code has no message here, so such a failure ends without a toast or a
    // redraw.
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    if (auto* purchase = replyOf<ProtocolGemShopPurchase>(protocol)) {
        if (protocol->getResult() == 0) {
            ToastSprite::showToast(getString("purchase_success"));
            refreshAll();
        } else if (protocol->getErrorCode() == ErrorCode::kAlreadyDone) {
            // The server already counts the offer as bought, so the screen was out of date; the
            // redraw brings the sold mark up to date with the player's data.
            ToastSprite::showToast(getString("already_purchased"));
            refreshAll();
        } else if (protocol->getErrorCode() == ErrorCode::kNotEnough) {
            // Only a cell with an offer sends its index, and no reply shortens the list meanwhile.
            BrennmarMainLayer::showNotEnoughPrompt(GemShopItemSprite::offerAt(purchase->getIndex())->getCurrency());
            refreshAll();
        }
        return true;
    }
    // Comparing the code is enough here, because nothing is read from the refresh message itself,
    // unlike the purchase, whose index is needed.
    if (protocol->getCode() == ProtocolGemShopRefresh::kCode) {
        if (protocol->getResult() == 0) {
            ToastSprite::showToast(getString("refresh_success"));
            refreshAll();
        } else if (protocol->getErrorCode() == ErrorCode::kNotEnough) {
            BrennmarMainLayer::showNotEnoughPrompt(kGold);
            refreshAll();
        }
        return true;
    }
    return false;
}
