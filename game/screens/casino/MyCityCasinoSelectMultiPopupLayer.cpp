/*
 * Shows the two blackjack tables, the chips waiting to be claimed and the chips held, and turns
 * presses into server requests. show() lays everything out and keeps the glow and the two number
 * labels, which updateBySecond() and updateByData() then refresh from the Player. The table and
 * gift handlers only send a protocol; what follows, whether a popup, a toast or a prompt, is
 * decided in handleNetworkResult() when the reply comes back. The plus button needs no reply and
 * opens the purchase popup directly.
 */
#include "screens/casino/MyCityCasinoSelectMultiPopupLayer.h"

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "data/city/BuildingCache.h"
#include "data/items/Shop.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "protocol/ProtocolRead.h"
#include "protocol/account/ProtocolClaimOnlineReward.h"
#include "protocol/casino/ProtocolBlackjackStart.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"
#include "screens/casino/CasinoStakes.h"
#include "screens/casino/MyCityCasinoPopupLayer.h"
#include "screens/casino/MyCityCasinoSelectMultiItem.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/GameHooks.h"
#include "screens/main/ScreenSeams.h"

namespace {

const ccColor3B kWhite{255, 255, 255};
const ccColor3B kRed{255, 0, 0};
const CCRect kTextBoxInsets(13, 12, 26, 14);

}  // namespace

MyCityCasinoSelectMultiPopupLayer* MyCityCasinoSelectMultiPopupLayer::create()
{
    auto* layer = new MyCityCasinoSelectMultiPopupLayer();
    layer->autorelease();
    return layer;
}

MyCityCasinoSelectMultiPopupLayer::MyCityCasinoSelectMultiPopupLayer()
{
    setTag(kTag);
    for (const char* image : {"bg_popup_0.png", "bg_text_5.png", "bg_casino_advanced.png",
                              "bg_casino_normal.png", "tag_gift_blue.png", "tag_gift_glow.png"})
        addImageResource(image, false);
}

MyCityCasinoSelectMultiPopupLayer::~MyCityCasinoSelectMultiPopupLayer() = default;

bool MyCityCasinoSelectMultiPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float b = imageWidthRatio("bg_popup_0.png", 0.65f, this);
    MISprite::create("bg_popup_0.png", CCRect(0.5f, 0.5f, b, 0.65f), this, 1);
    addCloseAndHelpButtons(0.95f * b, 0.637f);
    MIScale9Sprite::create("bg_text_5.png", CCRect(0.5f, 0.4675f, 0.8f * b, 0.351f), kTextBoxInsets, this, 1);

    const float d = 0.36f * b;
    // Two items of width d with a gap of 0.024b sit evenly about the middle: with b 0.5, d is 0.18
    // and the centres are 0.404 and 0.596. A different kTableCount would need a new starting
    // point, since x0 is worked out for two.
    const float x0 = 0.5f - 0.012f * b - d / 2;
    for (int i = 0; i < kTableCount; ++i) {
        // The loop index becomes the button's tag, which onTableSelected() sends as the table
        // index.
        MyCityCasinoSelectMultiItem::create(
            i, CCRect(x0 + static_cast<float>(i) * (0.024f * b + d), 0.4675f, d, 0.3159f), this, this,
            menu_selector(MyCityCasinoSelectMultiPopupLayer::onTableSelected));
    }

    // The gift: a glow pulsing behind the button while chips wait to be claimed.
    const float f = imageWidthRatio("tag_gift_blue.png", 0.195f, this);
    // Puts the gift's left edge 0.03b inside the popup's left edge, which is at 0.5 - b / 2.
    const float hx = 0.5f - b / 2 + 0.03f * b + f / 2;
    const CCRect gift(hx, 0.2855f, f, 0.195f);
    m_giftGlow = MISprite::create("tag_gift_glow.png", gift, this, 1);
    // One pulse takes 3.5 seconds: 1.5 fading out, 0.5 dark and 1.5 fading in. It starts whatever
    // the chip count; updateBySecond() at the end of show() pauses and hides it when there is
    // nothing to claim.
    m_giftGlow->runAction(CCRepeatForever::create(CCSequence::create(
        CCFadeOut::create(1.5f), CCDelayTime::create(0.5f), CCFadeIn::create(1.5f), nullptr)));
    addMenuWithItems(this, getTouchPriority(),
                     MIMenuItemImage::create("tag_gift_blue.png", "tag_gift_blue.png", gift, this, this,
                                             menu_selector(MyCityCasinoSelectMultiPopupLayer::onGiftButton)),
                     nullptr);
    m_producedLabel = MILabelTTF::create(
        "0", 0.03276f, CCRect(hx + f / 2 + 0.1f * b, 0.2465f, 0.2f * b, 0.078f), this, 1, 0, 1);
    m_producedLabel->setColor(kWhite);

    // The chips held, right-aligned to the box's right edge.
    const char* chip = CasinoStakes::itemImage(CasinoStakes::kChipItem);
    const float t = imageWidthRatio(chip, 0.078f, this);
    const float u = imageWidthRatio("tag_plus.png", 0.078f, this);
    // Worked back from the right: the icon width t cancels out in xb, which comes to 0.5 + 0.29b -
    // u, and the plus button then ends at 0.5 + 0.4b, the right edge of the large box behind the
    // tables. Changing one of these offsets moves the row off that edge.
    const float xi = 0.5f + 0.18f * b - t / 2 - u;
    MISprite::create(chip, CCRect(xi, 0.2465f, t, 0.078f), this, 1);
    const float xb = xi + t / 2 + 0.11f * b;
    MIScale9Sprite::create("bg_text_5.png", CCRect(xb, 0.2465f, 0.2f * b, 0.0546f), kTextBoxInsets, this, 1);
    m_heldLabel =
        MILabelTTF::createWithNumber(0, 0.03276f, CCRect(xb, 0.2465f, 0.2f * b, 0.078f), this, 3, 1, 1, 1);
    m_heldLabel->setColor(kWhite);
    addMenuWithItems(this, getTouchPriority(),
                     MIMenuItemImage::create("tag_plus.png", "tag_plus.png",
                                             CCRect(xb + 0.11f * b + u / 2, 0.2465f, u, 0.078f), this, this,
                                             menu_selector(MyCityCasinoSelectMultiPopupLayer::onPlusButton)),
                     nullptr);

    // Both use the labels or the glow without a null check, so they come after the last of them is
    // made. They also replace the 0 the labels were created with.
    updateByData();
    updateBySecond();
    return true;
}

void MyCityCasinoSelectMultiPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    const int32_t chips = Player::sharedPlayer()->calculateCasinoChips();
    // The glow's own visibility is the record of its state, so pausing and resuming happen only
    // when the count crosses between 0 and 1, not each second. Pausing along with hiding lets the
    // pulse go on later from where it stopped.
    if (chips < 1 && m_giftGlow->isVisible()) {
        m_giftGlow->pauseSchedulerAndActions();
        m_giftGlow->setVisible(false);
    } else if (chips >= 1 && !m_giftGlow->isVisible()) {
        m_giftGlow->setVisible(true);
        m_giftGlow->resumeSchedulerAndActions();
    }
    m_producedLabel->setString(safeFormat("%d", chips).c_str());
    // Red from the moment the capacity is reached: with a capacity of 50, 49 chips are white and
    // 50 are red.
    const bool full = chips >= BuildingCache::sharedBuildingCache()->getCasinoChipCapacity();
    m_producedLabel->setColor(full ? kRed : kWhite);
}

void MyCityCasinoSelectMultiPopupLayer::updateByData()
{
    BrennmarPopupLayer::updateByData();
    m_heldLabel->setNumber(Player::sharedPlayer()->getItemCount(CasinoStakes::kChipItem));
}

void MyCityCasinoSelectMultiPopupLayer::onTableSelected(CCObject* sender)
{
    auto* start = new ProtocolBlackjackStart();
    start->setTableIndex(static_cast<CCNode*>(sender)->getTag());
    MI::sharedMI()->sendProtocol(start, true);
}

void MyCityCasinoSelectMultiPopupLayer::onGiftButton(CCObject* /*sender*/)
{
    MI::sharedMI()->sendProtocol(new ProtocolClaimOnlineReward(), true);
}

void MyCityCasinoSelectMultiPopupLayer::onPlusButton(CCObject* /*sender*/)
{
    // The shop makes no popup for a group the served shop.xml lacks.
    showChildPopup(createPurchasePopup(Shop::sharedShop()->getShopGroup(4), 1), 0);
}

bool MyCityCasinoSelectMultiPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool ok = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    switch (protocol->getCode()) {
        case ProtocolBlackjackStart::kCode:
            if (ok) {
                // The reply may carry a round already under way instead of a new one; the player
                // is told, and the same table popup opens either way.
                if (!static_cast<ProtocolBlackjackStart*>(protocol)->isNewGame())
                    ToastSprite::showToast(getString("resume_unfinished_round"));
                showChildPopup(MyCityCasinoPopupLayer::create(), 1);
            } else if (error == ProtocolRead::kNotEnough) {
                screen->updateByData();
                BrennmarMainLayer::showNotEnoughPrompt(CasinoStakes::kChipItem);
            } else if (error == ErrorCode::kRefused) {
                ToastSprite::showToast(getString("vip_casino_not_available"));
            }
            // Reached for other errors too: they show no message here but still count as handled.
            return true;
        case ProtocolClaimOnlineReward::kCode:
            if (ok) {
                auto* claim = static_cast<ProtocolClaimOnlineReward*>(protocol);
                CCArray* special = claim->getSpecialRewards();
                // Special rewards get a popup of their own only if there are some; the ordinary
                // rewards are shown afterwards in either case.
                if (special->count() > 0) {
                    showChildPopup(ScreenSeams::createPopup(ScreenNames::kSpecialRewardPopupLayer,
                                                            BuildingCache::sharedBuildingCache()->getExtraCasinoChipGoldCost(),
                                                            special),
                                   0);
                }
                ScreenSeams::showRewardPopup(claim->getRewards());
                screen->updateByData();
            } else if (error == ProtocolRead::kNotEnough) {
                ToastSprite::showToast(getString("no_casino_chip_produced"));
            }
            return true;
        default:
            return false;
    }
}
