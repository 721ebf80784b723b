/*
 * Cycles one visible child through an array of sub-items. The array keeps all of them alive, while
 * only the current one is also a child, found again by its tag when it is swapped out. Activation
 * advances the index and then lets the base class run the callback; a press is passed to the
 * sub-item on show, and the enabled state to the whole array. The array has to be set, by an init
 * method or setSubItems, before addSubItem is used.
 */
#include "scene/menus/CCMenuItemToggle.h"

#include <cstdarg>

#include "core/CCArray.h"

CCMenuItemToggle::~CCMenuItemToggle()
{
    if (m_pSubItems) m_pSubItems->release();
}

CCMenuItemToggle* CCMenuItemToggle::createWithTarget(CCObject* target, SEL_MenuHandler selector,
                                                     CCMenuItem* item, ...)
{
    va_list args;
    // Variable arguments cannot be handed on to another variadic function, so both variadic entry
    // points open the list and pass it to initWithList.
    va_start(args, item);
    auto* toggle = new CCMenuItemToggle();
    const bool ok = toggle->initWithList(target, selector, item, args);
    va_end(args);
    if (!ok) {
        delete toggle;
        return nullptr;
    }
    toggle->autorelease();
    return toggle;
}

CCMenuItemToggle* CCMenuItemToggle::create(CCMenuItem* item)
{
    auto* toggle = new CCMenuItemToggle();
    if (!toggle->initWithItem(item)) {
        delete toggle;
        return nullptr;
    }
    toggle->autorelease();
    return toggle;
}

bool CCMenuItemToggle::initWithTarget(CCObject* target, SEL_MenuHandler selector, CCMenuItem* item, ...)
{
    va_list args;
    va_start(args, item);
    const bool ok = initWithList(target, selector, item, args);
    va_end(args);
    return ok;
}

bool CCMenuItemToggle::initWithItem(CCMenuItem* item)
{
    // The trailing null ends the list after one item; a null item ends it at once and leaves the
    // toggle empty.
    return initWithTarget(nullptr, nullptr, item, nullptr);
}

bool CCMenuItemToggle::initWithList(CCObject* target, SEL_MenuHandler selector, CCMenuItem* item,
                                    va_list args)
{
    CCMenuItem::initWithTarget(target, selector);
    CCArray* items = CCArray::create();
    for (CCMenuItem* next = item; next; next = va_arg(args, CCMenuItem*)) items->addObject(next);
    setSubItems(items);
    // On a repeated initialisation the stored index may already be 0, and setSelectedIndex would
    // return without showing the new first sub-item. With an empty list the index stays at
    // kNoIndex.
    m_uSelectedIndex = kNoIndex;
    setSelectedIndex(0);
    return true;
}

void CCMenuItemToggle::addSubItem(CCMenuItem* item)
{
    if (item) m_pSubItems->addObject(item);
}

CCMenuItem* CCMenuItemToggle::selectedItem()
{
    // kNoIndex lies beyond any real count, so a toggle that has selected nothing yet also gives
    // null.
    if (!m_pSubItems || m_uSelectedIndex >= m_pSubItems->count()) return nullptr;
    return static_cast<CCMenuItem*>(m_pSubItems->objectAtIndex(m_uSelectedIndex));
}

unsigned int CCMenuItemToggle::getSelectedIndex()
{
    return m_uSelectedIndex;
}

void CCMenuItemToggle::setSelectedIndex(unsigned int index)
{
    if (index == m_uSelectedIndex || !m_pSubItems || m_pSubItems->count() == 0) return;
    if (index >= m_pSubItems->count()) return;
    m_uSelectedIndex = index;

    // The tag finds the old sub-item, since the index already names the new one. It is removed
    // without cleanup because it stays in the array and may be shown again with its actions and
    // timers intact.
    if (CCNode* shown = getChildByTag(kCurrentItemTag)) removeChild(shown, false);
    CCMenuItem* item = selectedItem();
    addChild(item, 0, kCurrentItemTag);
    const CCSize size = item->getContentSize();
    // CCMenu tests touches against the content size, so the toggle takes that of the sub-item and
    // centres it: one of 60 x 30 is placed at (30, 15).
    setContentSize(size);
    item->setPosition(CCPoint(size.width / 2, size.height / 2));
}

CCArray* CCMenuItemToggle::getSubItems()
{
    return m_pSubItems;
}

void CCMenuItemToggle::setSubItems(CCArray* items)
{
    // Retained before the release, so setting the same array again cannot destroy it.
    if (items) items->retain();
    if (m_pSubItems) m_pSubItems->release();
    m_pSubItems = items;
}

void CCMenuItemToggle::activate()
{
    // The callback sees the sub-item that is now on show.
    if (m_bEnabled && m_pSubItems && m_pSubItems->count() > 0) {
        // With three sub-items the index runs 0, 1, 2, 0. From kNoIndex the unsigned addition
        // wraps to 0, so the first sub-item is shown.
        setSelectedIndex((m_uSelectedIndex + 1) % m_pSubItems->count());
    }
    CCMenuItem::activate();
}

void CCMenuItemToggle::selected()
{
    CCMenuItem::selected();
    if (CCMenuItem* item = selectedItem()) item->selected();
}

void CCMenuItemToggle::unselected()
{
    CCMenuItem::unselected();
    if (CCMenuItem* item = selectedItem()) item->unselected();
}

void CCMenuItemToggle::setEnabled(bool enabled)
{
    if (m_bEnabled == enabled) return;
    CCMenuItem::setEnabled(enabled);
    if (!m_pSubItems) return;
    // Hidden sub-items are changed too, so the next one on show already matches the toggle.
    for (unsigned int i = 0; i < m_pSubItems->count(); ++i) {
        static_cast<CCMenuItem*>(m_pSubItems->objectAtIndex(i))->setEnabled(enabled);
    }
}
