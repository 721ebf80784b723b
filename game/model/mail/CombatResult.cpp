/*
 * Reads the body of a battle report: its place, both sides' rewards, both sides and the outcome.
 * Experience and loyalty arrive inside each side but are turned into resource rewards, so a reward
 * list shows everything the side gained. Members are filled as the record is read, so a failed
 * read can leave a partly filled result.
 */
#include "model/mail/CombatResult.h"

#include "core/CCArray.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/mail/CombatArmyResult.h"
#include "model/rewards/Reward.h"
#include "model/rewards/RewardResource.h"

namespace {

constexpr int32_t kExperienceProperty = 800101;
constexpr int32_t kLoyaltyProperty = 800100;

void addResource(CCArray* rewards, int32_t propertyId, int64_t amount)
{
    auto* reward = new RewardResource();
    reward->setPropertyId(propertyId);
    reward->setResourceAmount(amount);
    // The list holds its own reference, so the creation reference is dropped after this.
    rewards->addObject(reward);
    reward->release();
}

// A side read into the slot, its gains then joining its rewards.
bool readSide(MISocketBuffer* buffer, CombatArmyResult*& slot, CCArray* rewards)
{
    CombatArmyResult* side = CombatArmyResult::create();
    if (!side->readFromBuffer(buffer)) {
        side->release();
        return false;
    }
    // The slot changes only once the side was read whole; a side from an earlier read is let go
    // here.
    assignRetained(slot, side);
    side->release();
    // Experience is added even when it is 0, loyalty only from 1 up.
    addResource(rewards, kExperienceProperty, slot->getExpGained());
    if (slot->getLoyaltyGained() >= 1) addResource(rewards, kLoyaltyProperty, slot->getLoyaltyGained());
    return true;
}

}  // namespace

bool CombatResult::readRewards(MISocketBuffer* buffer, CCArray* rewards)
{
    // Type, then at least a 4-byte id and a 4-byte amount.
    return ModelRead::list(buffer, rewards, 12,
                           [](MISocketBuffer* b) -> CCObject* { return Reward::createFromBuffer(b); });
}

CombatResult::CombatResult() : m_firstSideRewards(CCArray::create()), m_secondSideRewards(CCArray::create())
{
    m_firstSideRewards->retain();
    m_secondSideRewards->retain();
}

CombatResult::~CombatResult()
{
    m_firstSideRewards->release();
    m_secondSideRewards->release();
    if (m_firstSide != nullptr) m_firstSide->release();
    if (m_secondSide != nullptr) m_secondSide->release();
}

CombatResult* CombatResult::create()
{
    return new CombatResult();
}

bool CombatResult::readFromBuffer(MISocketBuffer* buffer)
{
    m_combatId = buffer->readInt64();
    m_row = buffer->readInt32();
    m_column = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    // The lists come before the sides on the wire. Reading a list empties it, so gains added
    // earlier would be lost.
    if (!readRewards(buffer, m_firstSideRewards) || !readRewards(buffer, m_secondSideRewards)) return false;
    // Each side must be paired with its own list, since readSide appends the gains there.
    if (!readSide(buffer, m_firstSide, m_firstSideRewards) ||
        !readSide(buffer, m_secondSide, m_secondSideRewards))
        return false;
    m_win = ModelRead::boolean(buffer);
    return ModelRead::intact(buffer);
}
