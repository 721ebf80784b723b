#pragma once

#include "screens/other/TextEntryPopupLayer.h"

// Redeems a gift code, sent exactly as typed; stays open for another code.
class GiftCodePopupLayer : public TextEntryPopupLayer
{
public:
    static GiftCodePopupLayer* create();

    bool handleNetworkResult(MIProtocol* protocol) override;

protected:
    void submit(const char* text) override;

private:
    // A gift code borrows the password's limit: served constants with a limit of 0 would leave
    // a field that takes no code at all.
    GiftCodePopupLayer() : TextEntryPopupLayer("input_gift_code", false, LimitOfZero::kNoLimit) {}
};
