#pragma once

#include <initializer_list>

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "scene/menus/CCMenuItem.h"

class ButtonLabelTTF;
class CCArray;
class CCNode;
class MILabelTTF;

// What the mail and contact popups share: their colours, the large panel with its title plate,
// the inner panel, labelled text fields and the plain buttons.
namespace SocialLook {

constexpr ccColor3B kBrown{95, 78, 60};
constexpr ccColor3B kFieldLabel{116, 100, 84};
constexpr ccColor3B kGold{255, 204, 17};
constexpr ccColor3B kGreen{89, 122, 32};
constexpr ccColor3B kWhite{255, 255, 255};
constexpr float kRowFont = 0.03726f;
constexpr float kRowHeight = 0.0621f;

// "bg_popup_1.png" centred, width w and height 0.9, with the title plate and the title's text.
void addPanel(CCNode* popup, float width, const char* titleKey);
// "bg_table_item_1.png" inside the panel.
void addInnerPanel(CCNode* popup, float width);
// A label added to the parent, in the colour, never used as a format.
MILabelTTF* label(const char* text, float font, const CCRect& rect, CCNode* parent, int hAlignment,
                  int vAlignment, const ccColor3B& colour);
// The width of the longer of "recipient" and "subject" as field labels.
float fieldLabelWidth(CCNode* parent);
// A right-aligned field label starting at left, then a "bg_text_4.png" field of the width right of
// it, on the row at y. Returns the field's rectangle.
CCRect addFieldRow(CCNode* parent, const char* labelKey, float left, float labelWidth, float y,
                   float fieldWidth);
// Brown text left-aligned in a field, at most 0.9 of its width.
MILabelTTF* fieldText(const char* text, const CCRect& field, CCNode* parent);
// A "bg_button_7.png" button with white text.
ButtonLabelTTF* button(const char* key, const CCRect& rect, int touchPriority, CCNode* parent,
                       CCObject* target, SEL_MenuHandler action);

// A new array of the same items (none for null), autoreleased: the lists keep their own.
CCArray* sameItems(CCArray* items);
// A row of such buttons of the height at y, centred on the popup with the gap between them.
struct RowButton
{
    const char* key;
    SEL_MenuHandler action;
};
void addButtonRow(std::initializer_list<RowButton> buttons, float y, float height, float gap,
                  int touchPriority, CCNode* parent, CCObject* target);

}  // namespace SocialLook
