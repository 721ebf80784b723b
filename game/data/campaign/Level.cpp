/*
 * Reads one campaign level with its drops and answers questions about those drops. Both reward
 * methods walk m_levelRewards in file order and leave the work per type to LevelReward.
 */
#include "data/campaign/Level.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/RecordReader.h"
#include "data/campaign/LevelReward.h"

Level::Level() : m_levelRewards(RecordReader::newArray()) {}

Level::~Level()
{
    if (m_name != nullptr) m_name->release();
    m_levelRewards->release();
}

bool Level::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "Level");
    r.integer("id", &m_id);
    r.string("name", &m_name);
    r.integer("energy", &m_energy);
    r.integer("floor_count", &m_floorCount);
    r.integer("clear_times_max", &m_clearTimesMax);
    r.integer("stronghold_level", &m_strongholdLevel);
    // The attributes are checked first, so a level that lacks one reads no rewards.
    if (!r.ok()) return false;
    return RecordReader::readChildren<LevelReward>(element, "level_reward", m_levelRewards, "Level");
}

CCArray* Level::getAllRewards() const
{
    // The result array retains the rewards, so they outlive the temporary array each createRewards
    // call returns.
    CCArray* rewards = CCArray::create();
    for (unsigned int i = 0; i < m_levelRewards->count(); ++i)
        rewards->addObjectsFromArray(
            static_cast<LevelReward*>(m_levelRewards->objectAtIndex(i))->createRewards());
    return rewards;
}

int32_t Level::getRewardAmount(const Reward* reward) const
{
    for (unsigned int i = 0; i < m_levelRewards->count(); ++i) {
        auto* levelReward = static_cast<LevelReward*>(m_levelRewards->objectAtIndex(i));
        // The first match wins: if two level rewards list the same item with amounts 5 and 10, the
        // result is 5.
        if (levelReward->matches(reward)) return levelReward->getRewardSingleAmount();
    }
    return 0;
}
