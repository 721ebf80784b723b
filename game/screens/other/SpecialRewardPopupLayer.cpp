/*
 * Offers a set of rewards that the player can buy with gold, or claim free after watching a video
 * ad. show() draws the rewards and the buttons, with the claim button hidden beneath the ad
 * button's place. A message that the ad was watched swaps the two. Buying and claiming send the
 * same request with a different flag, and handleNetworkResult() closes the popup on success or
 * explains a failure.
 */
#include "screens/other/SpecialRewardPopupLayer.h"

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/PlatformBridge.h"
#include "framework/PlatformParam.h"
#include "framework/PlatformParamCache.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/rewards/Reward.h"
#include "protocol/account/ProtocolClaimSpecialOnlineReward.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenTags.h"
#include "screens/common/TextOf.h"
#include "screens/main/BrennmarMainLayer.h"

namespace {

constexpr int32_t kSpecialOfferGold = 800000;
const ccColor3B kSpecialOfferWhite{255, 255, 255};

}  // namespace

// The price is used for display; the buy request does not carry it. The reward list may be null,
// in which case show() draws no rewards.
SpecialRewardPopupLayer::SpecialRewardPopupLayer(CCArray* rewards, int32_t goldPrice)
    : m_rewards(rewards), m_goldPrice(goldPrice)
{
    setAnimationStyle(kNoAnimation);
    for (const char* image : {"tag_special_online_reward.png", "shine_orange.png", "bg_text_23.png"})
        addImageResource(image, false);
}

SpecialRewardPopupLayer::~SpecialRewardPopupLayer() = default;

SpecialRewardPopupLayer* SpecialRewardPopupLayer::create(CCArray* rewards, int32_t goldPrice)
{
    auto* popup = new SpecialRewardPopupLayer(rewards, goldPrice);
    popup->autorelease();
    return popup;
}

float SpecialRewardPopupLayer::rewardX(int i, int n, float f)
{
    // Spaced 1.5 icon widths apart, so the row's start must count the same half-icon gaps.
    const float row = static_cast<float>(n) * f + static_cast<float>(n - 1) * 0.5f * f;
    // With n = 3 and f = 0.1 the row is 0.3 + 0.1 = 0.4 wide, so the centres are 0.35, 0.5 and
    // 0.65, evenly about the middle.
    return 0.5f - row / 2 + f / 2 + static_cast<float>(i) * 1.5f * f;
}

