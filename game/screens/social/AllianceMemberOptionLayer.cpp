/*
 * Offers six actions on one alliance member and deals with what comes back from them. Some buttons
 * send a protocol at once, others open a further popup, and expelling first asks for confirmation,
 * whose answer arrives in handleMessageResult. handleNetworkResult takes the replies: a contact
 * change or an expulsion that succeeds closes the popup, while a reinforcement query that succeeds
 * opens a child popup over it.
 */
#include "screens/social/AllianceMemberOptionLayer.h"

#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MIMessageLayer.h"
#include "framework/ui/MIScale9Sprite.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "protocol/alliance/ProtocolAllianceExpel.h"
#include "protocol/alliance/ProtocolReinforcementQueryAlliance.h"
#include "protocol/mail/ProtocolAddContact.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenTags.h"
#include "screens/main/ScreenSeams.h"
#include "screens/social/AllianceReinforcementPopupLayer.h"
#include "screens/social/AllianceScreenParts.h"
#include "screens/social/PlayerSprite.h"
#include "screens/social/SetAllianceTitlePopupLayer.h"

using namespace AllianceScreenParts;

AllianceMemberOptionLayer::AllianceMemberOptionLayer(Alliance* alliance, Player* member)
    : m_alliance(alliance), m_member(member)
{
    setAnimationStyle(kScalePop);
}

AllianceMemberOptionLayer::~AllianceMemberOptionLayer() = default;

AllianceMemberOptionLayer* AllianceMemberOptionLayer::create(Alliance* alliance, Player* member)
{
    // The popup is autoreleased, so a caller that wants to keep it must show or retain it before
    // the pool is drained.
    auto* popup = new AllianceMemberOptionLayer(alliance, member);
    popup->autorelease();
    return popup;
}

bool AllianceMemberOptionLayer::show(int argument)
{
    // The contents are built only once the base has agreed to show the popup; if it declines,
    // nothing is added.
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.6f * getAspectScale();
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, w, 0.6f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(w, 0.6f);
    PlayerSprite::create(m_member, CCRect(0.5f, 0.671f, 0.8f * w, 0.18f), getTouchPriority(), this);
    const float b = imageWidthRatio("bg_button_3.png", 0.096f, this);
    // The columns stand 0.04 * w to either side of the middle: w = 0.5 and b = 0.2 put their
    // centres at 0.38 and 0.62, with 0.04 between the buttons.
    const float leftX = 0.5f - 0.04f * w - b / 2;
    const float rightX = 0.5f + 0.04f * w + b / 2;
    struct Option
    {
        const char* key;
        float x;
        float y;
        SEL_MenuHandler handler;
    };
    // Rows are 0.114 apart and the buttons 0.096 high, which leaves 0.018 between them. A fourth
    // row at that spacing would be centred at 0.173, below the panel's lower edge at 0.2.
    const Option options[] = {
        {"reinforce", leftX, 0.515f, menu_selector(AllianceMemberOptionLayer::onReinforce)},
        {"send_mail", rightX, 0.515f, menu_selector(AllianceMemberOptionLayer::onSendMail)},
        {"add_contact", leftX, 0.401f, menu_selector(AllianceMemberOptionLayer::onAddContact)},
        {"set_title", rightX, 0.401f, menu_selector(AllianceMemberOptionLayer::onSetTitle)},
        {"expel", leftX, 0.287f, menu_selector(AllianceMemberOptionLayer::onExpel)},
        {"block_contact", rightX, 0.287f, menu_selector(AllianceMemberOptionLayer::onBlockContact)},
    };
    for (const Option& option : options)
        button("bg_button_3.png", option.key, CCRect(option.x, option.y, b, 0.096f), getTouchPriority(), this, this,
               option.handler, kWhite);
    return true;
}

void AllianceMemberOptionLayer::onReinforce(CCObject*)
{
    ScreenActions::send(new ProtocolReinforcementQueryAlliance(m_member));
}

