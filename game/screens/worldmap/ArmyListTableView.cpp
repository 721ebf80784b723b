/*
 * Draws a row for each army and passes clicks on to the popup. createCellItems() lays out a cell's
 * frame, texts and buttons; fillCell() then puts one army's content into them and must set each
 * part, since a cell can be filled again for another army. The row buttons hand their army to the
 * popup, which sends the request, while a touch on the row opens the option popup.
 */
#include "screens/worldmap/ArmyListTableView.h"

#include <algorithm>

#include "core/CCString.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "model/army/TroopArmy.h"
#include "model/orders/PendingOrderTroopMarch.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/TextOf.h"
#include "screens/worldmap/ArmyListPopupLayer.h"
#include "screens/worldmap/ArmyOptionPopupLayer.h"
#include "screens/worldmap/MarchScreenParts.h"

namespace {

constexpr int32_t kLairMarch = 1;
// The server's stage of a lair march once it may fight the lair's next level.
constexpr int32_t kLairFightReady = 2;

}  // namespace

ArmyListTableView* ArmyListTableView::create(bool cityFlag, const CCRect& relativeRect, float visibleRows,
                                             int touchPriority, ArmyListPopupLayer* popup)
{
    return place(new ArmyListTableView(cityFlag, popup), relativeRect, visibleRows, touchPriority, popup);
}

// Needs a march of kind 1 at stage 2; an army without a march, or at another stage, gets neither
// button.
bool ArmyListTableView::mayFightLair(TroopArmy* army)
{
    PendingOrderTroopMarch* march = army->getMarch();
    return march != nullptr && march->getMarchKind() == kLairMarch && march->getStage() == kLairFightReady;
}

void ArmyListTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    // Kept for fillCell(), which puts a new icon in this place on each fill.
    m_iconRect = MarchScreen::addRowFrame(cell, kLocationTag, kAmountTag, 0.16f, "bg_troop_0.png", 0.76f);
    // Below the location strip, side by side at the right.
    const float b = std::max(0.22f, imageWidthRatio("bg_button_7.png", 0.4f, cell));
    MarchScreen::addRowButton(this, cell, "challenge", CCRect(0.975f - b / 2, 0.28f, b, 0.4f), kChallengeTag,
                              menu_selector(ArmyListTableView::onChallengeClicked));
    MarchScreen::addRowButton(this, cell, "auto_run", CCRect(0.965f - 1.5f * b, 0.28f, b, 0.4f), kAutoRunTag,
                              menu_selector(ArmyListTableView::onAutoRunClicked));
}

void ArmyListTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* army = static_cast<TroopArmy*>(item);
    MarchScreen::replaceIcon(cell, army->getStatusImageName(), m_iconRect, kIconTag);
    MarchScreen::setCellText(cell, kLocationTag, textOf(army->getLocationText()));
    MarchScreen::setCellText(cell, kAmountTag, textOf(army->getAmountText()));
    // Worked out on each fill, so the buttons come and go as a push changes the march.
    const bool lair = mayFightLair(army);
    MarchScreen::showRowButton(cell, kAutoRunTag, lair, army);
    MarchScreen::showRowButton(cell, kChallengeTag, lair, army);
}

void ArmyListTableView::onItemTouched(CCNode*, CCObject* item)
{
    // Rows of the enemy list do not react, nor do touches before a first list has come.
    if (m_popup->getListKind() != ArmyListPopupLayer::kOwn) return;
    MIMainLayer::getCurrentMainLayer()->showPopup(
        ArmyOptionPopupLayer::create(static_cast<TroopArmy*>(item), m_cityFlag ? 1 : 0));
}

void ArmyListTableView::onAutoRunClicked(CCObject* sender)
{
    // The army is the one fillCell() gave to the button; a row without one is ignored.
    if (auto* army = dynamic_cast<TroopArmy*>(MarchScreen::rowObjectOf(sender))) m_popup->autoRun(army);
}

void ArmyListTableView::onChallengeClicked(CCObject* sender)
{
    if (auto* army = dynamic_cast<TroopArmy*>(MarchScreen::rowObjectOf(sender))) m_popup->challenge(army);
}
