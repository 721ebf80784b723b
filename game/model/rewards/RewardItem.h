#pragma once

#include "model/rewards/Reward.h"

class Item;

// A number of one item of the item table.
class RewardItem : public Reward
{
public:
    RewardItem() : Reward(2) {}
    ~RewardItem() override;

    // "item_id" and "amount"; an id the item table does not hold keeps the reward, with no item.
    bool initWithXml(const TiXmlElement* element) override;
    // int32 item id, int32 amount.
    bool readFromBuffer(MISocketBuffer* buffer) override;
    // The item's name and background image; "" without an item.
    CCString* getName() const override;
    CCString* getIconName() const override;
    int64_t getAmount() const override { return m_amount; }
    int32_t getQuality() const override { return 0; }

    // Null when the id is unknown.
    virtual Item* getItem() const { return m_item; }
    // Releases the old item and retains the new one.
    virtual void setItem(Item* item);
    virtual int32_t getItemAmount() const { return m_amount; }
    virtual void setItemAmount(int32_t amount) { m_amount = amount; }

private:
    void setItemById(int32_t id);

    Item* m_item = nullptr;
    int32_t m_amount = 0;
};
