/*
 * Loads the troop table with its formula constants, then answers troop lookups and computes march
 * times, scout chances and scout costs. A load opens the file, drops the old data, reads the root
 * attributes and then the troops, in that order. The formulas combine those constants with levels
 * and effects from the PlayerLookup or with values passed in, mostly through wrapping helpers so
 * that integer overflow has a defined result. Before the first load the constants are 0 and there
 * is no troop list.
 */
#include "data/troops/TroopCache.h"

#include <tinyxml.h>

#include <cmath>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/DataRecords.h"
#include "data/RecordReader.h"
#include "data/WrappingMath.h"
#include "data/city/PlayerLookup.h"
#include "data/troops/Troop.h"

namespace {

TroopCache* s_shared = nullptr;

constexpr int32_t kStronghold = 0;
constexpr int32_t kScoutChanceEffect = 44;

int failed()
{
    CCLog("%s failed to init", "Troop");
    return 0;
}

}  // namespace

using namespace WrappingMath;

TroopCache* TroopCache::sharedTroopCache()
{
    if (s_shared == nullptr) s_shared = new TroopCache();
    return s_shared;
}

void TroopCache::purgeSharedTroopCache()
{
    // After a purge the next sharedTroopCache() creates a new, empty cache that has to be loaded
    // again.
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

TroopCache::~TroopCache()
{
    unload();
}

int TroopCache::load()
{
    DataRecords::Document document;
    const TiXmlElement* root = DataRecords::openRoot("troops.xml", "Troop", &document);
    if (root == nullptr) return 0;
    // Done only once the file has opened, so a failed open leaves the old troops in use. Troops
    // from the getters are not retained for the caller, so an unretained pointer must not be kept
    // across a load.
    unload();
    RecordReader attributes(root, nullptr);
    attributes.integer("heal_cost_ratio", &m_healCostRatio)
        .integer("move_numerator", &m_moveNumerator)
        .integer("move_speed_base", &m_moveSpeedBase)
        .integer("move_speed_factor", &m_moveSpeedFactor)
        .integer("scout_speed", &m_scoutSpeed)
        .integer("scout_chance_base", &m_scoutChanceBase)
        .integer("scout_chance_level_factor", &m_scoutChanceLevelFactor)
        .integer64("scout_cost_base_factor_a", &m_scoutCostBaseFactorA)
        .integer64("scout_cost_base_factor_b", &m_scoutCostBaseFactorB)
        .integer64("scout_cost_level_delta_factor", &m_scoutCostLevelDeltaFactor)
        .string("scout_animation", &m_scoutAnimation);
    if (!attributes.ok()) return failed();
    m_troops = RecordReader::newArray();
    return RecordReader::readChildren<Troop>(root, "troop", m_troops, "Troop") ? 1 : 0;
}

void TroopCache::unload()
{
    RecordReader::drop(&m_troops);
    // Cleared after the release because unload() runs again on the next load and in the
    // destructor.
    if (m_scoutAnimation != nullptr) {
        m_scoutAnimation->release();
        m_scoutAnimation = nullptr;
    }
}

Troop* TroopCache::getTroop(int32_t id) const
{
    Troop* troop = RecordReader::findById<Troop>(m_troops, id);
    if (troop == nullptr) CCLog("[TroopCache::getTroop]wrong troop id:%d", id);
    return troop;
}

Troop* TroopCache::getBestUnlockedTroop(int32_t type, const PlayerLookup& player) const
{
    Troop* best = nullptr;
    if (m_troops == nullptr) return best;
    for (unsigned int i = 0; i < m_troops->count(); ++i) {
        auto* troop = static_cast<Troop*>(m_troops->objectAtIndex(i));
        if (troop->getType() != type || !troop->isUnlocked(player)) continue;
        // The strict comparison keeps the earlier troop on a tie: of tiers 2, 3 and 3 in file
        // order, the second troop wins.
        if (best == nullptr || troop->getTier() > best->getTier()) best = troop;
    }
    return best;
}

int32_t TroopCache::getMaxTier() const
{
    int32_t tier = 0;
    if (m_troops == nullptr) return tier;
    for (unsigned int i = 0; i < m_troops->count(); ++i) {
        const int32_t troopTier = static_cast<Troop*>(m_troops->objectAtIndex(i))->getTier();
        if (troopTier > tier) tier = troopTier;
    }
    return tier;
}

int64_t TroopCache::getMarchTime(int32_t row1, int32_t column1, int32_t row2, int32_t column2, int32_t speed,
                                 int32_t bonus) const
{
    const int32_t rowDelta = sub32(row1, row2);
    const int32_t columnDelta = sub32(column1, column2);
    // From (10, 20) to (13, 24) the deltas are -3 and -4, so the square is 9 + 16 = 25 and the
    // distance 5.
    const int32_t squared = add32(mul32(rowDelta, rowDelta), mul32(columnDelta, columnDelta));
    // A square wrapped negative has the root NaN: no time, below.
    return getMarchTimeForDistance(std::sqrt(static_cast<float>(squared)), speed, bonus);
}

int64_t TroopCache::getMarchTimeForDistance(float distance, int32_t speed, int32_t bonus) const
{
    // The bonus scales the speed by (1000 + bonus) / 1000. With base 10, factor 2, speed 20 and
    // bonus 200 the rate is 1200 x 50 / 1000 = 60.
    const int32_t rate =
        mul32(add32(bonus, 1000), add32(m_moveSpeedBase, mul32(m_moveSpeedFactor, speed))) / 1000;
    // This also keeps zero out of the division below; a positive product under 1000 truncates to 0
    // and ends here too.
    if (rate <= 0) return -1;
    const float time = static_cast<float>(m_moveNumerator) * distance / static_cast<float>(rate);
    // Anything outside the int64 range (or not a number) cannot be converted.
    if (!(time >= -9.2e18f && time <= 9.2e18f)) return -1;
    // The fraction is dropped, so 12.9 becomes 12.
    return static_cast<int64_t>(time);
}

int32_t TroopCache::getScoutChance(int32_t targetLevel, const PlayerLookup& player) const
{
    const int32_t stronghold = player.getBuildingLevel(kStronghold);
    int32_t chance = m_scoutChanceBase;
    // The level difference is negative here, so a positive factor lowers the chance: base 800,
    // factor 50 and level 7 against 10 give 800 - 150 = 650. An equal or higher stronghold earns
    // nothing extra.
    if (stronghold < targetLevel) {
        chance = add32(chance, mul32(sub32(stronghold, targetLevel), m_scoutChanceLevelFactor));
    }
    chance = add32(chance, player.getEffectValue(kScoutChanceEffect));
    // Only the lower end is limited, so callers can receive more than 1000.
    return chance < 0 ? 0 : chance;
}

int64_t TroopCache::getScoutCost(int32_t targetLevel, const PlayerLookup& player) const
{
    // Both levels are widened to 64 bits so that the plain subtraction below cannot overflow.
    const int64_t level = targetLevel;
    const int64_t stronghold = player.getBuildingLevel(kStronghold);
    // With level 10, A = 2 and B = 30 this is 10 x (30 + 20) = 500. A stronghold of 7 and a delta
    // factor of 4 then add 10 x 3 x 4 = 120, making 620.
    int64_t cost = mul64(level, add64(m_scoutCostBaseFactorB, mul64(level, m_scoutCostBaseFactorA)));
    if (stronghold < level)
        cost = add64(cost, mul64(mul64(level, level - stronghold), m_scoutCostLevelDeltaFactor));
    return cost;
}
