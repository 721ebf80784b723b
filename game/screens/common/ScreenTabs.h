#pragma once

#include "core/math/CCGeometry.h"
#include "scene/menus/CCMenuItem.h"

class CCNode;
class MIRadioGroup;

// The tabs of the popups: at one place a normal button with the tab's action and a
// selected one without, both with shadowed text, kept in step by a radio group.
namespace ScreenTabs {

// Adds the pair to the group (selected first) and returns the normal button.
CCNode* add(MIRadioGroup* group, const char* textKey, const CCRect& rect, int touchPriority, CCNode* parent,
            CCObject* target, SEL_MenuHandler action);

// Selects the tab whose button holds the sender (a button's menu item); nothing for another node.
void selectBySender(MIRadioGroup* group, CCObject* sender);

}  // namespace ScreenTabs
