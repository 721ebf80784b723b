/*
 * Loads the check-in rewards and picks the one for a given check-in number. Rewards sit in file
 * order, so a position in the array stands for a day, and today's reward follows from the player's
 * check-in total. The array is empty after construction, null after unload, and built anew by
 * load.
 */
#include "data/quests/DailyRewardCache.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/DataDocumentSource.h"
#include "framework/MIXml.h"
#include "model/Player.h"
#include "model/rewards/Reward.h"

namespace {

DailyRewardCache* s_shared = nullptr;

int failed()
{
    CCLog("%s failed to init", "daily_reward");
    return 0;
}

}  // namespace

DailyRewardCache* DailyRewardCache::sharedDailyRewardCache()
{
    if (s_shared == nullptr) s_shared = new DailyRewardCache();
    return s_shared;
}

void DailyRewardCache::purgeSharedDailyRewardCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

DailyRewardCache::DailyRewardCache() : m_rewards(new CCArray())
{
    m_rewards->init();
}

DailyRewardCache::~DailyRewardCache()
{
    unload();
}

int DailyRewardCache::load()
{
    auto document = DataDocumentSource::readDocument("daily_rewards.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    if (root == nullptr) return failed();
    // From here until the new array is made, m_rewards is null; a return in between leaves it so,
    // and lookups answer null.
    unload();
    int unlockLevel = 0;
    if (!MIXml::queryIntAttribute(root, "unlock_level", &unlockLevel)) return failed();
    m_rewards = new CCArray();
    m_rewards->init();
    m_unlockLevel = unlockLevel;
    for (const TiXmlElement* element = root->FirstChildElement("reward"); element != nullptr;
         element = element->NextSiblingElement("reward")) {
        Reward* reward = Reward::createFromXml(element);
        // A refused reward takes no slot: if the second of three is refused, the third answers for
        // check-in 2.
        if (reward == nullptr) continue;
        m_rewards->addObject(reward);
        reward->release();
    }
    return 1;
}

void DailyRewardCache::unload()
{
    if (m_rewards == nullptr) return;
    m_rewards->release();
    m_rewards = nullptr;
}

Reward* DailyRewardCache::getRewardForCheckIn(int32_t checkInCount) const
{
    // With 7 rewards, 1 gives index 0, 7 gives index 6, and 0 or 8 gives null.
    if (m_rewards == nullptr || checkInCount < 1 ||
        static_cast<unsigned int>(checkInCount) > m_rewards->count())
        return nullptr;
    return static_cast<Reward*>(m_rewards->objectAtIndex(static_cast<unsigned int>(checkInCount - 1)));
}

Reward* DailyRewardCache::getTodayReward() const
{
    return getRewardForCheckIn(Player::sharedPlayer()->getTotalCheckCount());
}
