#pragma once

#include "core/math/CCGeometry.h"
#include "core/math/ccTypes.h"
#include "framework/ui/MINode.h"
#include "scene/menus/CCMenuItem.h"

class MILabelTTF;
class MIMenu;
class MIMenuItemImage;

// The buttons and tabs of the popups: an image button filling the node with a centred label on
// it, in a menu of its own at the given touch priority.
class ButtonLabelTTF : public MINode
{
public:
    ButtonLabelTTF() = default;
    ~ButtonLabelTTF() override;

    // Fills the rectangle (fractions of the parent's content size) and is always added to the
    // parent. The look follows the normal image: "bg_button_0.png" has a white label, others a
    // gold one; "bg_button_5.png" and "bg_button_6.png" (tabs) click with "common_tab.mp3",
    // others with "common_button_click.mp3"; "bg_tab_brown.png" takes a smaller font. Autoreleased.
    static ButtonLabelTTF* create(const char* normalImage, const char* selectedImage, const char* text,
                                  const CCRect& relativeRect, int touchPriority, CCNode* parent,
                                  CCObject* target, SEL_MenuHandler selector);

    // The label keeps its font: a long text wraps inside the button.
    void setText(const char* text);
    void setTextColor(const ccColor3B& color);

    // Plain accessors: the setters neither retain nor release.
    virtual MILabelTTF* getLabel() { return m_label; }
    virtual void setLabel(MILabelTTF* label) { m_label = label; }
    virtual MIMenuItemImage* getMenuItem() { return m_menuItem; }
    virtual void setMenuItem(MIMenuItemImage* item) { m_menuItem = item; }
    virtual MIMenu* getMenu() { return m_menu; }
    virtual void setMenu(MIMenu* menu) { m_menu = menu; }

    // The label's font size as a fraction of the button's height, by normal image.
    static float fontFractionFor(const char* normalImage);

private:
    void build(const char* normalImage, const char* selectedImage, const char* text, CCObject* target,
               SEL_MenuHandler selector);

    // A child; not retained separately.
    MILabelTTF* m_label = nullptr;
    MIMenuItemImage* m_menuItem = nullptr;
    MIMenu* m_menu = nullptr;
};
