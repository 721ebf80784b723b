/*
 * Builds and fills the rows of a title list: a picture, the title's name, its holder and a button
 * leading to the details. createCellItems lays out the fixed parts, and fillCell then puts one
 * record into them, finding the parts by tag. The record also travels on the button's menu item;
 * onDetailClicked takes it from there and the target player from the parent popup.
 */
#include "screens/other/WonderTitleTableView.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/WonderTitle.h"
#include "data/city/WonderTitleData.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenText.h"
#include "screens/common/TextOf.h"
#include "screens/other/WonderLook.h"
#include "screens/other/WonderTitleDetailPopupLayer.h"
#include "screens/other/WonderTitlePopupLayer.h"

WonderTitleTableView* WonderTitleTableView::create(const CCRect& relativeRect, float visibleCellCount,
                                                   int touchPriority, CCNode* parent)
{
    return place(new WonderTitleTableView(), relativeRect, visibleCellCount, touchPriority, parent);
}

std::string WonderTitleTableView::ownerText(WonderTitleData* title)
{
    Player* holder = title->getHolder();
    return ScreenText::keyValue("owner", holder != nullptr ? textOf(holder->getName()) : getString("none"));
}

void WonderTitleTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    const float wd = imageWidthRatio("bg_button_7.png", 0.5175f, cell);
    const CCRect picture = WonderLook::rowPictureRect(cell);
    // The rectangle's origin is its centre, so half the width is added to reach the picture's
    // right edge. With a picture centred at 0.1 and 0.1 wide and a button 0.2 wide, the text gets
    // 0.95 - 0.2 - 0.19 = 0.56 of the row.
    const float textWidth = 0.95f - wd - (picture.origin.x + picture.size.width / 2 + 0.04f);
    WonderLook::addRow(cell, 0.728f, textWidth, kNameTag, kOwnerTag, true);
    // Cells built later leave the first rectangle as it is.
    if (!m_imageRectKnown) {
        m_firstImageRect = picture;
        m_imageRectKnown = true;
    }
    ButtonLabelTTF* detail =
        ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("detail"),
                               CCRect(0.975f - wd / 2, 0.5f, wd, 0.5175f), getTouchPriority(), cell, this,
                               menu_selector(WonderTitleTableView::onDetailClicked));
    if (detail != nullptr) {
        detail->setTag(kDetailTag);
        detail->setTextColor(ScreenText::kWhite);
        // Rows scrolled under the table's borders do not take touches.
        if (MIMenu* menu = detail->getMenu()) menu->setTouchRect(getWorldBoundingBox());
    }
}

void WonderTitleTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* data = static_cast<WonderTitleData*>(item);
    // Null for a title id the server names and the wonder data lacks.
    WonderTitle* title = data->getTitle();
    // A refilled cell still holds the last record's picture, so that goes first; otherwise
    // pictures would pile up, and a record without a title would show the wrong one.
    cell->removeChildByTag(kImageTag, true);
    if (title != nullptr)
        MISprite::create(title->getImage()->getCString(), WonderLook::rowPictureRect(cell), cell, 1)->setTag(kImageTag);
    ScreenText::setText(WonderLook::rowLabel(cell, kNameTag), title != nullptr ? textOf(title->getName()) : "");
    ScreenText::setText(WonderLook::rowLabel(cell, kOwnerTag), ownerText(data));
    // Set on each fill, so the button of a reused row opens the record the row shows now.
    static_cast<ButtonLabelTTF*>(cell->getChildByTag(kDetailTag))->getMenuItem()->setUserObject(data);
}

void WonderTitleTableView::onDetailClicked(CCObject* sender)
{
    // Each fill sets its record on the row's button.
    auto* data = static_cast<WonderTitleData*>(static_cast<CCNode*>(sender)->getUserObject());
    // The list popup is the table's parent.
    auto* list = static_cast<WonderTitlePopupLayer*>(getParent());
    MIMainLayer::getCurrentMainLayer()->showPopup(
        WonderTitleDetailPopupLayer::create(data, list->getTargetPlayer()));
}
