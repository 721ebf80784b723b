#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class MIEditBox;

// Binds the account to an e-mail address: address, password and its confirmation. A refusal
// leaves the form open with what was typed.
class BindMailPopupLayer : public BrennmarPopupLayer
{
public:
    ~BindMailPopupLayer() override;
    static BindMailPopupLayer* create();

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    void onOkClicked(CCObject* sender);
    void onBackClicked(CCObject* sender);

    MIEditBox* getEmailField() const { return m_email; }
    MIEditBox* getPasswordField() const { return m_password; }
    MIEditBox* getConfirmationField() const { return m_confirmation; }

private:
    BindMailPopupLayer();

    Retained<MIEditBox> m_email;
    Retained<MIEditBox> m_password;
    Retained<MIEditBox> m_confirmation;
};
