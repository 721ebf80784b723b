#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class Reward;
class TiXmlElement;

// A kind of drop a campaign level can give: a reward type (1 resource, 2 item, 3 gear craft,
// 4 gear, 0 unknown) with the ids it may be and the amount of one drop.
class LevelReward : public CCObject
{
public:
    LevelReward();
    ~LevelReward() override;

    // "reward_type", "reward_params" (a comma list: property names for resources, ids for the
    // rest) and "reward_single_amount", all required. An unknown type is logged and kept as 0.
    virtual bool initWithXml(const TiXmlElement* element);
    virtual int32_t getRewardType() const { return m_rewardType; }
    // CCIntegers: property ids, item ids or gear craft ids.
    virtual CCArray* getRewardParams() const { return m_rewardParams; }
    virtual int32_t getRewardSingleAmount() const { return m_rewardSingleAmount; }

    // One reward of amount 0 per id, autoreleased (an item the item table does not hold gives
    // an item reward without an item); empty for gear and unknown types.
    CCArray* createRewards() const;
    // Whether the reward is of this type and one of these ids.
    bool matches(const Reward* reward) const;

private:
    int32_t m_rewardType = -1;
    CCArray* m_rewardParams;
    int32_t m_rewardSingleAmount = 0;
};
