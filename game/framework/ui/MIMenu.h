#pragma once

#include <string>

#include "core/math/CCGeometry.h"
#include "scene/menus/CCMenu.h"

class CCString;

// The game's menu: its own touch priority, an optional rectangle outside which touches are left
// alone, a press that is dropped once the finger has moved more than 9 points (so buttons in
// scrolling lists do not fire on a drag), a click sound and long-press detection.
class MIMenu : public CCMenu
{
public:
    // The sound every menu made from now on starts with; empty means none.
    static std::string defaultClickSound;

    MIMenu() = default;
    ~MIMenu() override;

    // Null-terminated list of items. Null when the engine's initialisation fails.
    static MIMenu* createWithItems(int touchPriority, CCMenuItem* item, ...) __attribute__((sentinel));
    static MIMenu* createWithArray(int touchPriority, CCArray* items);

    virtual bool isLongTouchEnabled() { return m_longTouchEnabled; }
    // While enabled, a press held for ten ticks of 0.1 s counts as long.
    virtual void setLongTouchEnabled(bool enabled);
    // Whether the current (or last) touch went beyond the press distance.
    virtual bool isTouchMoved() { return m_moved; }
    virtual CCString* getClickSound() { return m_clickSound; }
    // Retains the new sound and releases the old; null plays nothing.
    virtual void setClickSound(CCString* sound);

    // In world coordinates, edges included; a rectangle without positive width and height means
    // the whole menu.
    void setTouchRect(const CCRect& rect) { m_touchRect = rect; }
    const CCRect& getTouchRect() const { return m_touchRect; }
    int getLongTouchCountdown() const { return m_longTouchCountdown; }

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    void onLongTouchTick(float dt);

    // How far a press may wander (|dx| + |dy| in whole points) and still fire.
    static constexpr int kPressSlop = 9;
    static constexpr int kLongTouchTicks = 10;
    static constexpr float kLongTouchInterval = 0.1f;

private:
    bool hasTouchRect() const { return m_touchRect.size.width > 0 && m_touchRect.size.height > 0; }
    // Unselects and forgets the item so that the release does not fire it.
    void dropSelection();
    void stopCountdown();

    bool m_longTouchEnabled = false;
    // Once a press has moved too far or fired as long, nothing of that touch fires any more.
    bool m_pressDropped = false;
    int m_longTouchCountdown = -1;
    CCRect m_touchRect;
    bool m_moved = true;
    CCPoint m_touchStart;
    CCString* m_clickSound = nullptr;
};
