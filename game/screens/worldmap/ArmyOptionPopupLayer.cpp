/*
 * Offers the actions for one army and follows up their replies. Requests leave through m_gate, and
 * a reply is acted on only after the gate has settled it; otherwise it is passed on. Withdrawal
 * and lair fight replies go on to the army list in any case, while settled detail and map replies
 * end here. The texts, and the choice between the speed-up and challenge buttons, are read afresh
 * from the army each second.
 */
#include "screens/worldmap/ArmyOptionPopupLayer.h"

#include "core/CCString.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MISprite.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "model/army/TroopArmy.h"
#include "model/map/WorldMap.h"
#include "protocol/army/ProtocolArmyQueryDetail.h"
#include "protocol/army/ProtocolArmyReturn.h"
#include "protocol/map/ProtocolMapAttackLairLevel.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/ScreenSeams.h"
#include "screens/worldmap/ArmyDetailPopupLayer.h"
#include "model/map/WorldMapCoord.h"
#include "screens/worldmap/ArmyListPopupLayer.h"
#include "screens/worldmap/MarchScreenParts.h"
#include "screens/worldmap/WorldMapMainLayer.h"

namespace {

constexpr int kOkButton = 1001;
constexpr int32_t kLairMarch = 1;
constexpr float kFont = 0.045f;

}  // namespace

ArmyOptionPopupLayer::ArmyOptionPopupLayer(TroopArmy* army, int32_t cityFlag) : m_army(army), m_cityFlag(cityFlag)
{
    setAnimationStyle(kScalePop);
}

ArmyOptionPopupLayer::~ArmyOptionPopupLayer() = default;

ArmyOptionPopupLayer* ArmyOptionPopupLayer::create(TroopArmy* army, int32_t cityFlag)
{
    auto* popup = new ArmyOptionPopupLayer(army, cityFlag);
    popup->autorelease();
    return popup;
}

// True for a march of kind 1 in phase 2 or 3. Phase 1 of the same march, another kind, or no march
// at all gives false, and the popup then offers "accelerate".
bool ArmyOptionPopupLayer::staysAtLair(TroopArmy* army)
{
    PendingOrderTroopMarch* march = army->getMarch();
    if (march == nullptr || march->getMarchKind() != kLairMarch) return false;
    const int32_t phase = march->getPhase();
    return phase == 2 || phase == 3;
}

bool ArmyOptionPopupLayer::show(int argument)
{
    if (!BrennmarPopupLayer::show(argument)) return false;
    using namespace MarchScreen;
    const float w = 0.6f * getAspectScale();
    addPanel(this, "bg_popup_2.png", w, 0.6f);
    addCloseButton(w, 0.6f);
    const char* icon = m_army->getStatusImageName();
    const float iconWidth = imageWidthRatio("frame_quality_0.png", 0.18f, this);
    // Content starts a tenth of the panel's width inside its edge: with an aspect scale of 1, w is
    // 0.6, the edge lies at 0.2 and left is 0.26.
    const float left = 0.5f - 0.4f * w;
    // Without an icon its place stays empty; the texts keep their position because they are set
    // from iconWidth.
    if (icon != nullptr) MISprite::create(icon, CCRect(left + iconWidth / 2, 0.614f, iconWidth, 0.18f), this, 1);
    // The rect is given by its middle, so half the label's width of 0.8 w is added to put its left
    // end 0.02 beyond the icon.
    const float textX = left + iconWidth + 0.02f + 0.4f * w;
    m_locationLabel = addLabel("", kFont, CCRect(textX, 0.659f, 0.8f * w, 0.08f), this, 0, kWhite);
    m_amountLabel = addLabel("", kFont, CCRect(textX, 0.569f, 0.8f * w, 0.08f), this, 0, kWhite);
    const float bh = 0.096f;
    const float bw = imageWidthRatio("bg_button_3.png", bh, this);
    // Half a button plus 0.04 w on either side of the middle leaves 0.08 w between the two
    // columns, or 0.048 when w is 0.6.
    const float offset = 0.04f * w + bw / 2;
    const auto button = [&](const char* key, float x, float y, SEL_MenuHandler action) {
        return addButton("bg_button_3.png", key, CCRect(x, y, bw, bh), getTouchPriority(), this, this, action);
    };
    m_accelerate = button("accelerate", 0.5f - offset, 0.458f, menu_selector(ArmyOptionPopupLayer::onAccelerateClicked));
    // Shares its place with "accelerate"; refresh() shows exactly one of the two.
    m_challenge = button("challenge", 0.5f - offset, 0.458f, menu_selector(ArmyOptionPopupLayer::onChallengeClicked));
    button("withdraw", 0.5f + offset, 0.458f, menu_selector(ArmyOptionPopupLayer::onWithdrawClicked));
    button("go_to", 0.5f - offset, 0.344f, menu_selector(ArmyOptionPopupLayer::onGoToClicked));
    button("detail", 0.5f + offset, 0.344f, menu_selector(ArmyOptionPopupLayer::onDetailClicked));
    // Must come after the labels and both buttons are made: it fills the empty texts and hides one
    // of the overlapping buttons.
    refresh();
    return true;
}

