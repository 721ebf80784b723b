/*
 * Shows one opened mail and turns its buttons into requests to the server. The action button
 * depends on the mail's type and state; actionOf decides it during layout and again on each tap,
 * so a tap follows the mail's state at that moment. Taps send a request or open the writing popup,
 * and the outcome of a request arrives in handleNetworkResult, which closes this popup, shows a
 * message or opens another popup. There, true means the reply was dealt with here, while false
 * leaves it to the popups behind.
 */
#include "screens/social/MailDetailPopupLayer.h"

#include <cstdio>

#include "core/CCString.h"
#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIProtocol.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/ToastSprite.h"
#include "model/alliance/Alliance.h"
#include "model/mail/Mail.h"
#include "model/mail/MailReward.h"
#include "protocol/alliance/ProtocolAllianceJoin.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "protocol/mail/ProtocolClaimMailReward.h"
#include "protocol/mail/ProtocolRemoveMail.h"
#include "protocol/mail/ProtocolSaveMail.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/MailContentNode.h"
#include "screens/social/MailWritePopupLayer.h"
#include "screens/social/SocialLook.h"

namespace {

constexpr uint8_t kBlocked = 0;
// Index of the saved tab, the third entry of the list popup's kTabKeys; the two must stay in step.
constexpr int kSavedBox = 2;

// Text key of the action button. Null makes show leave the button out, so an Action added without
// a case here gets no button.
const char* actionKey(MailDetailPopupLayer::Action action)
{
    switch (action) {
        case MailDetailPopupLayer::Action::kBlockSender:
            return "block_contact";
        case MailDetailPopupLayer::Action::kClaim:
            return "claim";
        case MailDetailPopupLayer::Action::kJoinAlliance:
            return "application";
        case MailDetailPopupLayer::Action::kNone:
            break;
    }
    return nullptr;
}

}  // namespace

MailDetailPopupLayer::MailDetailPopupLayer()
{
    setTag(kTag);
    addImageResource("text_captured.png", false);
}

MailDetailPopupLayer::~MailDetailPopupLayer() = default;

// The mail and box have to be set before show runs, since it reads the mail while laying out. The
// popup is returned autoreleased, so something must retain it before the pool is drained.
MailDetailPopupLayer* MailDetailPopupLayer::create(Mail* mail, int box)
{
    auto* popup = new MailDetailPopupLayer();
    popup->m_mail = mail;
    popup->m_box = box;
    popup->autorelease();
    return popup;
}

// Types 1 and 45 come first because only they may be cast to MailReward. A claimed reward mail
// gets no action even when it has a sender, and an invitation (type 5) offers joining rather than
// blocking.
MailDetailPopupLayer::Action MailDetailPopupLayer::actionOf(Mail* mail)
{
    const int32_t type = mail->getMailType();
    // A reward mail is made a MailReward (Mail::createByType).
    if (type == 1 || type == 45)
        return static_cast<MailReward*>(mail)->isClaimed() ? Action::kNone : Action::kClaim;
    if (type == 5) return Action::kJoinAlliance;
    return mail->getSender() != nullptr ? Action::kBlockSender : Action::kNone;
}

// Reads the number at the start of the title: "42" and "42 abc" both give 42, while an empty title
// or one that starts with a letter gives -1.
int64_t MailDetailPopupLayer::invitingAlliance(Mail* mail)
{
    long long id = -1;
    if (std::sscanf(mail->getTitleString().c_str(), "%lld", &id) != 1) return -1;
    return id;
}

bool MailDetailPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float p = 0.8f * getAspectScale();
    // The fields span 0.81 of the panel's width. At an aspect scale of 1, p is 0.8, inner is 0.648
    // and left is 0.176.
    const float inner = 0.9f * 0.9f * p;
    const float left = 0.5f - inner / 2;
    SocialLook::addPanel(this, p, "mail_detail");
    addCloseButton(p, 0.9f);
    SocialLook::addInnerPanel(this, p);
    const float l = SocialLook::fieldLabelWidth(this);

    const Action action = actionOf(m_mail);
    float senderField = inner - l;
    if (const char* key = actionKey(action)) {
        const float b = imageWidthRatio("bg_button_7.png", 0.08694f, this);
        // Gives up room for the button and a gap of a twentieth of the row, so the sender's name
        // does not run under the button. Without an action the field keeps all the width its label
        // leaves.
        senderField -= b + 0.05f * inner;
        m_actionButton =
            SocialLook::button(key, CCRect(left + inner - b / 2, 0.7484f, b, 0.08694f), getTouchPriority(),
                               this, this, menu_selector(MailDetailPopupLayer::onActionClicked));
        m_actionButton->setTextColor(SocialLook::kGold);
    }
    const CCRect sender = SocialLook::addFieldRow(this, "addresser", left, l, 0.7484f, senderField);
    SocialLook::fieldText(textOf(m_mail->getSenderName()), sender, this);
    const CCRect subject = SocialLook::addFieldRow(this, "subject", left, l, 0.6683f, inner - l);
    SocialLook::fieldText(textOf(m_mail->getTitleText()), subject, this);

    MIScale9Sprite::create("bg_text_4.png", CCRect(0.5f, 0.42053f, inner, 0.39744f), CCRect(6, 5, 17, 15),
                           this, 1);
    // Shares the frame's centre and takes 0.9 of its width and height (0.9 * 0.39744 = 0.357696),
    // which keeps the scrolled body off the border.
    MailContent::addMailContentView(m_mail, CCRect(0.5f, 0.42053f, 0.9f * inner, 0.357696f),
                                    SocialLook::kRowFont, getTouchPriority(), this);

    SocialLook::addButtonRow({{"reply", menu_selector(MailDetailPopupLayer::onReplyClicked)},
                              {"forward", menu_selector(MailDetailPopupLayer::onForwardClicked)},
                              {"remove", menu_selector(MailDetailPopupLayer::onRemoveClicked)},
                              {"saved", menu_selector(MailDetailPopupLayer::onSaveClicked)}},
                             0.1355f, 0.09f, 0.03f * p, getTouchPriority(), this, this);
    return true;
}

