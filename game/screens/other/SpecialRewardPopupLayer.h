#pragma once

#include <cstdint>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class ButtonLabelTTF;
class CCArray;

// The special offer after a casino gift: its rewards, bought for gold, claimed free after a video
// advertisement, or abandoned.
class SpecialRewardPopupLayer : public BrennmarPopupLayer
{
public:
    // The message result's button when an advertisement has been watched.
    static constexpr int kAdWatchedButton = 1001;

    ~SpecialRewardPopupLayer() override;
    // Rewards retained. Autoreleased.
    static SpecialRewardPopupLayer* create(CCArray* rewards, int32_t goldPrice);

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onBuyClicked(CCObject* sender);
    void onAdClicked(CCObject* sender);
    void onClaimClicked(CCObject* sender);
    void onAbandonClicked(CCObject* sender);

    // The centre x of reward i of n, icons f wide: the row centred with gaps of half an icon.
    static float rewardX(int i, int n, float f);

    ButtonLabelTTF* getAdButton() const { return m_adButton; }
    ButtonLabelTTF* getClaimButton() const { return m_claimButton; }

private:
    SpecialRewardPopupLayer(CCArray* rewards, int32_t goldPrice);

    Retained<CCArray> m_rewards;
    int32_t m_goldPrice = 0;
    Retained<ButtonLabelTTF> m_adButton;
    Retained<ButtonLabelTTF> m_claimButton;
};
