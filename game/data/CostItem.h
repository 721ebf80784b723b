#pragma once

#include "data/Cost.h"

class Item;

// A number of one item of the item table.
class CostItem : public Cost
{
public:
    CostItem() : Cost(2) {}
    ~CostItem() override;

    // "item_id" and "amount" (int32), both required. An id the item table does not hold keeps
    // the cost, with no item.
    bool initWithXml(const TiXmlElement* element) override;
    int64_t getAmount() const override { return m_amount; }
    // The id the data names, whether or not the item table holds it.
    int32_t getId() const override { return m_itemId; }

    // Null when the id is unknown.
    virtual Item* getItem() const { return m_item; }
    virtual int32_t getItemAmount() const { return m_amount; }
    virtual void setItemAmount(int32_t amount) { m_amount = amount; }

private:
    int32_t m_itemId = -1;
    Item* m_item = nullptr;
    int32_t m_amount = 0;
};
