#pragma once

#include <string>

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class Mail;
class MIEditBox;
class MIEditBoxMultiLine;
class MILabelTTF;
class MIMenu;
class Player;

// Writes a mail: a new one to a player, one to the whole alliance, or a forward of a mail whose
// body is shown read-only. Without a given recipient a friend can be picked from the contacts.
class MailWritePopupLayer : public BrennmarPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kMailWritePopup;
    static constexpr int kNew = 0;
    static constexpr int kAlliance = 1;
    static constexpr int kForward = 2;
    // The contacts popup hands the picked player back under this button tag.
    static constexpr int kPickButtonTag = 1001;

    ~MailWritePopupLayer() override;
    // The recipient, the mail to forward and its box may be null / -1; a mail to forward is the
    // detail's, read whole. Autoreleased.
    static MailWritePopupLayer* create(int mode, Player* recipient, Mail* mail, int box);

    bool show(int argument) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;

    // The toast that refuses sending, or "" when the texts may be sent. Both texts are strings
    // (a field's text is never null).
    static std::string problemOf(int mode, Player* recipient, const char* subject, const char* body);

    void onPlusClicked(CCObject* sender = nullptr);
    void onSendClicked(CCObject* sender = nullptr);

    int getMode() const { return m_mode; }
    Player* getRecipient() const { return m_recipient; }
    MILabelTTF* getRecipientLabel() const { return m_recipientLabel; }
    MIEditBox* getSubjectField() const { return m_subjectField; }
    MIEditBoxMultiLine* getBodyField() const { return m_bodyField; }
    MIMenu* getPlusMenu() const { return m_plusMenu; }
    MILabelTTF* getContactLabel() const { return m_contactLabel; }

private:
    MailWritePopupLayer();

    int m_mode = kNew;
    Retained<Player> m_recipient;
    Retained<Mail> m_mail;
    int m_box = -1;
    bool m_fixedRecipient = false;
    Retained<MILabelTTF> m_recipientLabel;
    Retained<MIEditBox> m_subjectField;
    Retained<MIEditBoxMultiLine> m_bodyField;
    Retained<MIMenu> m_plusMenu;
    Retained<MILabelTTF> m_contactLabel;
};
