/*
 * Builds a toggle button from a null-terminated list of image or sprite-frame names, one state per
 * name. Both factories wrap their variable arguments in a va_list and go through an init method to
 * initWithStates, which sizes the toggle, adds the states, selects the first and then fits the
 * toggle into its parent's rectangle. The size has to come first, because the states are laid out
 * against it.
 */
#include "framework/ui/MIMenuItemToggle.h"

#include "framework/MIUtils.h"
#include "framework/ui/MIMenuItemImage.h"

MIMenuItemToggle* MIMenuItemToggle::create(const CCRect& relativeRect, CCNode* parent, CCObject* target,
                                           SEL_MenuHandler selector, const char* image, ...)
{
    auto* toggle = new MIMenuItemToggle();
    va_list more;
    va_start(more, image);
    // The init method reads names out of more, whose value is indeterminate afterwards; va_end is
    // the one use left for it.
    toggle->initWithImages(relativeRect, parent, target, selector, image, more);
    va_end(more);
    toggle->autorelease();
    return toggle;
}

MIMenuItemToggle* MIMenuItemToggle::createWithSpriteFrames(const CCRect& relativeRect, CCNode* parent,
                                                           CCObject* target, SEL_MenuHandler selector,
                                                           const char* frame, ...)
{
    auto* toggle = new MIMenuItemToggle();
    va_list more;
    va_start(more, frame);
    toggle->initWithSpriteFrames(relativeRect, parent, target, selector, frame, more);
    va_end(more);
    toggle->autorelease();
    return toggle;
}

bool MIMenuItemToggle::initWithImages(const CCRect& relativeRect, CCNode* parent, CCObject* target,
                                      SEL_MenuHandler selector, const char* image, va_list more)
{
    return initWithStates(relativeRect, parent, target, selector, false, image, more);
}

bool MIMenuItemToggle::initWithSpriteFrames(const CCRect& relativeRect, CCNode* parent, CCObject* target,
                                            SEL_MenuHandler selector, const char* frame, va_list more)
{
    // The rectangle's own size holds until a frame gives the toggle its size.
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    setPosition(rect.origin);
    setContentSize(rect.size);
    return initWithStates(relativeRect, parent, target, selector, true, frame, more);
}

bool MIMenuItemToggle::initWithStates(const CCRect& relativeRect, CCNode* parent, CCObject* target,
                                      SEL_MenuHandler selector, bool frames, const char* first, va_list more)
{
    // No states yet: they are added one by one below.
    initWithTarget(target, selector, nullptr, nullptr);
    // Rectangles here are given by their centre, so this one covers the whole toggle.
    const CCRect fill(0.5f, 0.5f, 1, 1);
    bool sized = false;
    for (const char* name = first; name != nullptr; name = va_arg(more, const char*)) {
        // Later names don't resize the toggle: after a 100x40 first image, an 80x80 second one is
        // fitted to 100x40 as well.
        if (!sized) {
            sized = true;
            if (frames) {
                setContentSizeFromFrame(this, name);
            } else {
                setContentSizeFromImage(this, name);
            }
        }
        // The states get no target or selector, since the toggle itself holds the callback.
        MIMenuItemImage* state =
            frames ? MIMenuItemImage::createWithSpriteFrames(name, nullptr, fill, this, nullptr, nullptr)
                   : MIMenuItemImage::create(name, nullptr, fill, this, nullptr, nullptr);
        addSubItem(state);
    }
    // setSelectedIndex ignores a request for the index already selected, so an index matching no
    // state lets the call with 0 take effect.
    m_uSelectedIndex = kNoIndex;
    setSelectedIndex(0);
    placeInRelativeRect(relativeRect.origin.x, relativeRect.origin.y, relativeRect.size.width,
                        relativeRect.size.height, this, parent);
    return true;
}
