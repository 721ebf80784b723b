/*
 * Lays out and fills the rows of the player's order list and turns button taps into actions.
 * createCellItems puts a title and three buttons into each cell, all three buttons in the same
 * place; fillCell then decides from the order's state which are visible and ties the order to each
 * button's menu item. The click handlers get the order back through orderOf() and either open the
 * speed-up popup or send a request, whose reply PendingOrderLayer handles.
 */
#include "screens/order/PendingOrderTableView.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MIUtils.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "model/orders/PendingOrder.h"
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
    return static_cast<ButtonLabelTTF*>(cell->getChildByTag(tag));
}

}  // namespace

PendingOrderTableView* PendingOrderTableView::create(const CCRect& relativeRect, float visibleRows,
                                                     int touchPriority, CCNode* parent)
{
    return place(new PendingOrderTableView(), relativeRect, visibleRows, touchPriority, parent);
}

void PendingOrderTableView::createCellItems(CCTableViewCell* cell, CCArray*)
{
    // The button is as high as the cell and w wide, and the title gets the rest. With w = 0.3 the
    // title is centred at 0.35 and spans 0 to 0.7, and the buttons are centred at 0.85 and span
    // 0.7 to 1.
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
    // The order of the entries is the order of creation, and with one shared rectangle it decides
    // which button lies on top. fillCell relies on "free" being last.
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
    // The rows are the player's own order array and every row was laid out by createCellItems.
    auto* order = static_cast<PendingOrder*>(item);
    ScreenText::setText(static_cast<MILabelTTF*>(cell->getChildByTag(kTitleTag)), order->getTitle()->getCString());
    // The table's box in world coordinates, read once for all three buttons of the row; it limits
    // where their menus take touches.
    const CCRect bounds = getWorldBoundingBox();
    const struct
    {
        int tag;
        bool visible;
    } states[] = {
        // "free" is created last: where both show, it lies over "accelerate" and takes the tap.
        {kAccelerateTag, order->cannotAskForHelp()},
        {kAskForHelpTag, order->canAskForHelp()},
        {kFreeTag, order->canFinishFree()},
    };
    // Every button gets the order and the touch area, hidden or not, so none is left with the
    // order of a row the cell showed before.
    for (const auto& state : states) {
        ButtonLabelTTF* button = buttonOf(cell, state.tag);
        button->setVisible(state.visible);
        button->getMenuItem()->setUserObject(order);
        button->getMenu()->setTouchRect(bounds);
    }
}

// Works only for senders that are menu items filled by fillCell, since the cast of the user object
// is unchecked.
PendingOrder* PendingOrderTableView::orderOf(CCObject* sender)
{
    return static_cast<PendingOrder*>(static_cast<CCNode*>(sender)->getUserObject());
}

void PendingOrderTableView::onAccelerateClicked(CCObject* sender)
{
    // Nothing is sent from here: the popup is handed the order and takes over.
    ScreenSeams::showPopup(ScreenNames::kSpeedUpPopupLayer, -1, orderOf(sender));
}

void PendingOrderTableView::onAskForHelpClicked(CCObject* sender)
{
    MI::sharedMI()->sendProtocol(new ProtocolPendingOrderForHelp(orderOf(sender)), true);
}

void PendingOrderTableView::onFreeClicked(CCObject* sender)
{
    // Finishing free uses the ordinary speed-up request with a null second argument. If the server
    // answers kMismatch, PendingOrderLayer tells the player that the free speed-up failed.
    MI::sharedMI()->sendProtocol(new ProtocolPendingOrderSpeedUp(orderOf(sender), nullptr), true);
}
