#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class ButtonLabelTTF;
class MILabelTTF;
class MISprite;

// The account's bindings: its name, binding or unbinding an e-mail address, binding Facebook,
// and each binding's one-time reward with a tick once it has been granted.
class BindOptionPopupLayer : public BrennmarPopupLayer
{
public:
    ~BindOptionPopupLayer() override;
    static BindOptionPopupLayer* create();

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    void updateByData() override;

    void onEmailClicked(CCObject* sender);
    void onUnbindEmailClicked(CCObject* sender);
    void onFacebookClicked(CCObject* sender);

    MILabelTTF* getAccountLabel() const { return m_accountLabel; }
    ButtonLabelTTF* getEmailButton() const { return m_emailButton; }
    ButtonLabelTTF* getUnbindEmailButton() const { return m_unbindEmailButton; }
    MISprite* getEmailTick() const { return m_emailTick; }
    MISprite* getFacebookTick() const { return m_facebookTick; }

private:
    BindOptionPopupLayer();

    Retained<MILabelTTF> m_accountLabel;
    Retained<ButtonLabelTTF> m_emailButton;
    Retained<ButtonLabelTTF> m_unbindEmailButton;
    Retained<MISprite> m_emailTick;
    Retained<MISprite> m_facebookTick;
};