void MailDetailPopupLayer::onActionClicked(CCObject*)
{
    switch (actionOf(m_mail)) {
        case Action::kBlockSender:
            ScreenActions::send(new ProtocolAddContact(m_mail->getSender(), kBlocked));
            break;
        case Action::kClaim:
            if (static_cast<MailReward*>(m_mail.get())->isClaimed()) {
                ScreenActions::toast("already_claim");
            } else {
                ScreenActions::send(new ProtocolClaimMailReward(m_mail));
            }
            break;
        case Action::kJoinAlliance:
            ScreenActions::send(new ProtocolAllianceJoin(invitingAlliance(m_mail)));
            break;
        case Action::kNone:
            break;
    }
}

void MailDetailPopupLayer::onReplyClicked(CCObject*)
{
    // With no sender there is nobody to address, so the tap is ignored.
    if (m_mail->getSender() == nullptr) return;
    showChildPopup(MailWritePopupLayer::create(MailWritePopupLayer::kNew, m_mail->getSender(), nullptr, -1),
                   2);
}

void MailDetailPopupLayer::onForwardClicked(CCObject*)
{
    // Unlike a reply, a forward hands over the mail and its box and leaves the recipient null.
    showChildPopup(MailWritePopupLayer::create(MailWritePopupLayer::kForward, nullptr, m_mail, m_box), 2);
}

void MailDetailPopupLayer::onRemoveClicked(CCObject*)
{
    ScreenActions::send(new ProtocolRemoveMail(m_mail, m_box));
}

void MailDetailPopupLayer::onSaveClicked(CCObject*)
{
    // A mail opened from the saved tab is already saved, so no request is sent.
    if (m_box == kSavedBox) return;
    ScreenActions::send(new ProtocolSaveMail(m_mail, m_box));
}

bool MailDetailPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool succeeded = protocol->getResult() == 0;
    const int32_t error = protocol->getErrorCode();
    // Left to the list and the contacts behind, which drop the mail or the row.
    if (replyOf<ProtocolAddContact>(protocol) != nullptr ||
        replyOf<ProtocolRemoveMail>(protocol) != nullptr) {
        // Closes on success only, so after a failure the mail is still open for another try.
        if (succeeded) onCloseButtonClicked();
        return false;
    }
    if (replyOf<ProtocolSaveMail>(protocol) != nullptr) {
        if (succeeded) {
            ScreenActions::toast("save_success");
        } else if (error == ErrorCode::kLimitReached) {
            ToastSprite::showToast(
                safeFormat(getString("too_much_saved_mails"), GameData::sharedGameData()->getMailSavedMax())
                    .c_str());
        }
        // Consumed whatever the result, including errors that have no message here.
        return true;
    }
    if (replyOf<ProtocolClaimMailReward>(protocol) != nullptr) {
        if (succeeded) {
            // Only this popup claims, and only for its reward mail.
            ScreenSeams::showRewardPopup(static_cast<MailReward*>(m_mail.get())->getRewards(), "get_reward",
                                         ScreenSeams::kNoResultTag, this);
        } else if (error == ErrorCode::kAlreadyDone) {
            ScreenActions::toast("already_claim");
        }
        return true;
    }
    if (auto* join = replyOf<ProtocolAllianceJoin>(protocol)) {
        // Success has two forms: with an alliance in the reply the player has joined and its popup
        // opens; without one the application still waits to be accepted.
        if (succeeded && join->getAlliance() != nullptr) {
            ScreenActions::toast("join_success");
            ScreenSeams::showPopup(ScreenNames::kAlliancePopupLayer, 0, join->getAlliance(), this);
            ScreenActions::refreshAll();
        } else if (succeeded) {
            ScreenActions::toast("wait_for_accept");
        } else if (error == ErrorCode::kAlreadyDone) {
            ScreenActions::toast("already_join_alliance");
        } else if (error == ErrorCode::kNotEnough) {
            ScreenActions::toast("alliance_not_meet_requirement");
        } else if (error == ErrorCode::kMismatch) {
            ScreenActions::toast("alliance_is_full");
        }
        return true;
    }
    return false;
}
