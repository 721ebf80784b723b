/*
 * Shows received rewards as centred columns on a panel that widens when they need more room. The
 * constructor keeps the title and rewards alive and registers the sound; show builds the nodes and
 * plays it. The button optionally reports to the current main layer and then closes the popup.
 */
#include "screens/other/RewardPopupLayer.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/rewards/Reward.h"

namespace {

// The gap between columns as a share of the icon width, and the inner panel's width as a share of
// the outer one's.
constexpr float kGapShare = 0.51f;
constexpr float kInnerShare = 0.8f;
constexpr float kFont = 0.0368f;

}  // namespace

RewardPopupLayer::RewardPopupLayer(CCString* title, int resultTag, CCArray* rewards)
    : m_title(title), m_resultTag(resultTag), m_rewards(rewards)
{
    // The members are raw pointers, and create passes an autoreleased title, which would be gone
    // before show without this reference. The destructor gives both references back.
    m_title->retain();
    if (m_rewards != nullptr) m_rewards->retain();
    setAnimationStyle(kScalePop);
    addEffectResource("gain_reward.mp3", false);
}

RewardPopupLayer::~RewardPopupLayer()
{
    m_title->release();
    if (m_rewards != nullptr) m_rewards->release();
}

RewardPopupLayer* RewardPopupLayer::create(const char* title, int resultTag, CCArray* rewards)
{
    auto* popup = new RewardPopupLayer(CCString::create(title), resultTag, rewards);
    popup->autorelease();
    return popup;
}

bool RewardPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float k = imageWidthRatio("frame_quality_0.png", 0.15f, this);
    const float b = imageWidthRatio("bg_button_7.png", 0.099f, this);
    const float g = kGapShare * k;

    // Null rewards count as zero columns; the title and the button still appear.
    m_shown = m_rewards != nullptr ? static_cast<int>(m_rewards->count()) : 0;
    const int n = m_shown;

    float panel = 0.52f * getAspectScale();
    float inner = kInnerShare * panel;
    // Counts a gap on both outer sides too. With k = 0.1, g = 0.051 and three rewards the row is
    // 0.504. At an aspect scale of 1 the inner panel is 0.416, so it grows to 0.504 and the outer
    // one from 0.52 to 0.63, keeping the 0.8 share.
    const float row = k * static_cast<float>(n) + g * static_cast<float>(n + 1);
    if (row > inner) {
        panel = panel * row / inner;
        inner = row;
    }
    m_panelWidth = panel;

    MIScale9Sprite::create("bg_popup_7.png", CCRect(0.5f, 0.5f, panel, 0.6f), CCRect(48, 48, 75, 75), this, 1);
    MIScale9Sprite::create("bg_popup_8.png", CCRect(0.5f, 0.5f, inner, 0.3f), CCRect(21, 22, 36, 36), this, 1);
    // No width: the title is as wide as its text.
    MILabelTTF* title = MILabelTTF::create(m_title->getCString(), 0.042f,
                                           CCRect(0.5f, 0.6995f, 0, 0.105f), this, 1, 1, 1);
    title->setColor(ccColor3B{255, 204, 17});

    // The centre of the first column, with the columns and the gaps between them centred in the
    // inner panel. In the example above the columns stand at 0.349, 0.5 and 0.651.
    float x = 0.5f - inner / 2 + (inner - k * static_cast<float>(n) - g * static_cast<float>(n - 1)) / 2 + k / 2;
    for (int i = 0; i < n; ++i, x += k + g) {
        auto* reward = static_cast<Reward*>(m_rewards->objectAtIndex(static_cast<unsigned int>(i)));
        MILabelTTF::create(reward->getName()->getCString(), kFont, CCRect(x, 0.595f, 1.5f * k, 0.092f), this, 1, 1, 1);
        RewardSprite::create(reward, CCRect(x, 0.474f, k, 0.15f), getTouchPriority(), this, nullptr, nullptr);
        MILabelTTF::create(reward->getAmountText()->getCString(), kFont, CCRect(x, 0.376f, 1.5f * k, 0.046f), this, 1,
                           1, 1);
    }

    ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("ok"), CCRect(0.5f, 0.2855f, b, 0.099f),
                           getTouchPriority(), this, this, menu_selector(RewardPopupLayer::onOkClicked))
        ->setTextColor(ccColor3B{255, 255, 255});
    MI::sharedMI()->playEffect("gain_reward.mp3", false);
    return true;
}

void RewardPopupLayer::onOkClicked(CCObject* /*sender*/)
{
    // A second touch while the popup is closing would otherwise report the same answer twice.
    if (isClosing()) return;
    // Needs a current main layer whenever a tag is set. The answer goes out before closing starts.
    if (m_resultTag != kNoResultTag)
        MIMainLayer::getCurrentMainLayer()->handleMessageResult(kOkButton, m_resultTag, nullptr);
    onCloseButton();
}
