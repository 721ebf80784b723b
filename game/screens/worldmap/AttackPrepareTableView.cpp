/*
 * Shows one troop type per row with a slider and a "max" button, and writes the chosen amounts
 * into the popup's rows. createCellItems() builds the parts, and fillCell() ties them to a
 * TroopParam. A moved slider or a pressed button asks MarchTroopChoice for the limit, changes the
 * row and leads to the popup's showTotals(). The limit is worked out from the whole row array, so
 * it is asked for anew each time and not stored.
 */
#include "screens/worldmap/AttackPrepareTableView.h"

#include <algorithm>

#include "core/CCString.h"
#include "data/troops/Troop.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISlider.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/army/TroopParam.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/TextOf.h"
#include "screens/worldmap/AttackPreparePopupLayer.h"
#include "screens/worldmap/MarchScreenParts.h"
#include "screens/worldmap/MarchTroopChoice.h"

AttackPrepareTableView* AttackPrepareTableView::create(const CCRect& relativeRect, float visibleRows,
                                                       int touchPriority, AttackPreparePopupLayer* popup)
{
    return place(new AttackPrepareTableView(popup), relativeRect, visibleRows, touchPriority, popup);
}

namespace {

// The name and amount of a row, a fraction of the row's height.
constexpr float kNameFont = 0.1976f;

}  // namespace

void AttackPrepareTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    using namespace MarchScreen;
    const CCRect image = addRowFrame(cell, kLabelTag, -1, kNameFont);
    // The first cell's image rect is kept for the whole table, and fillCell() places the image of
    // each row with it.
    if (!m_imageRectKnown) {
        m_imageRect = image;
        m_imageRectKnown = true;
    }
    // The row button is never narrower than addRowButton makes it.
    const float b = std::max(0.22f, imageWidthRatio("bg_button_7.png", 0.5175f, cell));
    // The thumb's centre runs to the bar's ends, so half of it stands past each end: the bar
    // leaves that room to the frame and to the "max" button.
    const float barHeight = 0.2f;
    const float thumb = imageWidthRatio("bar_thumb_0.png", 1.5f * barHeight, cell);
    const float left = m_imageRect.origin.x + m_imageRect.size.width / 2 + 0.045f + thumb / 2;
    // Counts back from the right: the button ends at 0.975, then come a gap of 0.03 and half a
    // thumb. With b = 0.22 the button starts at 0.755, and the bar ends at 0.725 less half the
    // thumb's width.
    const float right = 0.975f - b - 0.03f - thumb / 2;
    MISlider* slider = MISlider::create("bar_bg_3.png", "bar_green.png", "bar_thumb_0.png",
                                        CCRect((left + right) / 2, 0.275f, right - left, barHeight), getTouchPriority(),
                                        cell);
    slider->setTag(kSliderTag);
    slider->addTargetWithActionForControlEvents(this, cccontrol_selector(AttackPrepareTableView::onSliderChanged),
                                                CCControlEventValueChanged);
    addRowButton(this, cell, "max", CCRect(0.975f - b / 2, 0.5f, b, 0.5175f), kMaxButtonTag,
                 menu_selector(AttackPrepareTableView::onMaxClicked));
}

void AttackPrepareTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* row = static_cast<TroopParam*>(item);
    Troop* troop = row->getTroop();
    Player* player = Player::sharedPlayer();
    // An empty image name is turned into null, so no file is asked for by an empty name.
    MarchScreen::replaceIcon(cell, textOf(troop->getImage())[0] != '\0' ? textOf(troop->getImage()) : nullptr,
                             m_imageRect, kImageTag);
    auto* slider = static_cast<MISlider*>(cell->getChildByTag(kSliderTag));
    // Has to be set before the value: the change it reports reaches onSliderChanged(), which takes
    // the row from here. A reused cell would otherwise write into the row it showed before.
    slider->setUserData(row);
    // The bar's length stands for all troops of this type, and the allowed value below for the
    // part that may march: with 500 owned and 200 allowed, the thumb stops at 200. A type the
    // player has none of gets 1, so the bar keeps a range.
    slider->setMaximumValue(static_cast<float>(std::max(1, player->getTroopCount(troop->getId()))));
    slider->setMaximumAllowedValue(
        static_cast<float>(MarchTroopChoice::allowedAmount(m_popup->getTroopParams(), row, player)));
    // Setting the value reports a change, which writes the label.
    slider->setValue(static_cast<float>(row->getAmount()));
    MarchScreen::showRowButton(cell, kMaxButtonTag, true, row);
    MarchScreen::setCellText(cell, kLabelTag, safeFormat("%s:%d", textOf(troop->getName()), row->getAmount()));
}

void AttackPrepareTableView::onSliderChanged(CCObject* sender, unsigned int)
{
    auto* slider = static_cast<MISlider*>(sender);
    auto* row = static_cast<TroopParam*>(slider->getUserData());
    // A new slider has no row until fillCell() runs, and changes reported before that are ignored.
    if (row == nullptr) return;
    const int32_t allowed = MarchTroopChoice::allowedAmount(m_popup->getTroopParams(), row, Player::sharedPlayer());
    // The limit is renewed before the value is read, so the amount taken over respects what the
    // other rows now hold. The cast below drops fractions: 12.9 becomes 12 troops.
    slider->setMaximumAllowedValue(static_cast<float>(allowed));
    row->setAmount(static_cast<int32_t>(slider->getValue()));
    // The slider was created as a child of the cell, so its parent is the cell whose label needs
    // the new amount.
    MarchScreen::setCellText(static_cast<CCTableViewCell*>(slider->getParent()), kLabelTag,
                             safeFormat("%s:%d", textOf(row->getTroop()->getName()), row->getAmount()));
    m_popup->showTotals();
}

void AttackPrepareTableView::onMaxClicked(CCObject* sender)
{
    auto* row = static_cast<TroopParam*>(MarchScreen::rowObjectOf(sender));
    row->setAmount(MarchTroopChoice::allowedAmount(m_popup->getTroopParams(), row, Player::sharedPlayer()));
    // Refilling the cell sets its slider, and the change this reports updates the label and the
    // popup's totals, so showTotals() is not called here.
    refreshVisibleCells();
}
