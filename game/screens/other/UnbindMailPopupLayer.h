#pragma once

#include "screens/other/TextEntryPopupLayer.h"

// Removes the account's e-mail binding after the password is given again.
class UnbindMailPopupLayer : public TextEntryPopupLayer
{
public:
    static UnbindMailPopupLayer* create();

    bool handleNetworkResult(MIProtocol* protocol) override;

protected:
    void submit(const char* text) override;

private:
    UnbindMailPopupLayer() : TextEntryPopupLayer("input_bind_password", true, LimitOfZero::kApplied) {}
};
