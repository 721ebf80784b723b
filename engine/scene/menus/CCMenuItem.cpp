/*
 * Keeps the state a menu drives: a target with its callback, and the enabled and selected flags.
 * The selection methods only record the pressed state, which subclasses extend to change what is
 * drawn, and activate makes the call. The target is a plain pointer, so it has to outlive the last
 * activation or be replaced through setTarget.
 */
#include "scene/menus/CCMenuItem.h"

CCMenuItem::~CCMenuItem()
{
    unregisterScriptTapHandler();
}

CCMenuItem* CCMenuItem::create()
{
    return create(nullptr, nullptr);
}

CCMenuItem* CCMenuItem::create(CCObject* target, SEL_MenuHandler selector)
{
    auto* item = new CCMenuItem();
    if (!item->initWithTarget(target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItem::initWithTarget(CCObject* target, SEL_MenuHandler selector)
{
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pListener = target;
    m_pfnSelector = selector;
    m_bEnabled = true;
    m_bSelected = false;
    return true;
}

void CCMenuItem::setOpacityModifyRGB(bool /*value*/) {}

bool CCMenuItem::isOpacityModifyRGB()
{
    return false;
}

void CCMenuItem::activate()
{
    // The item passes itself as sender, so one callback can serve several items and tell them
    // apart.
    if (m_bEnabled && m_pListener && m_pfnSelector) (m_pListener->*m_pfnSelector)(this);
}

void CCMenuItem::selected()
{
    m_bSelected = true;
}

void CCMenuItem::unselected()
{
    m_bSelected = false;
}

void CCMenuItem::registerScriptTapHandler(int handler)
{
    unregisterScriptTapHandler();
    m_nScriptTapHandler = handler;
}

void CCMenuItem::unregisterScriptTapHandler()
{
    // Zero stands for no handler, the value a new item starts with.
    m_nScriptTapHandler = 0;
}

bool CCMenuItem::isEnabled()
{
    return m_bEnabled;
}

void CCMenuItem::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
}

bool CCMenuItem::isSelected()
{
    return m_bSelected;
}

void CCMenuItem::setTarget(CCObject* target, SEL_MenuHandler selector)
{
    m_pListener = target;
    m_pfnSelector = selector;
}

CCRect CCMenuItem::rect()
{
    // The position marks the anchor, so the origin lies that share of the size to the left and
    // below: position (100, 50), size 40 x 20 and anchor (0.5, 0.5) give the origin (80, 40).
    return CCRect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                  m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                  m_obContentSize.height);
}
