#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/ScreenTags.h"

// The outcome of a finished blackjack round over the table: victory with its reward, defeat or
// draw, and the way on: continue at the same table (the server deals the next round, when it
// deals one) or back to the choice of tables.
class MyCityCasinoResultPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kCasinoResult;

    static MyCityCasinoResultPopupLayer* create();

    MyCityCasinoResultPopupLayer();

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onContinueButton(CCObject* sender);
    void onBackButton(CCObject* sender);
};
