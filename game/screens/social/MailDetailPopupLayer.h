#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class ButtonLabelTTF;
class Mail;

// One opened mail: sender, subject and body, an action by the mail's type (claim its rewards,
// join the inviting alliance, block the sender), and reply, forward, remove and save.
class MailDetailPopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kMailDetailPopup;

    enum class Action
    {
        kNone,
        kBlockSender,
        kClaim,
        kJoinAlliance
    };

    ~MailDetailPopupLayer() override;
    // The box is the list's tab the mail was opened from; the mail's detail was read whole (the
    // list opens this popup only once the detail's reply succeeded). Autoreleased.
    static MailDetailPopupLayer* create(Mail* mail, int box);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;

    // The action of a mail, by its type and state.
    static Action actionOf(Mail* mail);
    // The alliance an invitation names in its title, or -1.
    static int64_t invitingAlliance(Mail* mail);

    void onActionClicked(CCObject* sender = nullptr);
    void onReplyClicked(CCObject* sender = nullptr);
    void onForwardClicked(CCObject* sender = nullptr);
    void onRemoveClicked(CCObject* sender = nullptr);
    void onSaveClicked(CCObject* sender = nullptr);

    Mail* getMail() const { return m_mail; }
    int getBox() const { return m_box; }
    ButtonLabelTTF* getActionButton() const { return m_actionButton; }

private:
    MailDetailPopupLayer();

    Retained<Mail> m_mail;
    int m_box = 0;
    Retained<ButtonLabelTTF> m_actionButton;
};
