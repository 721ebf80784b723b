/*
 * Holds the state of one fight: readFromBuffer builds it from the server's record, and the later
 * methods keep strength, kills and loot up to date as play goes on. The record is read in a fixed
 * order: parameters, strengths and mana, campaign skills, rewards, then floors. The skills must be
 * in place before the floors, since a FloorCombatData asks the shared fight for them while it is
 * laid out; the fight being read therefore has to be the shared one. Once the floors stand, the
 * rewards are cut into pieces and hidden on tiles still free. Sums of strength, kill value and
 * loot are capped instead of wrapping.
 */
#include "model/campaign/LevelCombatData.h"

#include <algorithm>
#include <climits>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignSkill.h"
#include "model/army/TroopArmy.h"
#include "data/campaign/CampaignSkillData.h"
#include "data/campaign/Level.h"
#include "framework/MIRandom.h"
#include "framework/net/MISocketBuffer.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelSlot.h"
#include "model/campaign/LevelSlotDrop.h"
#include "model/ModelRead.h"
#include "model/rewards/RewardGearCraft.h"
#include "model/rewards/RewardItem.h"
#include "model/rewards/RewardResource.h"

namespace {

LevelCombatData* s_shared = nullptr;

// The smallest records on the wire: a campaign skill, a reward, a floor with one enemy.
constexpr int32_t kSkillBytes = 12;
constexpr int32_t kRewardBytes = 12;
// 20 + 4 + 4 + 32 = 60 bytes: the five counts, the two list lengths and one enemy, which is the
// least that FloorCombatData::generate accepts.
constexpr int32_t kFloorBytes = 5 * 4 + 4 + 4 + 32;

int32_t add32Capped(int64_t a, int64_t b)
{
    // b is cut to the 32-bit range before the addition, so for an a in that range the 64-bit sum
    // cannot overflow: 2000000000 + 500000000 gives 2147483647. With a = 0 this just narrows an
    // amount.
    return static_cast<int32_t>(std::clamp<int64_t>(a + std::clamp<int64_t>(b, INT_MIN, INT_MAX), INT_MIN, INT_MAX));
}

int64_t add64Capped(int64_t a, int64_t b)
{
    int64_t sum = 0;
    // An addition overflows only when both operands have the same sign, so the sign of b tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

// A new reward of the same kind and thing with that amount; null for other kinds.
Reward* withAmount(const Reward* reward, int64_t amount)
{
    // The piece comes from new and belongs to the caller. Item and gear craft amounts are capped
    // to 32 bits; a resource keeps the full 64.
    if (auto* resource = dynamic_cast<const RewardResource*>(reward)) {
        auto* piece = new RewardResource();
        piece->setPropertyId(resource->getPropertyId());
        piece->setResourceAmount(amount);
        return piece;
    }
    if (auto* item = dynamic_cast<const RewardItem*>(reward)) {
        auto* piece = new RewardItem();
        piece->setItem(item->getItem());
        piece->setItemAmount(add32Capped(0, amount));
        return piece;
    }
    if (auto* craft = dynamic_cast<const RewardGearCraft*>(reward)) {
        auto* piece = new RewardGearCraft();
        piece->setGearCraftId(craft->getGearCraftId());
        piece->setCraftAmount(add32Capped(0, amount));
        return piece;
    }
    return nullptr;
}

// Items match by pointer, so both rewards must refer to the same item object. A reward of another
// class matches nothing, and addLoot then lists it separately.
bool sameThing(const Reward* a, const Reward* b)
{
    if (a->getType() != b->getType()) return false;
    if (auto* ra = dynamic_cast<const RewardResource*>(a)) {
        auto* rb = dynamic_cast<const RewardResource*>(b);
        return rb != nullptr && ra->getPropertyId() == rb->getPropertyId();
    }
    if (auto* ia = dynamic_cast<const RewardItem*>(a)) {
        auto* ib = dynamic_cast<const RewardItem*>(b);
        return ib != nullptr && ia->getItem() == ib->getItem();
    }
    if (auto* ca = dynamic_cast<const RewardGearCraft*>(a)) {
        auto* cb = dynamic_cast<const RewardGearCraft*>(b);
        return cb != nullptr && ca->getGearCraftId() == cb->getGearCraftId();
    }
    return false;
}

}  // namespace

LevelCombatData::LevelCombatData(CCObject* level, int32_t mode)
    : m_campaignSkills(new CCArray()), m_floors(new CCArray()), m_loot(new CCArray()), m_mode(mode)
{
    assignRetained(m_level, level);
}

LevelCombatData::~LevelCombatData()
{
    if (m_level != nullptr) m_level->release();
    if (m_target != nullptr) m_target->release();
    if (m_army != nullptr) m_army->release();
    if (m_screenObject != nullptr) m_screenObject->release();
    m_campaignSkills->release();
    m_floors->release();
    m_loot->release();
}

LevelCombatData* LevelCombatData::create(CCObject* level, int32_t mode)
{
    return new LevelCombatData(level, mode);
}

LevelCombatData* LevelCombatData::sharedLevelCombatData()
{
    return s_shared;
}

void LevelCombatData::setSharedLevelCombatData(LevelCombatData* fight)
{
    // The shared pointer keeps its own reference; null clears it.
    assignRetained(s_shared, fight);
}

void LevelCombatData::setTarget(CCObject* target)
{
    assignRetained(m_target, target);
}

void LevelCombatData::setArmy(TroopArmy* army)
{
    assignRetained(m_army, army);
}

void LevelCombatData::setScreenObject(CCObject* object)
{
    assignRetained(m_screenObject, object);
}

// Level, target, army, screen object and mode stay, since they do not come from the record.
void LevelCombatData::reset()
{
    std::fill(std::begin(m_params), std::end(m_params), 0);
    m_maxStrength = m_strength = m_strengthCounterpart = 0;
    m_mana = m_currentFloor = m_kills = m_totalEnemies = m_morale = 0;
    m_killValue = 0;
    m_campaignSkills->removeAllObjects();
    m_floors->removeAllObjects();
    m_loot->removeAllObjects();
}

bool LevelCombatData::readFromBuffer(MISocketBuffer* buffer)
{
    reset();
    // readFight fills the members as it goes, so the second reset wipes what a failed read has
    // left, such as the first floors of several.
    if (readFight(buffer)) return true;
    CCLog("fight record cut short or malformed");
    reset();
    return false;
}

bool LevelCombatData::readFight(MISocketBuffer* buffer)
{
    for (int32_t& param : m_params) param = buffer->readInt32();
    m_maxStrength = m_strength = buffer->readInt64();
    m_strengthCounterpart = buffer->readInt64();
    m_mana = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    const bool skillsRead = ModelRead::list(buffer, m_campaignSkills, kSkillBytes, [this](MISocketBuffer* b) -> CCObject* {
        auto* skill = new CampaignSkillData();
        if (!skill->readFromBuffer(b)) {
            skill->release();
            return nullptr;
        }
        // Value A of skill 10 counts in thousandths: strength 20000 with 150 gives 20000 * 150 /
        // 1000 = 3000, so both strengths become 23000. The bonus is added while the list is being
        // read, so another skill 10 after it would start from 23000.
        if (skill->getSkill() != nullptr && skill->getSkill()->getId() == 10) {
            int64_t product = 0;
            const int64_t valueA = skill->getValueA();
            const bool overflow = __builtin_mul_overflow(m_maxStrength, valueA, &product);
            // If the product overflows, its sign still follows from the factors: equal signs give
            // the highest value, unequal ones the lowest.
            const int64_t bonus = overflow ? ((m_maxStrength > 0) == (valueA > 0) ? INT64_MAX : INT64_MIN) : product / 1000;
            m_maxStrength = add64Capped(m_maxStrength, bonus);
            m_strength = add64Capped(m_strength, bonus);
        }
        return skill;
    });
    if (!skillsRead) return false;
    auto* rewards = new CCArray();
    auto* places = new CCArray();
    bool read = ModelRead::list(buffer, rewards, kRewardBytes, [](MISocketBuffer* b) -> CCObject* { return Reward::createFromBuffer(b); });
    // -1 stands for failure, so a bad reward list skips the floors but still reaches the releases
    // at the end.
    const int32_t floors = read ? ModelRead::count(buffer, kFloorBytes) : -1;
    read = floors >= 0;
    if (read) {
        // Only the first floor's entrance is drawn. 6 and 5 are FloorCombatData's columns and
        // rows, and a product rounded up to either becomes 0.
        int32_t column = static_cast<int32_t>(MIRandom::unit() * 6);
        int32_t row = static_cast<int32_t>(MIRandom::unit() * 5);
        if (column >= 6) column = 0;
        if (row >= 5) row = 0;
        for (int32_t j = 0; j < floors && read; ++j) {
            FloorCombatData* floor = FloorCombatData::create();
            read = floor->generate(buffer, row, column, j == floors - 1);
            if (read) {
                m_floors->addObject(floor);
                m_totalEnemies += static_cast<int32_t>(floor->getEnemies()->count());
                // The free tiles of all floors end up in one list, so one reward can be spread
                // over several floors. Tiles with an enemy but no drop are among them.
                places->addObjectsFromArray(floor->getAvailableSlots());
                // The next floor is entered where this one is left: an exit at (3, 2) makes (3, 2)
                // the next entrance.
                row = floor->getExitSlot()->getRow();
                column = floor->getExitSlot()->getColumn();
            }
            // A floor that was read lives on in m_floors; a refused one is destroyed here.
            floor->release();
        }
    }
    if (read) {
        m_kills = 0;
        m_morale = 1000;
        // Loot comes last because it may use only tiles that stairs, flags, scrolls and the other
        // drops have not taken.
        spreadLoot(rewards, places);
    }
    rewards->release();
    places->release();
    return read;
}

void LevelCombatData::spreadLoot(CCArray* rewards, CCArray* places)
{
    auto* level = dynamic_cast<Level*>(m_level);
    for (unsigned int i = 0; i < rewards->count(); ++i) {
        auto* reward = static_cast<Reward*>(rewards->objectAtIndex(i));
        const int32_t type = reward->getType();
        if (type < 1 || type > 3) continue;
        const int64_t piece = level != nullptr ? level->getRewardAmount(reward) : 0;
        const int64_t amount = reward->getAmount();
        // An amount of 1000 with a piece of 250 makes 4 pieces. A piece of 0, as when m_level is
        // not a Level, puts the whole amount on one tile.
        const int64_t pieces = piece != 0 ? amount / piece : 1;
        // Each piece takes a tile; the loot that finds none left is not placed.
        for (int64_t k = 0; k < pieces && places->count() > 0; ++k) {
            Reward* part = withAmount(reward, piece != 0 ? piece : amount);
            auto* slot = static_cast<LevelSlot*>(FloorCombatData::pickRandom(places));
            LevelSlotDrop* drop = LevelSlotDrop::create(0, part);
            slot->setDrop(drop);
            drop->release();
            part->release();
            places->removeObject(slot);
        }
    }
}

CampaignSkillData* LevelCombatData::getCampaignSkill(int32_t skillId) const
{
    for (unsigned int i = 0; i < m_campaignSkills->count(); ++i) {
        auto* skill = static_cast<CampaignSkillData*>(m_campaignSkills->objectAtIndex(i));
        if (skill->getSkill() != nullptr && skill->getSkill()->getId() == skillId) return skill;
    }
    return nullptr;
}

FloorCombatData* LevelCombatData::getCurrentFloor() const
{
    // The sign is tested before the cast, which would turn -1 into a huge index. Before a record
    // is read there are no floors and the result is null.
    if (m_currentFloor < 0 || static_cast<unsigned int>(m_currentFloor) >= m_floors->count()) return nullptr;
    return static_cast<FloorCombatData*>(m_floors->objectAtIndex(static_cast<unsigned int>(m_currentFloor)));
}

void LevelCombatData::addStrength(int64_t delta)
{
    const int64_t before = m_strength;
    const int64_t strength = add64Capped(m_strength, delta);
    // With maximum 1000, strength 900, counterpart 500 and delta 300, the strength stops at 1000.
    // The counterpart then loses the 100 really gained, not the 300 asked for, and becomes 400.
    m_strength = strength > m_maxStrength ? m_maxStrength : strength;
    // Whatever the strength gains or loses, the counterpart loses or gains, so their sum stays
    // as the server sent it.
    int64_t changed = 0;
    if (__builtin_sub_overflow(m_strength, before, &changed)) changed = m_strength > before ? INT64_MAX : INT64_MIN;
    int64_t counterpart = 0;
    if (__builtin_sub_overflow(m_strengthCounterpart, changed, &counterpart))
        counterpart = changed < 0 ? INT64_MAX : INT64_MIN;
    m_strengthCounterpart = counterpart;
}

// Call it once per enemy, because getProgressPercent divides this count by m_totalEnemies.
void LevelCombatData::onEnemyKilled(CampaignEnemyData* enemy)
{
    ++m_kills;
    m_killValue = add64Capped(m_killValue, enemy->getBigParam());
}

int32_t LevelCombatData::getProgressPercent() const
{
    // A fight without enemies has nothing to divide by.
    if (m_totalEnemies <= 0) return 0;
    // Widening before the multiplication keeps kills * 100 from overflowing. The division rounds
    // down: 7 of 9 gives 77, and a fight reaches 100 only when the kills equal the enemies.
    return static_cast<int32_t>(static_cast<int64_t>(m_kills) * 100 / m_totalEnemies);
}

int32_t LevelCombatData::getStarCount() const
{
    const int32_t* thresholds = CampaignCache::sharedCampaignCache()->getRankThresholds();
    const int32_t progress = getProgressPercent();
    // With thresholds[1] at 50 and thresholds[2] at 80, 77 percent gives 2 stars, 80 gives 3 and
    // 49 gives 1. Even a fight without a kill gets at least 1.
    if (progress >= thresholds[2]) return 3;
    if (progress < thresholds[1]) return 1;
    return 2;
}

void LevelCombatData::addLoot(Reward* reward)
{
    for (unsigned int i = 0; i < m_loot->count(); ++i) {
        auto* held = static_cast<Reward*>(m_loot->objectAtIndex(i));
        if (!sameThing(held, reward)) continue;
        if (auto* resource = dynamic_cast<RewardResource*>(held)) {
            resource->setResourceAmount(add64Capped(resource->getResourceAmount(), reward->getAmount()));
        } else if (auto* item = dynamic_cast<RewardItem*>(held)) {
            item->setItemAmount(add32Capped(item->getItemAmount(), reward->getAmount()));
        } else if (auto* craft = dynamic_cast<RewardGearCraft*>(held)) {
            craft->setCraftAmount(add32Capped(craft->getCraftAmount(), reward->getAmount()));
        }
        return;
    }
    // The first reward of its sort is kept as the object itself, not as a copy, so later additions
    // change the amount of the one passed in here.
    m_loot->addObject(reward);
}
