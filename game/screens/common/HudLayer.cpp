#include "screens/common/HudLayer.h"

#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "protocol/gear/ProtocolGemShopQuery.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"
#include "screens/common/PendingOrderSlide.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

CCNode* HudLayer::addPiece(const char* name, int value, const CCRect& relativeRect, int zOrder)
{
    CCNode* piece = ScreenSeams::createNode(name, value, nullptr);
    if (piece == nullptr) return nullptr;
    if (auto* widget = dynamic_cast<MINode*>(piece)) widget->setTouchPriority(getTouchPriority());
    coverRelativeRect(piece, relativeRect, this);
    addChild(piece, zOrder);
    return piece;
}

MIMenuItemImage* HudLayer::addButton(const char* image, const CCRect& relativeRect, SEL_MenuHandler action, int zOrder)
{
    MIMenuItemImage* item = MIMenuItemImage::create(image, image, relativeRect, this, this, action);
    if (item == nullptr) return nullptr;
    MIMenu* menu = MIMenu::createWithItems(getTouchPriority(), item, nullptr);
    menu->setPosition(CCPointZero);
    addChild(menu, zOrder);
    return item;
}

void HudLayer::setCount(CircleNumSprite* counter, int count)
{
    if (counter != nullptr) counter->setNumber(count);
}

void HudLayer::showOnScreen(MIPopupLayer* popup)
{
    MIMainLayer* screen = MIMainLayer::getCurrentMainLayer();
    if (popup != nullptr && screen != nullptr) screen->showPopup(popup);
}

bool HudLayer::handleOrderReply(MIProtocol* protocol, PendingOrderSlide* slide)
{
    const bool success = protocol->getResult() == 0;
    if (PendingOrderSlide::startsAnOrder(protocol->getCode())) {
        if (success) {
            if (slide != nullptr) slide->open();
            updateByData();
        }
        return true;
    }
    if (auto* train = replyOf<ProtocolBuildingTrainTroop>(protocol)) {
        // Traps start an order; troops do not.
        if (success && train->getOrder() != nullptr && slide != nullptr) slide->open();
        return true;
    }
    if (replyOf<ProtocolGemShopQuery>(protocol) != nullptr) {
        if (success) ScreenSeams::showPopup(ScreenNames::kGemMerchantPopupLayer);
        return true;
    }
    return false;
}

void HudLayer::handleOrderNotify(MIProtocol* push, PendingOrderSlide* slide)
{
    auto* change = replyOf<ProtocolNotifyOrderChange>(push);
    if (change == nullptr || !change->isNewOrder()) return;
    if (slide != nullptr) slide->open();
    updateByData();
}
