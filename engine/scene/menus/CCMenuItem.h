#pragma once

#include "scene/CCNodeRGBA.h"

// A menu item's callback: a member function of the target, given the item.
typedef void (CCObject::*SEL_MenuHandler)(CCObject* sender);
#define menu_selector(_SELECTOR) static_cast<SEL_MenuHandler>(&_SELECTOR)

// A node that a menu turns taps into callbacks for: a target and a member function of it, with
// enabled and selected states.
class CCMenuItem : public CCNodeRGBA
{
public:
    CCMenuItem() = default;
    ~CCMenuItem() override;

    // Null when initialisation fails.
    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* target, SEL_MenuHandler selector);

    bool initWithTarget(CCObject* target, SEL_MenuHandler selector);

    // Items never premultiply their colour.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    // Calls the callback with the item when enabled and both target and callback are set.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    // No script engine is installed: the handler is only kept.
    virtual void registerScriptTapHandler(int handler);
    virtual void unregisterScriptTapHandler();
    virtual bool isEnabled();
    virtual void setEnabled(bool enabled);
    virtual bool isSelected();

    // The target is not retained.
    void setTarget(CCObject* target, SEL_MenuHandler selector);
    // The content rectangle in the parent's space, ignoring rotation and scale.
    CCRect rect();
    int getScriptTapHandler() const { return m_nScriptTapHandler; }

protected:
    bool m_bSelected = false;
    bool m_bEnabled = true;
    CCObject* m_pListener = nullptr;
    SEL_MenuHandler m_pfnSelector = nullptr;
    int m_nScriptTapHandler = 0;
};
