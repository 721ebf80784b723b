#pragma once

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "scene/menus/CCMenuItem.h"

class CCNode;
class MIRadioGroup;

// Tabs of the screens: at one place a normal button with the tab's action and a
// selected one without, both with shadowed text, kept in step by a radio group.
namespace ScreenTabs {

inline constexpr ccColor3B kGoldText{255, 204, 17};
inline constexpr ccColor3B kWhiteText{255, 255, 255};

// Adds the pair to the group (selected first) and returns the normal button. Most screens mark
// the selected tab's text gold; some keep it white like the others.
CCNode* add(MIRadioGroup* group, const char* textKey, const CCRect& rect, int touchPriority, CCNode* parent,
            CCObject* target, SEL_MenuHandler action, const ccColor3B& selectedText = kGoldText);

// Selects the tab whose button holds the sender (a button's menu item); nothing for another node.
void selectBySender(MIRadioGroup* group, CCObject* sender);

}  // namespace ScreenTabs
