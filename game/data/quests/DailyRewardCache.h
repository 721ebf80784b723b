#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class Reward;

// The daily check-in rewards of "daily_rewards.xml" and the stronghold level from which the
// check-in is offered.
class DailyRewardCache : public CCObject, public MICanLoad
{
public:
    static DailyRewardCache* sharedDailyRewardCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedDailyRewardCache();

    // 0, logged as "daily_reward failed to init", when the file is missing or not XML (the
    // rewards are then kept as they were) or lacks "unlock_level" (no rewards are left). Rewards
    // the factory refuses are left out, so the days after them move up.
    int load() override;
    void unload() override;
    virtual int32_t getUnlockLevel() const { return m_unlockLevel; }
    // Entry i is the reward of check-in day i + 1; null after unload.
    virtual CCArray* getRewards() const { return m_rewards; }

    // The reward of the check-in with that number (counting from 1); null outside the list.
    Reward* getRewardForCheckIn(int32_t checkInCount) const;
    // The reward of the current player's latest check-in; null without a player or outside the list.
    Reward* getTodayReward() const;

protected:
    DailyRewardCache();
    ~DailyRewardCache() override;

private:
    int32_t m_unlockLevel = 0;
    CCArray* m_rewards;
};
