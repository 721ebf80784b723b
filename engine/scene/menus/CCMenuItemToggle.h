#pragma once

#include <cstdint>

#include "scene/menus/CCMenuItem.h"

class CCArray;

// An item that cycles through sub-items, showing one at a time; each activation moves to the next
// before the callback runs.
class CCMenuItemToggle : public CCMenuItem
{
public:
    // The tag of the sub-item on show.
    static constexpr int kCurrentItemTag = static_cast<int>(0xC0C05001);
    static constexpr unsigned int kNoIndex = 0xFFFFFFFF;

    CCMenuItemToggle() = default;
    ~CCMenuItemToggle() override;

    // Null-terminated list of sub-items. Null when initialisation fails.
    static CCMenuItemToggle* createWithTarget(CCObject* target, SEL_MenuHandler selector, CCMenuItem* item, ...)
        __attribute__((sentinel));
    static CCMenuItemToggle* create(CCMenuItem* item);

    bool initWithTarget(CCObject* target, SEL_MenuHandler selector, CCMenuItem* item, ...)
        __attribute__((sentinel));
    bool initWithItem(CCMenuItem* item);
    void addSubItem(CCMenuItem* item);
    // The sub-item on show; null without sub-items.
    CCMenuItem* selectedItem();

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    virtual unsigned int getSelectedIndex();
    // An index at or beyond the number of sub-items is ignored.
    virtual void setSelectedIndex(unsigned int index);
    virtual CCArray* getSubItems();
    // Retains the new array and releases the old one.
    virtual void setSubItems(CCArray* items);

protected:
    unsigned int m_uSelectedIndex = kNoIndex;
    CCArray* m_pSubItems = nullptr;

private:
    bool initWithList(CCObject* target, SEL_MenuHandler selector, CCMenuItem* item, va_list args);
};
