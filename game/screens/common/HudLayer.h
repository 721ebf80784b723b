#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "scene/menus/CCMenuItem.h"

class CircleNumSprite;
class MIMenuItemImage;
class MIPopupLayer;
class PendingOrderSlide;

// What the city's and the map's heads-up displays share: pieces of other areas placed by class
// name, buttons each in a menu of their own, counters, and the answers to the replies and pushes
// that start an order.
class HudLayer : public MINode
{
public:
    // Sized as the parent, centred, added to it at the z-order and initialised. Autoreleased.
    template <typename Layer>
    static Layer* placeOn(Layer* layer, CCNode* parent, int zOrder)
    {
        layer->setContentSize(parent->getContentSize());
        layer->setAnchorPoint(CCPoint(0.5f, 0.5f));
        layer->setPosition(CCPoint(parent->getContentSize().width / 2, parent->getContentSize().height / 2));
        parent->addChild(layer, zOrder);
        layer->init();
        layer->autorelease();
        return layer;
    }

protected:
    // A piece of another area placed at the rectangle, or null when not built yet.
    CCNode* addPiece(const char* name, int value, const CCRect& relativeRect, int zOrder = 0);
    MIMenuItemImage* addButton(const char* image, const CCRect& relativeRect, SEL_MenuHandler action, int zOrder = 0);
    static void setCount(CircleNumSprite* counter, int count);
    // On the current main layer.
    static void showOnScreen(MIPopupLayer* popup);

    // A successful order start (or a trap) slides the list in, the gem merchant's query opens its
    // popup. True when the reply was one of these; none of them is taken.
    bool handleOrderReply(MIProtocol* protocol, PendingOrderSlide* slide);
    // A new order slides the list in.
    void handleOrderNotify(MIProtocol* push, PendingOrderSlide* slide);
};
