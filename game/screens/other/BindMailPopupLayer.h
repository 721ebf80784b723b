#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class MIEditBox;

// Binds the account to an e-mail address: address, password and its confirmation. The password
// boxes are emptied once sent and when the form closes.
class BindMailPopupLayer : public BrennmarPopupLayer
{
public:
    ~BindMailPopupLayer() override;
    static BindMailPopupLayer* create();

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void close(int mode) override;

    void onOkClicked(CCObject* sender);
    void onBackClicked(CCObject* sender);

    MIEditBox* getEmailField() const { return m_email; }
    MIEditBox* getPasswordField() const { return m_password; }
    MIEditBox* getConfirmationField() const { return m_confirmation; }

private:
    BindMailPopupLayer();
    void forgetPasswords();

    Retained<MIEditBox> m_email;
    Retained<MIEditBox> m_password;
    Retained<MIEditBox> m_confirmation;
};
