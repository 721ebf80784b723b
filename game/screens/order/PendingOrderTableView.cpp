#include "screens/order/PendingOrderTableView.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/city/Building.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderBuilding.h"
#include "protocol/orders/ProtocolPendingOrderForHelp.h"
#include "protocol/orders/ProtocolPendingOrderSpeedUp.h"
#include "scene/extensions/CCTableViewCell.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/ScreenText.h"
#include "screens/main/ScreenSeams.h"

namespace {

constexpr const char* kButtonImage = "bg_button_8.png";
constexpr ccColor3B kWhite{255, 255, 255};

ButtonLabelTTF* buttonOf(CCTableViewCell* cell, int tag)
{
    return dynamic_cast<ButtonLabelTTF*>(cell->getChildByTag(tag));
}

}  // namespace

PendingOrderTableView* PendingOrderTableView::create(const CCRect& relativeRect, float visibleRows,
                                                     int touchPriority, CCNode* parent)
{
    return place(new PendingOrderTableView(), relativeRect, visibleRows, touchPriority, parent);
}

void PendingOrderTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    const float w = imageWidthRatio(kButtonImage, 1.0f, cell);
    MILabelTTF* title = MILabelTTF::create("", 0.45f, CCRect((1 - w) / 2, 0.5f, 1 - w, 0.9f), cell, 1, 0, 1);
    title->setColor(kWhite);
    title->setTag(kTitleTag);
    const CCRect rect(1 - w / 2, 0.5f, w, 1.0f);
    struct Button
    {
        const char* key;
        int tag;
        SEL_MenuHandler action;
    };
    const Button buttons[] = {
        {"accelerate", kAccelerateTag, menu_selector(PendingOrderTableView::onAccelerateClicked)},
        {"ask_for_help", kAskForHelpTag, menu_selector(PendingOrderTableView::onAskForHelpClicked)},
        {"free", kFreeTag, menu_selector(PendingOrderTableView::onFreeClicked)},
    };
    for (const Button& entry : buttons) {
        ButtonLabelTTF* button = ButtonLabelTTF::create(kButtonImage, kButtonImage, getString(entry.key), rect,
                                                        getTouchPriority(), cell, this, entry.action);
        button->setTag(entry.tag);
    }
}

void PendingOrderTableView::fillCell(CCTableViewCell* cell, CCObject* item)
{
    auto* order = dynamic_cast<PendingOrder*>(item);
    auto* title = dynamic_cast<MILabelTTF*>(cell->getChildByTag(kTitleTag));
    if (title != nullptr) ScreenText::setText(title, order != nullptr ? order->getTitle()->getCString() : "");
    const CCRect bounds = getWorldBoundingBox();
    const struct
    {
        int tag;
        bool visible;
    } states[] = {
        // "free" is created last: where both show, it lies over "accelerate" and takes the tap.
        {kAccelerateTag, order != nullptr && order->cannotAskForHelp()},
        {kAskForHelpTag, order != nullptr && order->canAskForHelp()},
        {kFreeTag, order != nullptr && order->canFinishFree()},
    };
    for (const auto& state : states) {
        ButtonLabelTTF* button = buttonOf(cell, state.tag);
        if (button == nullptr) continue;
        button->setVisible(state.visible);
        if (button->getMenuItem() != nullptr) button->getMenuItem()->setUserObject(order);
        if (button->getMenu() != nullptr) button->getMenu()->setTouchRect(bounds);
    }
}

PendingOrder* PendingOrderTableView::orderOf(CCObject* sender)
{
    auto* node = dynamic_cast<CCNode*>(sender);
    return node != nullptr ? dynamic_cast<PendingOrder*>(node->getUserObject()) : nullptr;
}

void PendingOrderTableView::onAccelerateClicked(CCObject* sender)
{
    PendingOrder* order = orderOf(sender);
    if (order == nullptr) return;
    int32_t buildingId = -1;
    if (auto* building = dynamic_cast<PendingOrderBuilding*>(order)) {
        if (building->getSubject() != nullptr) buildingId = building->getSubject()->getId();
    }
    ScreenSeams::showPopup(ScreenNames::kSpeedUpPopupLayer, buildingId, order);
}

void PendingOrderTableView::onAskForHelpClicked(CCObject* sender)
{
    PendingOrder* order = orderOf(sender);
    if (order != nullptr) MI::sharedMI()->sendProtocol(new ProtocolPendingOrderForHelp(order), true);
}

void PendingOrderTableView::onFreeClicked(CCObject* sender)
{
    PendingOrder* order = orderOf(sender);
    if (order != nullptr) MI::sharedMI()->sendProtocol(new ProtocolPendingOrderSpeedUp(order, nullptr), true);
}
