/*
 * Builds the shared side of a heads-up display and keeps it in step with the player. The add
 * methods place buttons and counters by fractions of the layer, and updateByData, updateBySecond
 * and the reply and push handlers then work on those members without null checks, so the add calls
 * must come first. Replies go through handleSideReply, which answers the alliance-help query
 * itself and passes the rest to handleOrderReply; pushes come in through handleNotify. Both order
 * paths open the same sliding list.
 */
#include "screens/common/HudLayer.h"

#include "core/CCArray.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/CircleNumSprite.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/gear/ProtocolGemShopQuery.h"
#include "protocol/orders/ProtocolPendingOrderQueryHelp.h"
#include "protocol/push/ProtocolNotifyOrderChange.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"
#include "screens/common/PendingOrderSlide.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"

HudLayer::~HudLayer() = default;

CCNode* HudLayer::addPiece(const char* name, const CCRect& relativeRect)
{
    return ScreenSeams::createPiece(name, {relativeRect, this, getTouchPriority()});
}

MIMenuItemImage* HudLayer::addButton(const char* image, const CCRect& relativeRect, SEL_MenuHandler action, int zOrder)
{
    MIMenuItemImage* item = MIMenuItemImage::create(image, image, relativeRect, this, this, action);
    MIMenu* menu = MIMenu::createWithItems(getTouchPriority(), item, nullptr);
    // With the menu at the origin, the item's position counts from this layer's own corner.
    menu->setPosition(CCPointZero);
    addChild(menu, zOrder);
    return item;
}

void HudLayer::setCount(CircleNumSprite* counter, int count)
{
    counter->setNumber(count);
}

void HudLayer::showOnScreen(MIPopupLayer* popup)
{
    // The purchase popup is not made for a group the served shop.xml lacks.
    if (popup != nullptr) MIMainLayer::getCurrentMainLayer()->showPopup(popup);
}

