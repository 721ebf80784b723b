/*
 * Lets the user pick one of three titles for a member and sends the choice to the server.
 * Chancellor and member are sent at once; leader first goes through a confirmation whose answer
 * returns in handleMessageResult(). All three end in sendTitle(), and the reply arrives in
 * handleNetworkResult(), which closes the popup on success and otherwise leaves it open with a
 * toast for the errors it knows.
 */
#include "screens/social/SetAllianceTitlePopupLayer.h"

#include "data/GameData.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MIMessageLayer.h"
#include "framework/ui/MIScale9Sprite.h"
#include "model/Player.h"
#include "model/alliance/Alliance.h"
#include "protocol/alliance/ProtocolAllianceChangeTitle.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenTags.h"
#include "screens/social/AllianceScreenParts.h"

using namespace AllianceScreenParts;

SetAllianceTitlePopupLayer::SetAllianceTitlePopupLayer(Alliance* alliance, Player* member)
    : m_alliance(alliance), m_member(member)
{
    setAnimationStyle(kScalePop);
}

SetAllianceTitlePopupLayer::~SetAllianceTitlePopupLayer() = default;

SetAllianceTitlePopupLayer* SetAllianceTitlePopupLayer::create(Alliance* alliance, Player* member)
{
    auto* popup = new SetAllianceTitlePopupLayer(alliance, member);
    popup->autorelease();
    return popup;
}

bool SetAllianceTitlePopupLayer::show(int argument)
{
    // The base goes first, and nothing is built if it declines to show.
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float w = 0.4f * getAspectScale();
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, w, 0.5f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(w, 0.5f);
    const float b = imageWidthRatio("bg_button_3.png", 0.095f, this);
    // The three buttons are 0.12 apart and 0.095 high, which leaves 0.025 between them, with the
    // middle one at the popup's centre.
    button("bg_button_3.png", "leader", CCRect(0.5f, 0.62f, b, 0.095f), getTouchPriority(), this, this,
           menu_selector(SetAllianceTitlePopupLayer::onLeader), kWhite);
    button("bg_button_3.png", "chancellor", CCRect(0.5f, 0.5f, b, 0.095f), getTouchPriority(), this, this,
           menu_selector(SetAllianceTitlePopupLayer::onChancellor), kWhite);
    button("bg_button_3.png", "member", CCRect(0.5f, 0.38f, b, 0.095f), getTouchPriority(), this, this,
           menu_selector(SetAllianceTitlePopupLayer::onMember), kWhite);
    return true;
}

void SetAllianceTitlePopupLayer::sendTitle(int32_t title)
{
    ScreenActions::send(new ProtocolAllianceChangeTitle(m_alliance, m_member, title));
}

void SetAllianceTitlePopupLayer::onLeader(CCObject*)
{
    // Checked here so that only the current leader gets the prompt. The other two titles have no
    // such test and rely on the server's kRefused answer.
    if (!isCurrentPlayer(m_alliance->getLeader())) {
        ScreenActions::toast("you_have_no_right");
        return;
    }
    // Nothing is sent yet: the prompt's tag leads its answer back to handleMessageResult().
    ScreenActions::confirm("set_alliance_leader_prompt", ScreenTag::kAllianceLeaderPrompt);
}

void SetAllianceTitlePopupLayer::onChancellor(CCObject*)
{
    sendTitle(ProtocolAllianceChangeTitle::kChancellor);
}

void SetAllianceTitlePopupLayer::onMember(CCObject*)
{
    sendTitle(ProtocolAllianceChangeTitle::kMember);
}

bool SetAllianceTitlePopupLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    // The base sees each message first, and what it has handled goes no further.
    if (BrennmarPopupLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    if (messageTag != ScreenTag::kAllianceLeaderPrompt) return false;
    // Any other button sends nothing, but the message still counts as handled, since the prompt
    // belongs to this popup.
    if (buttonTag == MIMessageLayer::kOkTag) sendTitle(ProtocolAllianceChangeTitle::kLeader);
    return true;
}

bool SetAllianceTitlePopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    // Replies to other protocols are reported as not handled.
    if (replyOf<ProtocolAllianceChangeTitle>(protocol) == nullptr) return false;
    if (protocol->getResult() == 0) {
        // From here on the success path uses no member of the popup, which has just been told to
        // close.
        onCloseButton();
        ScreenActions::toast("appoint_success");
        // A reply comes through a main layer's pump, which runs only while a main layer is current.
        MIMainLayer::getCurrentMainLayer()->handleMessageResult(MIMessageLayer::kOkTag,
                                                               ScreenTag::kAllianceTitlesChanged, nullptr);
        return true;
    }
    // The popup stays open on an error, so another title can be chosen.
    switch (protocol->getErrorCode()) {
    case ErrorCode::kMissing:
        ScreenActions::toast("no_longer_in_alliance");
        break;
    case ErrorCode::kRefused:
        ScreenActions::toast("you_have_no_right");
        break;
    case ErrorCode::kLimitReached: {
        // The text gets one less than the configured maximum: a maximum of 4 is shown as 3.
        toastText(safeFormat(getString("too_much_alliance_chancellor"),
                             GameData::sharedGameData()->getAllianceChancellorMax() - 1));
        break;
    }
    default:
        // Other codes give no toast here, yet the reply is still reported as handled.
        break;
    }
    return true;
}
