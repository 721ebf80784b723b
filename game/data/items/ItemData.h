#pragma once

#include <cstdint>

#include "core/CCObject.h"

class Item;

// One item the player owns and how many.
class ItemData : public CCObject
{
public:
    // Retains the item. The item is never null: the readers of the player's items skip an id the
    // item table lacks.
    ItemData(Item* item, int32_t count);
    ~ItemData() override;

    virtual Item* getItem() const { return m_item; }
    virtual int32_t getCount() const { return m_count; }
    virtual void setCount(int32_t count) { m_count = count; }

private:
    Item* m_item;
    int32_t m_count;
};
