#pragma once

#include "model/rewards/Reward.h"

// A number of one gear-craft material.
class RewardGearCraft : public Reward
{
public:
    RewardGearCraft() : Reward(3) {}

    // "gear_craft_id" and "amount".
    bool initWithXml(const TiXmlElement* element) override;
    bool readFromBuffer(MISocketBuffer* buffer) override;
    // The craft's name and image; "" for an id the table does not hold.
    CCString* getName() const override;
    CCString* getIconName() const override;
    int64_t getAmount() const override { return m_amount; }
    int32_t getQuality() const override { return 0; }

    virtual int32_t getGearCraftId() const { return m_gearCraftId; }
    virtual void setGearCraftId(int32_t id) { m_gearCraftId = id; }
    virtual int32_t getCraftAmount() const { return m_amount; }
    virtual void setCraftAmount(int32_t amount) { m_amount = amount; }

private:
    int32_t m_gearCraftId = -1;
    int32_t m_amount = 0;
};