void AllianceMemberOptionLayer::onSendMail(CCObject*)
{
    ScreenSeams::showPopup(ScreenNames::kMailWritePopupLayer, 0, m_member, this);
}

void AllianceMemberOptionLayer::onAddContact(CCObject*)
{
    ScreenActions::send(new ProtocolAddContact(m_member, 1));
}

void AllianceMemberOptionLayer::onBlockContact(CCObject*)
{
    // The same protocol as for adding a contact; the second argument tells them apart, 1 to add
    // and 0 to block.
    ScreenActions::send(new ProtocolAddContact(m_member, 0));
}

void AllianceMemberOptionLayer::onSetTitle(CCObject*)
{
    Player* leader = m_alliance->getLeader();
    // Only the leader gets to the title popup; anyone else is told so before it is created.
    if (!isCurrentPlayer(leader)) {
        ScreenActions::toast("you_have_no_right");
        return;
    }
    showChildPopup(SetAllianceTitlePopupLayer::create(m_alliance, m_member), 1);
}

void AllianceMemberOptionLayer::onExpel(CCObject*)
{
    // Asks for an officer, where setting a title asks for the leader. The server can still refuse
    // the request later, which is the kRefused case of the reply.
    if (!m_alliance->isCurrentPlayerOfficer()) {
        ScreenActions::toast("you_have_no_right");
        return;
    }
    ScreenActions::confirm("expel_alliance_member_prompt", ScreenTag::kAllianceExpelPrompt);
}

bool AllianceMemberOptionLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != ScreenTag::kAllianceExpelPrompt) return false;
    // Any other button drops the request. The message is this popup's own either way, so it is
    // reported as handled.
    if (buttonTag == MIMessageLayer::kOkTag) ScreenActions::send(new ProtocolAllianceExpel(m_member));
    return true;
}

bool AllianceMemberOptionLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    // replyOf serves as a type test here, giving null for a protocol of another kind. A failed
    // contact change leaves the popup open and shows nothing.
    if (replyOf<ProtocolAddContact>(protocol) != nullptr) {
        if (protocol->getResult() == 0) {
            onCloseButton();
            ScreenActions::toast("add_success");
        }
        return true;
    }
    if (replyOf<ProtocolAllianceExpel>(protocol) != nullptr) {
        if (protocol->getResult() == 0) {
            // Kept past the close, which lets go of this popup's hold.
            Retained<Player> member(m_member.get());
            onCloseButton();
            ScreenActions::toast("expel_success");
            // Announces the expulsion through the main layer, as if a prompt had been confirmed,
            // with the member as user data so that a handler can tell who has gone.
            MIMainLayer::getCurrentMainLayer()->handleMessageResult(
                MIMessageLayer::kOkTag, ScreenTag::kAllianceMemberExpelled, member);
        } else if (protocol->getErrorCode() == ErrorCode::kMissing) {
            ScreenActions::toast("no_longer_in_alliance");
        } else if (protocol->getErrorCode() == ErrorCode::kRefused) {
            ScreenActions::toast("you_have_no_right");
        }
        return true;
    }
    auto* reinforcement = replyOf<ProtocolReinforcementQueryAlliance>(protocol);
    if (reinforcement == nullptr) return false;
    // The error codes read differently here than for an expulsion: kRefused now means the member
    // has left the alliance, which kMissing means above, and kMissing means the player is not an
    // ally.
    if (reinforcement->getResult() == 0) {
        showChildPopup(AllianceReinforcementPopupLayer::create(reinforcement->getGarrisonAmount(),
                                                               reinforcement->getGarrisonCapacity(), m_member),
                       1);
    } else if (reinforcement->getErrorCode() == ErrorCode::kRefused) {
        ScreenActions::toast("no_longer_in_alliance");
    } else if (reinforcement->getErrorCode() == ErrorCode::kMissing) {
        ScreenActions::toast("player_is_not_your_ally_title");
    }
    return true;
}