bool SpecialRewardPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float banner = imageWidthRatio("tag_special_online_reward.png", 0.24f, this);
    MISprite::create("tag_special_online_reward.png", CCRect(0.5f, 0.73f, banner, 0.24f), this, 1);

    const float f = imageWidthRatio("frame_quality_0.png", 0.16f, this);
    const float shine = imageWidthRatio("shine_orange.png", 0.28f, this);
    const int n = m_rewards != nullptr ? static_cast<int>(m_rewards->count()) : 0;
    for (int i = 0; i < n; ++i) {
        auto* reward = dynamic_cast<Reward*>(m_rewards->objectAtIndex(static_cast<unsigned int>(i)));
        // An entry of another type is skipped, but n still counts it, so its place in the row
        // stays empty.
        if (reward == nullptr) continue;
        const float x = rewardX(i, n, f);
        MILabelTTF::create(textOf(reward->getName()), 0.04f, CCRect(x, 0.57f, 1.0f, 0.08f), this, 1, 1, 1);
        // One full turn takes eight seconds and repeats without end. The glow is created before
        // the reward's icon at the same centre so that it lies behind it.
        if (MISprite* glow = MISprite::create("shine_orange.png", CCRect(x, 0.45f, shine, 0.28f), this, 1))
            glow->runAction(CCRepeatForever::create(CCRotateBy::create(8.0f, 360)));
        RewardSprite::create(reward, CCRect(x, 0.45f, f, 0.16f), getTouchPriority(), this, nullptr, nullptr);
        MILabelTTF::create(textOf(reward->getAmountText()), 0.04f, CCRect(x, 0.33f, 1.0f, 0.08f), this, 1, 1, 1);
    }

    const float b = imageWidthRatio("bg_button_7.png", 0.1f, this);
    const auto button = [&](const char* key, float x, SEL_MenuHandler action) {
        ButtonLabelTTF* made = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString(key),
                                                      CCRect(x, 0.2f, b, 0.1f), getTouchPriority(), this, this, action);
        if (made != nullptr) made->setTextColor(kSpecialOfferWhite);
        return made;
    };
    // The three button columns stand 1.3 button widths apart, which leaves gaps of 0.3 b between
    // them; the middle one is at 0.5.
    const float buyX = 0.5f - 1.3f * b;
    button("buy", buyX, menu_selector(SpecialRewardPopupLayer::onBuyClicked));

    // The price box reaches just inside the buy button's left edge.
    const std::string price = std::to_string(m_goldPrice);
    const float g = imageWidthRatio("tag_gold.png", 0.08f, this);
    const float t = textWidthRatio(price.c_str(), 0.032f, 0.064f, this);
    // The box holds the coin, g wide, and the price text, t wide, plus 0.02 of padding, and
    // overlaps the button by 0.01. With b = 0.2, g = 0.04 and t = 0.06, buyX is 0.24 and the box
    // is 0.12 wide around 0.09. Its contents start at 0.04, putting the coin's centre at 0.06 and
    // the text's at 0.11.
    const float boxW = g + t + 0.02f;
    const float boxX = buyX - b / 2 + 0.01f - boxW / 2;
    MISprite::create("bg_text_23.png", CCRect(boxX, 0.2f, boxW, 0.08f), this, 1);
    const float start = boxX - (g + t) / 2;
    MISprite::create("tag_gold.png", CCRect(start + g / 2, 0.2f, g, 0.08f), this, 1);
    MILabelTTF::create(price.c_str(), 0.032f, CCRect(start + g + t / 2, 0.2f, t, 0.064f), this, 1, 1, 1);

    // Ad and claim share the middle place, so the claim button starts hidden and
    // handleMessageResult() exchanges them.
    m_adButton = button("click_ad", 0.5f, menu_selector(SpecialRewardPopupLayer::onAdClicked));
    m_claimButton = button("claim", 0.5f, menu_selector(SpecialRewardPopupLayer::onClaimClicked));
    if (m_claimButton != nullptr) m_claimButton->setVisible(false);
    ButtonLabelTTF* abandon = button("abandon", 0.5f + 1.3f * b, menu_selector(SpecialRewardPopupLayer::onAbandonClicked));
    if (abandon != nullptr) abandon->setTextColor(ccColor3B{255, 204, 17});
    return true;
}

// The flag is false for a purchase and true in onClaimClicked() for a claim after the ad; the
// reply is handled alike for both.
void SpecialRewardPopupLayer::onBuyClicked(CCObject*)
{
    ScreenActions::send(new ProtocolClaimSpecialOnlineReward(false));
}

// Starting the ad does not unlock anything by itself. The claim button appears when the watched
// message comes back to handleMessageResult().
void SpecialRewardPopupLayer::onAdClicked(CCObject*)
{
    PlatformParam* param = PlatformParamCache::sharedCache()->getCurrentParam();
    if (param != nullptr && param->isAdAvailable() == 1) {
        showVideoAd(0, 0);
    } else {
        ScreenActions::toast("ad_is_not_available");
    }
}

void SpecialRewardPopupLayer::onClaimClicked(CCObject*)
{
    ScreenActions::send(new ProtocolClaimSpecialOnlineReward(true));
}

void SpecialRewardPopupLayer::onAbandonClicked(CCObject*)
{
    onCloseButton();
}

// Both the message tag and the button tag must match, so any other outcome of the ad leaves the
// buttons as they are. Returning true marks the message as handled.
bool SpecialRewardPopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != ScreenTag::kVideoAdWatched || buttonTag != kAdWatchedButton) return false;
    if (m_adButton != nullptr) m_adButton->setVisible(false);
    if (m_claimButton != nullptr) m_claimButton->setVisible(true);
    return true;
}

// On success the popup closes before the other screens refresh. After an error it stays open, so
// the player can choose again; too little gold and an earlier claim have their own messages, and
// other errors show none here.
bool SpecialRewardPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    auto* claim = replyOf<ProtocolClaimSpecialOnlineReward>(protocol);
    if (claim == nullptr) return false;
    if (claim->getResult() == 0) {
        onCloseButton();
        ScreenActions::refreshAll();
        ScreenActions::toast("claim_success");
    } else if (claim->getErrorCode() == ErrorCode::kNotEnough) {
        ScreenActions::refreshAll();
        BrennmarMainLayer::showNotEnoughPrompt(kSpecialOfferGold);
    } else if (claim->getErrorCode() == ErrorCode::kAlreadyDone) {
        ScreenActions::toast("already_claim");
    }
    // Others listening for the claim see it too.
    return false;
}
