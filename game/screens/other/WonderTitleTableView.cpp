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
    Player* holder = title != nullptr ? title->getHolder() : nullptr;
    return ScreenText::keyValue("owner", holder != nullptr ? textOf(holder->getName()) : getString("none"));
}

void WonderTitleTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    const float wd = imageWidthRatio("bg_button_7.png", 0.5175f, cell);
    const CCRect picture = WonderLook::rowPictureRect(cell);
    const float textWidth = 0.95f - wd - (picture.origin.x + picture.size.width / 2 + 0.04f);
    WonderLook::addRow(cell, 0.728f, textWidth, kNameTag, kOwnerTag, true);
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
    auto* data = dynamic_cast<WonderTitleData*>(item);
    WonderTitle* title = data != nullptr ? data->getTitle() : nullptr;
    cell->removeChildByTag(kImageTag, true);
    if (title != nullptr && title->getImage() != nullptr) {
        if (MISprite* image = MISprite::create(title->getImage()->getCString(), WonderLook::rowPictureRect(cell), cell, 1))
            image->setTag(kImageTag);
    }
    if (MILabelTTF* name = WonderLook::rowLabel(cell, kNameTag))
        ScreenText::setText(name, title != nullptr ? textOf(title->getName()) : "");
    if (MILabelTTF* owner = WonderLook::rowLabel(cell, kOwnerTag)) ScreenText::setText(owner, ownerText(data));
    if (auto* detail = dynamic_cast<ButtonLabelTTF*>(cell->getChildByTag(kDetailTag))) {
        if (MIMenuItemImage* button = detail->getMenuItem()) button->setUserObject(data);
    }
}

void WonderTitleTableView::onDetailClicked(CCObject* sender)
{
    auto* button = dynamic_cast<CCNode*>(sender);
    auto* data = button != nullptr ? dynamic_cast<WonderTitleData*>(button->getUserObject()) : nullptr;
    auto* list = dynamic_cast<WonderTitlePopupLayer*>(getParent());
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    if (data == nullptr || screen == nullptr) return;
    screen->showPopup(WonderTitleDetailPopupLayer::create(data, list != nullptr ? list->getTargetPlayer() : nullptr));
}
