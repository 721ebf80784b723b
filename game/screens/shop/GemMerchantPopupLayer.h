#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

class MILabelTTF;

// The gem merchant: six offers the server chose for the player in a grid of two rows of three,
// the player's relation with the merchant, gold and honor, a paid refresh of the offers and the
// time left until they change by themselves. It mirrors the player's gem shop state.
class GemMerchantPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kGemMerchantPopup;
    static constexpr int kRefreshMessageTag = ScreenTag::kGemMerchantRefreshPrompt;
    static constexpr int kOfferCount = 6;

    GemMerchantPopupLayer();
    ~GemMerchantPopupLayer() override;

    static GemMerchantPopupLayer* create();

    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;
    void updateBySecond() override;
    const char* getHelpFileName() override { return "gem_merchant.hlp"; }

    void onRefreshButton(CCObject* sender = nullptr);

    MILabelTTF* getRelationLabel() { return m_relationLabel; }
    MILabelTTF* getCountdownLabel() { return m_countdownLabel; }

private:
    MILabelTTF* m_relationLabel = nullptr;
    MILabelTTF* m_countdownLabel = nullptr;
};
