#pragma once

#include <cstdarg>

#include "scene/CCLayerRGBA.h"

class CCArray;
class CCMenuItem;

enum tCCMenuState
{
    kCCMenuStateWaiting = 0,
    kCCMenuStateTrackingTouch = 1,
};

// The touch priority a menu registers with, ahead of ordinary layers.
constexpr int kCCMenuHandlerPriority = -128;

// A full-window layer that tracks one touch at a time and turns a tap on one of its child items
// into that item's callback. A touch that hits no visible, enabled item is left to receivers
// with a lower priority.
class CCMenu : public CCLayerRGBA
{
public:
    CCMenu() = default;

    // Null when initialisation fails.
    static CCMenu* create();
    // Null-terminated list of items.
    static CCMenu* create(CCMenuItem* item, ...) __attribute__((sentinel));
    static CCMenu* createWithItems(CCMenuItem* firstItem, va_list args);
    static CCMenu* createWithArray(CCArray* items);

    bool init() override;
    // Each item is added with its index in the array as z-order.
    bool initWithArray(CCArray* items);

    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    // An item that leaves the menu, however it leaves, is no longer tracked.
    using CCLayerRGBA::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onExit() override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    // Always one touch at a time, swallowing, at the menu's own priority.
    void registerWithTouchDispatcher() override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual bool isEnabled();
    // A disabled menu refuses new touches.
    virtual void setEnabled(bool enabled);

    // The first visible, enabled item under the touch, in children order; null when none.
    CCMenuItem* itemForTouch(CCTouch* touch);
    CCMenuItem* getSelectedItem() { return m_pSelectedItem; }
    tCCMenuState getState() const { return m_eState; }

protected:
    bool m_bEnabled = false;
    tCCMenuState m_eState = kCCMenuStateWaiting;
    // Weak: it is one of the menu's children.
    CCMenuItem* m_pSelectedItem = nullptr;
};
