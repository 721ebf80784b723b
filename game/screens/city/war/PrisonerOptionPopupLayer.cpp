/*
 * Offers the actions on one held player and deals with the answers. The click handlers just send a
 * request or open another popup; the outcome of a release or an execution arrives later in
 * handleNetworkResult. When the prisoner is gone, the main layer is told first, and then this
 * popup gives way to the rewards or closes. The prisoner is retained for as long as the popup
 * lives, since the requests and the report need it.
 */
#include "screens/city/war/PrisonerOptionPopupLayer.h"

#include "core/CCArray.h"
#include "data/GameData.h"
#include "data/RandomNameCache.h"
#include "data/StringResCache.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/ChangeContentPopupLayer.h"
#include "framework/ui/MIScale9Sprite.h"
#include "model/Player.h"
#include "protocol/city/ProtocolPrisonerExecute.h"
#include "protocol/city/ProtocolPrisonerRelease.h"
#include "screens/city/CityScreenHelpers.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/MapLocate.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenText.h"
#include "screens/main/BrennmarMainLayer.h"
#include "screens/main/ScreenSeams.h"

PrisonerOptionPopupLayer::~PrisonerOptionPopupLayer() = default;

PrisonerOptionPopupLayer* PrisonerOptionPopupLayer::create(Player* prisoner)
{
    auto* popup = new PrisonerOptionPopupLayer();
    popup->m_prisoner = prisoner;
    popup->setTag(kTag);
    popup->setAnimationStyle(kScalePop);
    popup->autorelease();
    return popup;
}

bool PrisonerOptionPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    const float b = 0.6f * getAspectScale();
    const float c = imageWidthRatio("bg_button_3.png", 0.096f, this);
    // The two columns lie evenly about the middle with a gap of 0.08 * b. With b = 0.6 and c =
    // 0.2, leftX is 0.5 - 0.024 - 0.1 = 0.376 and rightX is 0.376 + 0.048 + 0.2 = 0.624.
    const float leftX = 0.5f - 0.04f * b - c / 2;
    const float rightX = leftX + 0.08f * b + c;
    MIScale9Sprite::create("bg_popup_2.png", CCRect(0.5f, 0.5f, b, 0.6f), CCRect(6, 6, 16, 19), this, 1);
    addCloseButton(b, 0.6f);
    m_card = ScreenSeams::createPiece(ScreenNames::kPlayerSprite,
                                      {CCRect(0.5f, 0.614f, 0.8f * b, 0.18f), this, getTouchPriority()}, 0,
                                      m_prisoner);
    // One entry per button: text key, centre and handler. The loop below gives them all the same
    // size and picture.
    const struct
    {
        const char* key;
        float x;
        float y;
        SEL_MenuHandler action;
    } buttons[] = {
        {"locate", leftX, 0.458f, menu_selector(PrisonerOptionPopupLayer::onLocateClicked)},
        {"release", rightX, 0.458f, menu_selector(PrisonerOptionPopupLayer::onReleaseClicked)},
        {"rename", leftX, 0.344f, menu_selector(PrisonerOptionPopupLayer::onRenameClicked)},
        {"execute", rightX, 0.344f, menu_selector(PrisonerOptionPopupLayer::onExecuteClicked)},
    };
    for (const auto& entry : buttons) {
        ButtonLabelTTF* button = ButtonLabelTTF::create("bg_button_3.png", "bg_button_3.png", getString(entry.key),
                                                        CCRect(entry.x, entry.y, c, 0.096f), getTouchPriority(), this,
                                                        this, entry.action);
        button->setTextColor(CityScreen::kWhite);
    }
    return true;
}

void PrisonerOptionPopupLayer::onLocateClicked(CCObject*)
{
    // The y coordinate goes first in this call.
    MapLocate::send(m_prisoner->getCityY(), m_prisoner->getCityX());
}

void PrisonerOptionPopupLayer::onReleaseClicked(CCObject*)
{
    CityScreen::send(new ProtocolPrisonerRelease(m_prisoner));
}

void PrisonerOptionPopupLayer::onExecuteClicked(CCObject*)
{
    // The server refuses while the countdown runs.
    CityScreen::send(new ProtocolPrisonerExecute(m_prisoner));
}

void PrisonerOptionPopupLayer::onRenameClicked(CCObject*)
{
    GameData* data = GameData::sharedGameData();
    // Nothing is sent from here. The new popup receives the price, a random nickname, the length
    // limit and the prisoner, and handleNetworkResult below has no branch for renaming.
    MIMainLayer::getCurrentMainLayer()->showPopup(ChangeContentPopupLayer::create(
        ScreenText::kGoldProperty, data->getNicknameChangeCost(), getString("rename"),
        RandomNameCache::sharedRandomNameCache()->getRandomNickname(), data->getNicknameLengthMax(), false,
        ChangeContentPopupLayer::kNicknameFromProfile, m_prisoner, 0));
}

// Takes the route of a message box answer: the main layer gets an OK under the tag kPrisonerLeft,
// with the prisoner as the object it concerns.
void PrisonerOptionPopupLayer::reportLeft()
{
    MIMainLayer::getCurrentMainLayer()->handleMessageResult(BrennmarMainLayer::kOkButton, ScreenTag::kPrisonerLeft,
                                                            m_prisoner);
}

// The base class and the locate request get the reply first. True means that the reply is dealt
// with, false leaves it to others.
bool PrisonerOptionPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    if (MapLocate::answer(protocol)) return true;
    // The cast gives access to the rewards; the code check then narrows the reply to a release or
    // an execution.
    auto* request = replyOf<PrisonerRewardRequest>(protocol);
    if (request == nullptr || (protocol->getCode() != ProtocolPrisonerRelease::kCode &&
                               protocol->getCode() != ProtocolPrisonerExecute::kCode))
        return false;
    // Zero is success. The report reads m_prisoner, so it comes before the call that replaces this
    // popup.
    if (protocol->getResult() == 0) {
        reportLeft();
        // The rewards take this popup's place.
        ScreenSeams::showPopup(ScreenNames::kRewardPopupLayer, ScreenSeams::kNoResultTag, request->getRewards(), this);
    } else if (protocol->getErrorCode() == ErrorCode::kAlreadyDone) {
        // The captivity had already ended, so there are no rewards to show, but the prisoner still
        // has to leave the list.
        CityScreen::toast("prisoner_not_exist");
        reportLeft();
        onCloseButton();
    } else if (protocol->getErrorCode() == ErrorCode::kNotEnough &&
               protocol->getCode() == ProtocolPrisonerExecute::kCode) {
        // The countdown is still running. The popup stays open and the prisoner stays listed.
        CityScreen::toast("prisoner_execute_time_not_reach");
    }
    // Also reached by errors without a branch above: the reply was this popup's own, so it counts
    // as handled.
    return true;
}
