#pragma once

#include <optional>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "scene/menus/CCMenuItem.h"
#include "screens/common/ArmyHint.h"
#include "screens/common/PendingOrderSlide.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenPlacing.h"

class CircleNumSprite;
class MIMenuItemImage;
class MIPopupLayer;
class MISprite;

// What the city's and the map's heads-up displays share: pieces of other areas placed by class
// name, buttons each in a menu of their own, counters, the bottom row (chat strip, function
// buttons and the button to the other main screen), the side buttons (boosts, pending orders with
// their sliding list, alliance help, armies) and the answers to the replies and pushes that start
// an order. A display adds the boosts and pending orders, the alliance help and the army before
// any refresh, reply or push reaches it.
class HudLayer : public MINode
{
public:
    // Sized as the parent, centred, added to it at the z-order and initialised. Autoreleased.
    template <typename Layer>
    static Layer* placeOn(Layer* layer, CCNode* parent, int zOrder)
    {
        return ScreenPlacing::cover(layer, parent, zOrder);
    }

    ~HudLayer() override;

    // The side counters and the army hint follow the player.
    void updateByData() override;
    void updateBySecond() override;
    bool handleNotify(MIProtocol* push) override;

    void onBoostsClicked(CCObject* sender = nullptr);
    // Opens the pending-order list, or closes it when open.
    void onPendingOrdersClicked(CCObject* sender = nullptr);
    void onAllyHelpClicked(CCObject* sender = nullptr);

    MIMenuItemImage* getBoostsButton() const { return m_boostsButton; }
    MIMenuItemImage* getPendingOrdersButton() const { return m_pendingOrdersButton; }
    MIMenuItemImage* getAllyHelpButton() const { return m_allyHelpButton; }
    MIMenuItemImage* getArmyButton() const { return m_armyButton; }
    CircleNumSprite* getPendingOrdersCounter() const { return m_pendingOrdersCounter; }
    CircleNumSprite* getBoostsCounter() const { return m_boostsCounter; }
    CircleNumSprite* getAllyHelpCounter() const { return m_allyHelpCounter; }
    CircleNumSprite* getArmyCounter() const { return m_armyCounter; }
    MISprite* getArmyGlow() const { return m_armyHint.getGlow(); }
    MISprite* getArmyPointer() const { return m_armyHint.getPointer(); }
    CCNode* getChatStrip() const { return m_chatStrip; }
    CCNode* getMainQuest() const { return m_mainQuest; }
    // Null while closed.
    CCNode* getPendingOrderList() const { return m_orderSlide->getList(); }

protected:
    // The chat strip, which shows the latest alliance and kingdom lines itself.
    void addChatStrip();
    // The function buttons and, right of them, the button to the other main screen (its image,
    // its action), which is returned.
    MIMenuItemImage* addFunctionRow(const char* switchImage, SEL_MenuHandler switchAction);
    // Boosts, then pending orders above their sliding list, with their counters.
    void addBoostsAndPendingOrders();
    void addAllyHelp();
    // The army button, whose action is the display's own, and its counter.
    void addArmy(SEL_MenuHandler armyAction);
    // The alliance-help query's reply (not the help popup's own) and the replies of
    // handleOrderReply: whether the reply is taken, or nothing when it is none of these.
    std::optional<bool> handleSideReply(MIProtocol* protocol);

    // A piece of another area made at the rectangle at this layer's touch priority.
    CCNode* addPiece(const char* name, const CCRect& relativeRect);
    MIMenuItemImage* addButton(const char* image, const CCRect& relativeRect, SEL_MenuHandler action, int zOrder = 0);
    static void setCount(CircleNumSprite* counter, int count);
    // On the current main layer; a null popup (one not made) shows nothing.
    static void showOnScreen(MIPopupLayer* popup);

    // A successful order start (or a trap) slides the list in, the gem merchant's query opens its
    // popup. True when the reply was one of these; none of them is taken.
    bool handleOrderReply(MIProtocol* protocol, PendingOrderSlide* slide);
    // A new order slides the list in.
    void handleOrderNotify(MIProtocol* push, PendingOrderSlide* slide);

    Retained<CCNode> m_chatStrip;
    Retained<CCNode> m_mainQuest;
    Retained<MIMenuItemImage> m_pendingOrdersButton;
    Retained<CircleNumSprite> m_pendingOrdersCounter;
    Retained<PendingOrderSlide> m_orderSlide;
    Retained<CircleNumSprite> m_boostsCounter;
    Retained<CircleNumSprite> m_allyHelpCounter;
    CCRect m_armyRect;
    Retained<MIMenuItemImage> m_armyButton;
    Retained<CircleNumSprite> m_armyCounter;
    ArmyHint m_armyHint;
    // Not retained: children of this layer's menus.
    MIMenuItemImage* m_boostsButton = nullptr;
    MIMenuItemImage* m_allyHelpButton = nullptr;
};
