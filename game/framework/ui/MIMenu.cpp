/*
 * Wraps the engine menu's touch handling so that a press can be dropped before it fires. A touch
 * records its start and may arm a countdown; moving too far or holding too long clears the
 * selected item, and the release then finds nothing to activate. The touch methods and the
 * long-press timer share the selected item, the dropped flag and the countdown, where -1 means
 * idle.
 */
#include "framework/ui/MIMenu.h"

#include <cstdarg>
#include <cstdlib>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "core/CCTouch.h"
#include "framework/MI.h"
#include "framework/ui/MICanLongTouch.h"
#include "scene/menus/CCMenuItem.h"

std::string MIMenu::defaultClickSound;

MIMenu::~MIMenu()
{
    if (m_clickSound != nullptr) m_clickSound->release();
}

MIMenu* MIMenu::createWithItems(int touchPriority, CCMenuItem* item, ...)
{
    CCArray* items = CCArray::create();
    va_list args;
    va_start(args, item);
    for (CCMenuItem* next = item; next != nullptr; next = va_arg(args, CCMenuItem*)) items->addObject(next);
    va_end(args);
    return createWithArray(touchPriority, items);
}

MIMenu* MIMenu::createWithArray(int touchPriority, CCArray* items)
{
    auto* menu = new MIMenu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    // Registration happens when the menu enters the running scene, at this priority.
    menu->m_nTouchPriority = touchPriority;
    // The default is read only here, so a menu built without these factories starts silent. The
    // string is autoreleased and setClickSound takes the menu's own reference.
    if (!defaultClickSound.empty()) menu->setClickSound(CCString::create(defaultClickSound));
    menu->autorelease();
    return menu;
}

void MIMenu::setLongTouchEnabled(bool enabled)
{
    if (enabled == m_longTouchEnabled) return;
    m_longTouchEnabled = enabled;
    if (enabled) {
        schedule(schedule_selector(MIMenu::onLongTouchTick), kLongTouchInterval);
    } else {
        unschedule(schedule_selector(MIMenu::onLongTouchTick));
        // Set directly because stopCountdown acts only while long touch is enabled, and the flag
        // is already off here.
        m_longTouchCountdown = -1;
    }
}

void MIMenu::setClickSound(CCString* sound)
{
    if (sound == m_clickSound) return;
    if (sound != nullptr) sound->retain();
    if (m_clickSound != nullptr) m_clickSound->release();
    m_clickSound = sound;
}

bool MIMenu::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    // The drag is measured on the screen: the finger's own travel, free of the rounding that
    // mapping into the scene adds.
    m_touchStart = touch->getLocationInView();
    m_moved = false;
    m_pressDropped = false;

    if (hasTouchRect()) {
        const CCPoint location = touch->getLocation();
        if (!m_touchRect.containsPoint(location)) return false;
        return CCMenu::ccTouchBegan(touch, event);
    }

    const bool taken = CCMenu::ccTouchBegan(touch, event);
    // The timer runs on between presses, so the first of the ten ticks can come at any point
    // within its 0.1 s; a press counts as long after roughly 0.9 to 1 s.
    if (taken && m_pSelectedItem != nullptr && m_longTouchEnabled) m_longTouchCountdown = kLongTouchTicks;
    return taken;
}

void MIMenu::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    CCMenu::ccTouchMoved(touch, event);

    const CCPoint location = touch->getLocationInView();
    // Each axis is cut to whole points before the sum: a drag of 5.9 and 4.9 counts as 5 + 4 = 9
    // and still fires, while 6 and 4 make 10 and drop the press.
    const int dx = static_cast<int>(location.x - m_touchStart.x);
    const int dy = static_cast<int>(location.y - m_touchStart.y);
    if (std::abs(dx) + std::abs(dy) > kPressSlop) {
        m_moved = true;
        m_pressDropped = true;
    }
    // The engine's move selects whatever item is under the finger again: a dropped press stays
    // dropped even when the finger comes back near where it started.
    if (m_pressDropped && m_pSelectedItem != nullptr) {
        dropSelection();
        stopCountdown();
    }
}

void MIMenu::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    // The item's action may remove the menu.
    retain();
    // A dropped press has no selected item any more, so it ends without a sound.
    if (m_pSelectedItem != nullptr && m_clickSound != nullptr) {
        MI::sharedMI()->playEffect(m_clickSound->getCString(), false);
    }
    CCMenu::ccTouchEnded(touch, event);
    // The timer may tick between touches and reads this pointer, so it must not outlive the touch.
    m_pSelectedItem = nullptr;
    stopCountdown();
    release();
}

void MIMenu::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    CCMenu::ccTouchCancelled(touch, event);
    m_pSelectedItem = nullptr;
    stopCountdown();
}

void MIMenu::onLongTouchTick(float /*dt*/)
{
    // Counts 10 down to 0 and stays there until stopCountdown; an idle -1 is left alone, so it
    // can't reach 0.
    if (m_longTouchCountdown > 0) --m_longTouchCountdown;
    if (m_pSelectedItem == nullptr || m_longTouchCountdown != 0) return;

    CCLog("long touch");
    // The long action may remove the item or the menu.
    retain();
    CCMenuItem* item = m_pSelectedItem;
    item->retain();
    // An item without a long action is still dropped below, so holding it this long also means
    // that the release does not fire it.
    if (auto* longTouch = dynamic_cast<MICanLongTouch*>(item)) {
        CCObject* target = longTouch->getLongTouchTarget();
        SEL_CallFuncO action = longTouch->getLongTouchSelector();
        if (target != nullptr && action != nullptr) {
            item->unselected();
            (target->*action)(item);
        }
    }
    item->unselected();
    if (m_pSelectedItem == item) m_pSelectedItem = nullptr;
    // Without this the next finger move could select the item again, and the release would fire it
    // after the long action.
    m_pressDropped = true;
    stopCountdown();
    item->release();
    release();
}

void MIMenu::dropSelection()
{
    m_pSelectedItem->unselected();
    m_pSelectedItem = nullptr;
}

void MIMenu::stopCountdown()
{
    if (m_longTouchEnabled) m_longTouchCountdown = -1;
}