// The army is the same object the list holds, so changes the list writes into its march show up
// here without a message between the popups.
void ArmyOptionPopupLayer::refresh()
{
    const bool lair = staysAtLair(m_army);
    m_challenge->setVisible(lair);
    m_accelerate->setVisible(!lair);
    MarchScreen::setText(m_locationLabel, textOf(m_army->getLocationText()));
    MarchScreen::setText(m_amountLabel, textOf(m_army->getAmountText()));
}

void ArmyOptionPopupLayer::updateBySecond()
{
    BrennmarPopupLayer::updateBySecond();
    refresh();
}

void ArmyOptionPopupLayer::onAccelerateClicked(CCObject*)
{
    // An army that is not on the move has nothing to speed up; the player is told and the popup
    // stays open.
    if (!m_army->isMarching()) {
        ScreenActions::toast("cannot_speed_up_for_this_status");
        return;
    }
    // Closes only if the speed-up popup really opened, so a failure does not leave the player
    // without either.
    if (ScreenSeams::showPopup(ScreenNames::kSpeedUpPopupLayer, -1, m_army->getMarch())) onCloseButtonClicked();
}

void ArmyOptionPopupLayer::onChallengeClicked(CCObject*)
{
    // The army list handles the reply.
    WorldMapCoord* centre = ArmyListPopupLayer::mapCentre();
    m_gate.send(new ProtocolMapAttackLairLevel(centre, m_army));
    if (centre != nullptr) centre->release();
}

// The popup stays open until the reply: success closes it, a failure leaves it for another try.
void ArmyOptionPopupLayer::onWithdrawClicked(CCObject*)
{
    m_gate.send(new ProtocolArmyReturn(m_army));
}

void ArmyOptionPopupLayer::onGoToClicked(CCObject*)
{
    const CCPoint at = m_army->getPosition();
    // y is the row and x the column: an army at x 12, y 30 stands in row 30, column 12.
    const auto row = static_cast<int32_t>(at.y);
    const auto column = static_cast<int32_t>(at.x);
    // Opened from the map, the map is already there: it is moved to the army, the list is closed
    // through the screen's message result, and this popup closes last.
    if (m_cityFlag == 0) {
        ArmyListPopupLayer::showOnMap(m_army);
        MIMainLayer::getCurrentMainLayer()->handleMessageResult(kOkButton, ArmyListPopupLayer::kCloseTag, nullptr);
        onCloseButtonClicked();
        return;
    }
    // Opened from the city, there is no map to move. The part of the world around the army is
    // asked for first, and the reply brings up the map screen.
    WorldMap* window = WorldMap::createAround(row, column);
    m_gate.send(new ProtocolMapQuery(window, row, column));
    // The message keeps the window.
    window->release();
}

void ArmyOptionPopupLayer::onDetailClicked(CCObject*)
{
    m_gate.send(new ProtocolArmyQueryDetail(m_army));
}

bool ArmyOptionPopupLayer::handleNetworkResult(MIProtocol* protocol)
{
    if (BrennmarPopupLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    if (replyOf<ProtocolArmyReturn>(protocol) != nullptr) {
        // A reply the gate does not settle is left for the others, with no change here.
        if (!m_gate.settle(protocol)) return false;
        if (success) {
            onCloseButtonClicked();
            ScreenActions::refreshAll();
        } else if (protocol->getErrorCode() == ErrorCode::kMissing) {
            ScreenActions::toast("troop_not_exist");
        }
        // The army list follows the withdrawal too.
        return false;
    }
    if (auto* detail = replyOf<ProtocolArmyQueryDetail>(protocol)) {
        if (!m_gate.settle(protocol)) return false;
        if (success) {
            showChildPopup(ArmyDetailPopupLayer::create(detail->getOwnTroops(), detail->getReinforcements()), 1);
        } else if (protocol->getErrorCode() == ErrorCode::kMissing) {
            ScreenActions::toast("troop_not_exist");
        }
        return true;
    }
    if (auto* query = replyOf<ProtocolMapQuery>(protocol)) {
        if (!m_gate.settle(protocol)) return false;
        // The new map screen is built from the world map in the reply. A failed query changes
        // nothing, but the reply still ends here.
        if (success) MI::sharedMI()->replaceMainLayer(WorldMapMainLayer::create(query->getWorldMap()), nullptr);
        return true;
    }
    // A lair fight's reply is the army list's.
    if (replyOf<ProtocolMapAttackLairLevel>(protocol) != nullptr) m_gate.settle(protocol);
    return false;
}
