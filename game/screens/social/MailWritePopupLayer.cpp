/*
 * Shows the form for writing or forwarding a mail, checks the input and sends it. The mode and the
 * mail given at creation decide which parts exist: a forwarded mail takes the place of the body
 * field, and the contact picker appears only when the recipient is open. Picking a friend goes
 * through the server: the plus button asks for the contacts, the reply opens the picker, and the
 * picker's message sets the recipient. Sending likewise ends in the reply handler, which closes
 * the form on success.
 */
#include "screens/social/MailWritePopupLayer.h"

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIEditBox.h"
#include "framework/ui/MIEditBoxMultiLine.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/Player.h"
#include "model/mail/Mail.h"
#include "protocol/mail/ProtocolForwardMail.h"
#include "protocol/mail/ProtocolQueryContact.h"
#include "protocol/mail/ProtocolSendMail.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/TextOf.h"
#include "screens/social/ContactPopupLayer.h"
#include "screens/social/MailContentNode.h"
#include "screens/social/SocialLook.h"

namespace {

constexpr uint8_t kFriends = 1;
// Sent with the contacts request and read back from the reply, so that this form can tell its own
// request from one made for another purpose.
constexpr int32_t kPickPurpose = 2;

}  // namespace

MailWritePopupLayer::MailWritePopupLayer()
{
    setTag(kTag);
    addImageResource("tag_plus.png", false);
}

MailWritePopupLayer::~MailWritePopupLayer() = default;

MailWritePopupLayer* MailWritePopupLayer::create(int mode, Player* recipient, Mail* mail, int box)
{
    auto* popup = new MailWritePopupLayer();
    popup->m_mode = mode;
    popup->m_recipient = recipient;
    // Remembered apart from m_recipient, which picking a friend changes later.
    popup->m_fixedRecipient = recipient != nullptr;
    popup->m_mail = mail;
    popup->m_box = box;
    popup->autorelease();
    return popup;
}

bool MailWritePopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float p = 0.7f * getAspectScale();
    // Width of the field rows, 0.81 of p. With an aspect scale of 1, p is 0.7, r is 0.567 and the
    // rows start at 0.2165.
    const float r = 0.9f * 0.9f * p;
    const float left = 0.5f - r / 2;
    SocialLook::addPanel(this, p, "send_mail");
    addCloseButton(p, 0.9f);
    SocialLook::addInnerPanel(this, p);
    const float l = SocialLook::fieldLabelWidth(this);

    const float t = imageWidthRatio("tag_plus.png", 0.06831f, this);
    // The field gives up 0.2 * r for the contact label and t for the plus button, so label, field,
    // contact text and button together fill the row width r.
    const CCRect recipientField =
        SocialLook::addFieldRow(this, "recipient", left, l, 0.7484f, r - l - 0.2f * r - t);
    const char* name = m_mode == kAlliance
                           ? getString("all_alliance_member")
                           : textOf(m_recipient != nullptr ? m_recipient->getName() : nullptr);
    m_recipientLabel = SocialLook::fieldText(name, recipientField, this);
    // Rectangles carry their centre in origin, so this is the field's right edge plus half the
    // contact label's width.
    const float contactX = recipientField.origin.x + recipientField.size.width / 2 + 0.1f * r;
    m_contactLabel = SocialLook::label(getString("contact"), SocialLook::kRowFont,
                                       CCRect(contactX, 0.7484f, 0.2f * r, SocialLook::kRowHeight), this, 2,
                                       1, SocialLook::kGreen);
    m_plusMenu = addMenuWithItems(
        this, getTouchPriority(),
        MIMenuItemImage::create("tag_plus.png", "tag_plus.png",
                                CCRect(contactX + 0.1f * r + 0.034155f, 0.7484f, t, 0.06831f), this, this,
                                menu_selector(MailWritePopupLayer::onPlusClicked)),
        nullptr);
    // Label and button are created in every mode and only hidden when there is nobody to pick, so
    // their getters return nodes once the popup is shown.
    const bool picking = m_mode != kAlliance && !m_fixedRecipient;
    m_contactLabel->setVisible(picking);
    m_plusMenu->setVisible(picking);

    const CCRect subject = SocialLook::addFieldRow(this, "subject", left, l, 0.6683f, r - l);
    // The input is narrower than its background and shares its centre, which leaves an equal
    // margin on both sides.
    const float subjectWidth = r - l - 0.1f * recipientField.size.width;
    m_subjectField =
        MIEditBox::create(CCRect(subject.origin.x, subject.origin.y, subjectWidth, subject.size.height),
                          getTouchPriority(), this, "bg_empty.png", CCRect(1, 1, 1, 1), 1);
    m_subjectField->setFontColor(SocialLook::kBrown);
    m_subjectField->setMaxLength(GameData::sharedGameData()->getMailTitleLengthMax());

    const CCRect body(0.5f, 0.42053f, 0.9f * r, 0.357696f);
    MIScale9Sprite::create("bg_text_4.png", CCRect(0.5f, 0.42053f, r, 0.39744f), CCRect(6, 5, 17, 15), this,
                           1);
    // The mail, not the mode, decides this, while sending goes by the mode. kForward therefore has
    // to come with a mail, and m_bodyField stays null whenever one was given.
    if (m_mail != nullptr) {
        MailContent::addMailContentView(m_mail, body, SocialLook::kRowFont, getTouchPriority(), this);
    } else {
        m_bodyField = MIEditBoxMultiLine::create(body, 0.173611f, getTouchPriority(), this, "bg_empty.png",
                                                 CCRect(1, 1, 1, 1));
        m_bodyField->setFontColor(SocialLook::kBrown);
        m_bodyField->setMaxLength(GameData::sharedGameData()->getMailContentLengthMax());
    }

    const float b = imageWidthRatio("bg_button_7.png", 0.09f, this);
    // The send button ends at the inner panel's right end; the hint runs from its left end.
    const float innerRight = 0.5f + 0.45f * p;
    SocialLook::button("send", CCRect(innerRight - b / 2, 0.1355f, b, 0.09f), getTouchPriority(), this, this,
                       menu_selector(MailWritePopupLayer::onSendClicked));
    const float hintLeft = 0.5f - 0.45f * p;
    // With p = 0.7 and b = 0.15 the button covers 0.665 to 0.815 and the hint 0.185 to 0.665.
    const float hintWidth = innerRight - b - hintLeft;
    SocialLook::label(getString("send_mail_tip"), SocialLook::kRowFont,
                      CCRect(hintLeft + hintWidth / 2, 0.1355f, hintWidth, 0.09f), this, 0, 1,
                      SocialLook::kGold);
    return true;
}

