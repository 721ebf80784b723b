#pragma once

#include "framework/MIUtils.h"
#include "scene/CCNode.h"

// A new widget of the campaign screens made ready: autoreleased, sized and placed by the relative
// rectangle (anchor at its centre), given the touch priority and added to the parent.
template <class Node>
Node* placedNode(Node* node, const CCRect& relativeRect, int touchPriority, CCNode* parent, int zOrder = 0)
{
    node->autorelease();
    node->setTouchPriority(touchPriority);
    coverRelativeRect(node, relativeRect, parent);
    parent->addChild(node, zOrder);
    return node;
}
