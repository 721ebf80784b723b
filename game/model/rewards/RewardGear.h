#pragma once

#include "model/rewards/Reward.h"

// One piece of gear, always a single one.
class RewardGear : public Reward
{
public:
    RewardGear() : Reward(4) {}

    // "gear_id", "quality" and "rune_id".
    bool initWithXml(const TiXmlElement* element) override;
    bool readFromBuffer(MISocketBuffer* buffer) override;
    // The gear's name and image; "" for an id the table does not hold.
    CCString* getName() const override;
    CCString* getIconName() const override;
    int64_t getAmount() const override { return 1; }
    int32_t getQuality() const override { return m_quality; }

    virtual int32_t getGearId() const { return m_gearId; }
    virtual void setGearId(int32_t id) { m_gearId = id; }
    virtual int32_t getGearQuality() const { return m_quality; }
    virtual void setGearQuality(int32_t quality) { m_quality = quality; }
    virtual int32_t getRuneId() const { return m_runeId; }
    virtual void setRuneId(int32_t id) { m_runeId = id; }

private:
    int32_t m_gearId = -1;
    int32_t m_quality = -1;
    int32_t m_runeId = -1;
};