// Returns the first problem found, so the order of the checks decides which toast the player sees.
// An empty subject is accepted in every mode. The body is dereferenced, so it must not be null.
std::string MailWritePopupLayer::problemOf(int mode, Player* recipient, const char* subject, const char* body)
{
    const int titleMax = GameData::sharedGameData()->getMailTitleLengthMax();
    const int contentMax = GameData::sharedGameData()->getMailContentLengthMax();
    if (mode != kAlliance && recipient == nullptr) return getString("recipient_cannot_be_empty");
    // A forward sends only a subject of its own, so the body rules are skipped; otherwise its
    // empty body would always be refused.
    if (mode == kForward) {
        if (hasInvalidInputChars(subject)) return getString("input_contain_invalid_char");
        if (utf8Length(subject) > titleMax)
            return safeFormat(getString("mail_title_length_too_long"), titleMax);
        return "";
    }
    if (*body == '\0') return getString("mail_content_cannot_be_empty");
    if (hasInvalidInputChars(subject) || hasInvalidInputChars(body))
        return getString("input_contain_invalid_char");
    // The limits are inclusive: with a maximum of 20, a length of 20 passes and 21 is refused.
    if (utf8Length(subject) > titleMax) return safeFormat(getString("mail_title_length_too_long"), titleMax);
    if (utf8Length(body) > contentMax)
        return safeFormat(getString("mail_content_length_too_long"), contentMax);
    return "";
}

void MailWritePopupLayer::onPlusClicked(CCObject*)
{
    ScreenActions::send(new ProtocolQueryContact(kFriends, kPickPurpose));
}

void MailWritePopupLayer::onSendClicked(CCObject*)
{
    const char* subject = m_subjectField->getText();
    // A forward has no body field.
    const char* body = m_bodyField != nullptr ? m_bodyField->getText() : "";
    // An alliance mail goes out with a null recipient, even if a player was given at creation. The
    // other modes cannot get past the check below without one.
    Player* recipient = m_mode == kAlliance ? nullptr : m_recipient.get();
    const std::string problem = problemOf(m_mode, recipient, subject, body);
    if (!problem.empty()) {
        ToastSprite::showToast(problem.c_str());
        return;
    }
    // Nothing closes here: the form stays open with its texts until a successful reply arrives.
    if (m_mode == kForward) {
        ScreenActions::send(new ProtocolForwardMail(m_box, m_mail, recipient, CCString::create(subject)));
    } else {
        ScreenActions::send(
            new ProtocolSendMail(recipient, CCString::create(subject), CCString::create(body)));
    }
}

bool MailWritePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool succeeded = protocol->getResult() == 0;
    if (auto* contacts = replyOf<ProtocolQueryContact>(protocol)) {
        // Returning false leaves a contacts reply asked for by someone else to the other handlers.
        if (contacts->getPurpose() != kPickPurpose) return false;
        // A failed reply is still consumed, just without opening the picker.
        if (succeeded) showChildPopup(ContactPopupLayer::create(true, contacts->getContacts()), 2);
        return true;
    }
    // On failure the form and its texts stay, so the player can send again without retyping.
    if (replyOf<ProtocolSendMail>(protocol) != nullptr) {
        if (succeeded) {
            ScreenActions::toast("send_success");
            onCloseButtonClicked();
        }
        return true;
    }
    if (replyOf<ProtocolForwardMail>(protocol) != nullptr) {
        if (succeeded) onCloseButtonClicked();
        return true;
    }
    return false;
}

bool MailWritePopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    // Other screens' results under the same button tag are theirs.
    if (buttonTag != kPickButtonTag || messageTag != ScreenTag::kContactPicked) return false;
    // Only this composer's own picker sends it, and only a composer without a fixed recipient
    // has the button that opens one.
    auto* picked = static_cast<Player*>(userData);
    // The label is set together with the recipient, so the name shown is the one the mail will go
    // to. The picked player must not be null, as its name is read at once.
    m_recipient = picked;
    m_recipientLabel->setString(textOf(picked->getName()));
    return true;
}