bool HudLayer::handleOrderReply(MIProtocol* protocol, PendingOrderSlide* slide)
{
    const bool success = protocol->getResult() == 0;
    // A failed start is still recognised and returns true, but neither opens the list nor
    // refreshes the counters.
    if (PendingOrderSlide::startsAnOrder(protocol->getCode())) {
        if (success) {
            slide->open();
            updateByData();
        }
        return true;
    }
    if (auto* train = replyOf<ProtocolBuildingTrainTroop>(protocol)) {
        // Traps start an order; troops do not.
        if (success && train->getOrder() != nullptr) slide->open();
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
    // Other pushes, and order changes that are not new orders, leave the list as it is.
    if (change == nullptr || !change->isNewOrder()) return;
    slide->open();
    updateByData();
}

void HudLayer::addChatStrip()
{
    m_chatStrip = addPiece(ScreenNames::kBrennmarChatSprite, CCRect(0.21f, 0.2f, 0.4f, 0.08f));
}

MIMenuItemImage* HudLayer::addFunctionRow(const char* switchImage, SEL_MenuHandler switchAction)
{
    // Both switch buttons take the city button's width.
    const float switchWidth = imageWidthRatio("button_city.png", 0.2f, this);
    // The group fills the row from the left edge and runs 0.01 under the switch button. With a
    // switchWidth of 0.2 it is centred at 0.405 and spans 0 to 0.81, while the switch button spans
    // 0.8 to 1.
    addPiece(ScreenNames::kBrennmarFunButtonGroup, CCRect((1.01f - switchWidth) / 2, 0.08f, 1.01f - switchWidth, 0.16f));
    return addButton(switchImage, CCRect(1 - switchWidth / 2, 0.1f, switchWidth, 0.2f), switchAction);
}

void HudLayer::addBoostsAndPendingOrders()
{
    auto w = [this](const char* image, float h) { return imageWidthRatio(image, h, this); };
    const float wWait = w("button_wait.png", 0.12f);
    const float wDot = w("bg_red_circle.png", 0.0684f);
    const float wUp = w("button_up.png", 0.14f);
    Player* player = Player::sharedPlayer();

    // A centre at half the width puts the button flush with the left edge. The counter sits three
    // quarters across: for a wUp of 0.12, at 0.09.
    m_boostsButton = addButton("button_up.png", CCRect(wUp / 2, 0.66f, wUp, 0.14f), menu_selector(HudLayer::onBoostsClicked));
    m_boostsCounter = CircleNumSprite::create(player->getActiveBoostCount(),
                                              CCRect(0.75f * wUp, 0.695f, wDot, 0.0684f), this);

    // Above the sliding list.
    m_pendingOrdersButton = addButton("button_wait.png", CCRect(wWait / 2, 0.5f, wWait, 0.12f),
                                      menu_selector(HudLayer::onPendingOrdersClicked), 1);
    // The 9 is a placeholder until updateByData sets the real count.
    m_pendingOrdersCounter = CircleNumSprite::create(9, CCRect(0.75f * wWait, 0.53f, wDot, 0.0684f), this);
    // Matches the z-order of the button's menu; being added later, the counter draws over it.
    m_pendingOrdersCounter->setZOrder(1);
    auto* slide = new PendingOrderSlide(this, m_pendingOrdersButton, m_pendingOrdersCounter,
                                        CCRect(0.225f, 0.5f, 0.45f, 0.4f));
    m_orderSlide = slide;
    // m_orderSlide holds its own reference by now, so the one from new is given up. Releasing
    // before the assignment would destroy the slide.
    slide->release();
}

void HudLayer::addAllyHelp()
{
    const float wHelp = imageWidthRatio("tag_ally_help.png", 0.14f, this);
    const float wDot = imageWidthRatio("bg_red_circle.png", 0.0684f, this);
    Player* player = Player::sharedPlayer();
    // Flush with the right edge. For a wHelp of 0.12 the button's centre is at 0.94 and the
    // counter's at 0.97, a quarter of the width further right.
    m_allyHelpButton = addButton("tag_ally_help.png", CCRect(1 - wHelp / 2, 0.7f, wHelp, 0.14f),
                                 menu_selector(HudLayer::onAllyHelpClicked));
    m_allyHelpCounter = CircleNumSprite::create(player->getAllianceHelpCount(),
                                                CCRect(1 - wHelp / 2 + wHelp / 4, 0.735f, wDot, 0.0684f), this);
}

void HudLayer::addArmy(SEL_MenuHandler armyAction)
{
    const float wHelp = imageWidthRatio("tag_ally_help.png", 0.14f, this);
    const float wArmy = imageWidthRatio("tag_army_normal.png", 0.14f, this);
    const float wDot = imageWidthRatio("bg_red_circle.png", 0.0684f, this);
    Player* player = Player::sharedPlayer();
    // The centre uses the help button's width, not the army's, so that the two buttons line up in
    // one column. The rectangle is kept because updateByData places the hint on it.
    m_armyRect = CCRect(1 - wHelp / 2, 0.3f, wArmy, 0.14f);
    m_armyButton = addButton("tag_army_normal.png", m_armyRect, armyAction);
    m_armyCounter = CircleNumSprite::create(player->getArmyBadgeCount(),
                                            CCRect(1 - wHelp / 2 + wArmy / 4, 0.335f, wDot, 0.0684f), this);
}

void HudLayer::updateByData()
{
    MINode::updateByData();
    Player* player = Player::sharedPlayer();
    setCount(m_pendingOrdersCounter, static_cast<int>(player->getPendingOrders()->count()));
    setCount(m_allyHelpCounter, player->getAllianceHelpCount());
    m_armyButton->setVisible(player->getArmyBadgeCount() > 0);
    setCount(m_armyCounter, player->getArmyBadgeCount());
    // Depends on the lair count, not on the button's visibility, so the hint can show where the
    // button is hidden.
    m_armyHint.show(this, m_armyRect, player->getLairBadgeCount() >= 1);
}

void HudLayer::updateBySecond()
{
    MINode::updateBySecond();
    // updateByData leaves the boosts counter alone; after its creation it is refreshed here.
    setCount(m_boostsCounter, Player::sharedPlayer()->getActiveBoostCount());
}

bool HudLayer::handleNotify(MIProtocol* push)
{
    MINode::handleNotify(push);
    handleOrderNotify(push, m_orderSlide);
    // The push is never reported as taken, even when it opened the list.
    return false;
}

void HudLayer::onBoostsClicked(CCObject*)
{
    ScreenSeams::showPopup(ScreenNames::kBuffPopupLayer);
}

void HudLayer::onPendingOrdersClicked(CCObject*)
{
    m_orderSlide->toggle();
}

void HudLayer::onAllyHelpClicked(CCObject*)
{
    // The popup is not opened here but in handleSideReply, once the orders have arrived.
    ScreenActions::send(new ProtocolPendingOrderQueryHelp(0, 0));
}

// Three answers: true means taken, false means recognised but left for others to handle as well,
// and nullopt means none of the replies known here, so a display can go on to its own checks.
std::optional<bool> HudLayer::handleSideReply(MIProtocol* protocol)
{
    if (auto* help = replyOf<ProtocolPendingOrderQueryHelp>(protocol)) {
        // The help popup's own queries are its to answer.
        if (help->isFromHelpPopup()) return false;
        if (protocol->getResult() == 0) {
            ScreenSeams::showPopup(ScreenNames::kPendingOrderHelpPopupLayer, 0, help->getOrders());
        } else if (protocol->getErrorCode() == ErrorCode::kNotInAlliance) {
            ScreenActions::toast("no_longer_in_alliance");
            ScreenActions::refreshAll();
        }
        return true;
    }
    // handleOrderReply's true means recognised, which becomes false here: the reply has had its
    // effect on the list but is not taken.
    if (handleOrderReply(protocol, m_orderSlide)) return false;
    return std::nullopt;
}
