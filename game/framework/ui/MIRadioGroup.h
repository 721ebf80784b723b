#pragma once

#include "core/CCObject.h"

class CCArray;
class CCNode;
class MIRadioGroupItem;

// Keeps tab-like pairs of nodes in step: the chosen tab shows its on node, every other tab its
// off node.
class MIRadioGroup : public CCObject
{
public:
    MIRadioGroup();
    ~MIRadioGroup() override;

    // Retains the item.
    void addItem(MIRadioGroupItem* item);
    // The tab whose on or off node is the sender becomes the chosen one; a null sender chooses
    // none (every on node hidden).
    void select(CCNode* sender);
    // Hides both nodes of every tab.
    void hideAll();
    CCArray* getItems() const { return m_items; }

private:
    CCArray* m_items = nullptr;
};
