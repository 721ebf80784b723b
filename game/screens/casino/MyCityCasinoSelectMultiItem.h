#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "scene/menus/CCMenuItem.h"

// One table of the casino's choice: its picture, its stake in chips and a button over the whole
// of it that carries the table index as its tag.
class MyCityCasinoSelectMultiItem : public MINode
{
public:
    // Covers the rectangle (fractions of the parent, the choice popup), is added to the parent and
    // built; the button's menu takes the parent's touch priority. Autoreleased.
    static MyCityCasinoSelectMultiItem* create(int32_t tableIndex, const CCRect& relativeRect, CCNode* parent,
                                               CCObject* target, SEL_MenuHandler selector);

    using CCNode::init;
    bool init(int32_t tableIndex, CCObject* target, SEL_MenuHandler selector);
};
