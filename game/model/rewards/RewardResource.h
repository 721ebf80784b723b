#pragma once

#include "model/rewards/Reward.h"

// An amount of a resource or other player property.
class RewardResource : public Reward
{
public:
    RewardResource() : Reward(1) {}

    // "status" (a property name; unknown names give -1) and "amount" (int64).
    bool initWithXml(const TiXmlElement* element) override;
    // int32 property id, int64 amount.
    bool readFromBuffer(MISocketBuffer* buffer) override;
    // The property's display name and icon.
    CCString* getName() const override;
    CCString* getIconName() const override;
    // The short amount for food, silver, ore and militia; every other property in full.
    CCString* getAmountText() const override;
    int64_t getAmount() const override { return m_amount; }
    int32_t getQuality() const override { return -1; }

    virtual int32_t getPropertyId() const { return m_propertyId; }
    virtual void setPropertyId(int32_t id) { m_propertyId = id; }
    virtual int64_t getResourceAmount() const { return m_amount; }
    virtual void setResourceAmount(int64_t amount) { m_amount = amount; }

private:
    int32_t m_propertyId = -1;
    int64_t m_amount = 0;
};
