#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCString;
class Campaign;
class Reward;
class TiXmlElement;

// One level of a campaign: what an attack costs, its floors, how often it can be cleared and
// the drops it can give.
class Level : public CCObject
{
public:
    Level();
    ~Level() override;

    // "id", "name" (shown as written), "energy", "floor_count", "clear_times_max" and
    // "stronghold_level", all required, then the "level_reward" children.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getId() const { return m_id; }
    virtual CCString* getName() const { return m_name; }
    virtual int32_t getEnergy() const { return m_energy; }
    virtual int32_t getFloorCount() const { return m_floorCount; }
    virtual int32_t getClearTimesMax() const { return m_clearTimesMax; }
    virtual int32_t getStrongholdLevel() const { return m_strongholdLevel; }
    virtual CCArray* getLevelRewards() const { return m_levelRewards; }
    // The campaign that holds the level; null once that campaign is gone (a reload of the
    // campaigns while the level is still held elsewhere).
    virtual Campaign* getCampaign() const { return m_campaign; }
    virtual void setCampaign(Campaign* campaign) { m_campaign = campaign; }

    // The rewards of every level reward, in order, autoreleased.
    CCArray* getAllRewards() const;
    // The single amount of the first level reward of the reward's type and id; 0 when none.
    int32_t getRewardAmount(const Reward* reward) const;

private:
    int32_t m_id = -1;
    CCString* m_name = nullptr;
    int32_t m_energy = 0;
    int32_t m_floorCount = 0;
    int32_t m_clearTimesMax = 0;
    int32_t m_strongholdLevel = 0;
    CCArray* m_levelRewards;
    Campaign* m_campaign = nullptr;
};
