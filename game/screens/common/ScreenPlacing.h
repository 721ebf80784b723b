#pragma once

#include "core/math/CCGeometry.h"
#include "framework/MIUtils.h"
#include "scene/CCNode.h"

// How the screens put a widget made with new on its parent. Both return it initialised and
// autoreleased.
namespace ScreenPlacing {

// Sized as the parent, centred on it and added at the z-order.
template <typename Layer>
Layer* cover(Layer* layer, CCNode* parent, int zOrder = 0)
{
    layer->setContentSize(parent->getContentSize());
    layer->setAnchorPoint(CCPoint(0.5f, 0.5f));
    layer->setPosition(CCPoint(parent->getContentSize().width / 2, parent->getContentSize().height / 2));
    parent->addChild(layer, zOrder);
    layer->init();
    layer->autorelease();
    return layer;
}

// Covering the rectangle of fractions of the parent, with the touch priority, and added to it.
template <typename Widget>
Widget* add(Widget* widget, const CCRect& relativeRect, int touchPriority, CCNode* parent)
{
    coverRelativeRect(widget, relativeRect, parent);
    widget->setTouchPriority(touchPriority);
    parent->addChild(widget);
    widget->init();
    widget->autorelease();
    return widget;
}

}  // namespace ScreenPlacing
