/*
 * Describes one kind of drop as a reward type and a list of ids, builds reward objects from it and
 * tests a given reward against it. initWithXml turns the listed names or numbers into integer ids
 * once; createRewards and matches then work on those ids alone. The type decides how an id is read
 * and which reward class is built.
 */
#include "data/campaign/LevelReward.h"

#include <tinyxml.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCInteger.h"
#include "core/CCLog.h"
#include "data/RecordReader.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "framework/MIXml.h"
#include "model/Player.h"
#include "model/rewards/RewardGearCraft.h"
#include "model/rewards/RewardItem.h"
#include "model/rewards/RewardResource.h"

namespace {

// These values are compared with what Reward::getTypeByName returns, so they must stay equal to
// its type numbers.
constexpr int32_t kResource = 1;
constexpr int32_t kItem = 2;
constexpr int32_t kGearCraft = 3;

// The id a reward of the type carries, or false when it has none to match.
bool rewardId(const Reward* reward, int32_t* id)
{
    if (const auto* item = dynamic_cast<const RewardItem*>(reward)) {
        // An item reward without an item has no id, so it matches no level reward.
        if (item->getItem() == nullptr) return false;
        *id = item->getItem()->getId();
        return true;
    }
    if (const auto* resource = dynamic_cast<const RewardResource*>(reward)) {
        *id = resource->getPropertyId();
        return true;
    }
    if (const auto* craft = dynamic_cast<const RewardGearCraft*>(reward)) {
        *id = craft->getGearCraftId();
        return true;
    }
    return false;
}

}  // namespace

LevelReward::LevelReward() : m_rewardParams(RecordReader::newArray()) {}

LevelReward::~LevelReward()
{
    m_rewardParams->release();
}

bool LevelReward::initWithXml(const TiXmlElement* element)
{
    RecordReader r(element, "Level Reward");
    const char* type = r.text("reward_type");
    if (type != nullptr) {
        m_rewardType = Reward::getTypeByName(type);
        // Type 0 does not fail the record: it still loads, but createRewards gives nothing for it.
        if (m_rewardType == 0) CCLog("wrong level reward type : %s", type);
    }
    std::vector<std::string> params;
    r.list("reward_params", &params);
    r.integer("reward_single_amount", &m_rewardSingleAmount);
    if (!r.ok()) return false;
    for (const std::string& piece : params) {
        // The type must be known by now, since it decides how a piece is read: as a property name
        // for resources, as a number for the others.
        const int id = m_rewardType == kResource ? Player::getPropertyIdByName(piece.c_str())
                                                 : MIXml::parseInt(piece.c_str());
        m_rewardParams->addObject(CCInteger::create(id));
    }
    return true;
}

CCArray* LevelReward::createRewards() const
{
    CCArray* rewards = CCArray::create();
    for (unsigned int i = 0; i < m_rewardParams->count(); ++i) {
        const int id = static_cast<CCInteger*>(m_rewardParams->objectAtIndex(i))->getValue();
        Reward* reward = nullptr;
        if (m_rewardType == kResource) {
            auto* resource = new RewardResource();
            resource->setPropertyId(id);
            reward = resource;
        } else if (m_rewardType == kItem) {
            // An id the item table does not hold gives a reward without an item.
            auto* item = new RewardItem();
            item->setItem(ItemCache::sharedItemCache()->getItem(id));
            reward = item;
        } else if (m_rewardType == kGearCraft) {
            auto* craft = new RewardGearCraft();
            craft->setGearCraftId(id);
            reward = craft;
        }
        // Types without a branch above, such as gear, add nothing.
        if (reward == nullptr) continue;
        rewards->addObject(reward);
        // The array holds its own reference, so the one from new is given up here.
        reward->release();
    }
    return rewards;
}

bool LevelReward::matches(const Reward* reward) const
{
    int32_t id = 0;
    // The type is compared before the id because ids of different types can be equal; item 3 must
    // not match gear craft 3.
    if (reward == nullptr || reward->getType() != m_rewardType || !rewardId(reward, &id)) return false;
    for (unsigned int i = 0; i < m_rewardParams->count(); ++i)
        if (static_cast<CCInteger*>(m_rewardParams->objectAtIndex(i))->getValue() == id) return true;
    return false;
}
