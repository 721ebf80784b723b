#pragma once

#include <cstdarg>

#include "core/math/CCGeometry.h"
#include "scene/menus/CCMenuItemToggle.h"

// The game's toggle button: one image button per state, each filling the toggle, which fills a
// rectangle given in fractions of its parent's content size. Placed, not added: its menu is.
class MIMenuItemToggle : public CCMenuItemToggle
{
public:
    MIMenuItemToggle() = default;

    // Null-terminated image files, one per state; the first sets the toggle's size before it is
    // scaled into the rectangle. The images must already be loaded. Autoreleased.
    static MIMenuItemToggle* create(const CCRect& relativeRect, CCNode* parent, CCObject* target,
                                    SEL_MenuHandler selector, const char* image, ...)
        __attribute__((sentinel));
    // The same with cached sprite-frame names.
    static MIMenuItemToggle* createWithSpriteFrames(const CCRect& relativeRect, CCNode* parent,
                                                    CCObject* target, SEL_MenuHandler selector,
                                                    const char* frame, ...) __attribute__((sentinel));

    virtual bool initWithImages(const CCRect& relativeRect, CCNode* parent, CCObject* target,
                                SEL_MenuHandler selector, const char* image, va_list more);
    virtual bool initWithSpriteFrames(const CCRect& relativeRect, CCNode* parent, CCObject* target,
                                      SEL_MenuHandler selector, const char* frame, va_list more);

    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }

private:
    bool initWithStates(const CCRect& relativeRect, CCNode* parent, CCObject* target,
                        SEL_MenuHandler selector, bool frames, const char* first, va_list more);
};
