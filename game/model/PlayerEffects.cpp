/*
 * Adds up the player's bonuses and derives from them the hourly rates, food upkeep, current
 * stores, troop figures, durations and power. An effect total gathers one effect type from
 * buildings, research, hero skills, VIP, gear and titles, plus an item boost on request. A store
 * is kept as an amount with a time stamp: getFood and its siblings count forward from the stamp
 * without saving the result, while updateResources writes amount and stamp back together. The
 * current rates are applied to the whole time since the stamp, so the stores need folding before
 * workers, troops or other rate inputs change.
 */
#include "model/Player.h"

#include <algorithm>
#include <cmath>

#include "core/CCArray.h"
#include "data/Effect.h"
#include "data/EffectData.h"
#include "data/GameData.h"
#include "data/VIP.h"
#include "data/VIPCache.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingData.h"
#include "data/city/BuildingLevel.h"
#include "data/city/PrisonerParam.h"
#include "data/city/PrisonerPrestigeLevel.h"
#include "data/city/ResearchData.h"
#include "data/city/ResearchLevel.h"
#include "data/city/WonderTitle.h"
#include "data/gear/Gear.h"
#include "data/gear/GearData.h"
#include "data/heroes/HeroSkill.h"
#include "data/heroes/HeroSkillData.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopData.h"
#include "framework/MIUtils.h"
#include "model/Hero.h"

namespace {

constexpr int64_t kMillisPerHour = 3600000;

// The totals are sums in 32-bit arithmetic that wrap, as the server's do; the wrap is spelled
// out so that no signed overflow happens.
int32_t add32(int32_t a, int64_t b)
{
    // Going through unsigned keeps the low 32 bits, so 2147483647 plus 1 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(static_cast<uint64_t>(b)));
}

int32_t mul32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// x * y / d in 64 bits, with the product kept from overflowing on values from the wire; d is
// never 0.
int64_t mulDiv(int64_t x, int64_t y, int64_t d)
{
    // The quotient is cut toward zero, then clamped, so a result out of range sticks at the limit
    // instead of changing sign. For example 1501 * 1250 / 1000 gives 1876.
    const __int128 value = static_cast<__int128>(x) * y / d;
    if (value > INT64_MAX) return INT64_MAX;
    if (value < INT64_MIN) return INT64_MIN;
    return static_cast<int64_t>(value);
}

int64_t addCapped(int64_t a, int64_t b)
{
    int64_t sum = 0;
    // An overflow needs both operands to have the same sign, so the sign of b alone tells which
    // limit was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

int64_t sumEffects(CCArray* effects, int32_t type)
{
    int64_t sum = 0;
    for (unsigned int i = 0; i < effects->count(); ++i) {
        auto* effect = static_cast<Effect*>(effects->objectAtIndex(i));
        // The sum wraps at each step, so the result fits 32 bits even though it is returned as 64.
        if (effect->getType() == type) sum = add32(static_cast<int32_t>(sum), effect->getParam());
    }
    return sum;
}

// Types that getEffectValue reports as 0 while the army starves. The types asked for while
// resources are folded (3, 5, 7, 9, 29, 30, 31, 33 and 35) must stay out of this set:
// getEffectValue would otherwise call updateResources from inside itself without end.
bool isCombatType(int32_t type)
{
    return (type >= 18 && type <= 25) || type == 27 || type == 36 || (type >= 39 && type <= 43);
}

// The player's troop list holds only troops the table knows (unknown ones are dropped as read).
bool isUnitKind(Troop* troop)
{
    return troop->getType() >= 0 && troop->getType() <= 3;
}

}  // namespace

int64_t Player::getBuildingEffectValue(int32_t type) const
{
    int32_t sum = 0;
    for (unsigned int i = 0; i < m_buildings->count(); ++i) {
        // Lower levels are not added, so the effect list of a level has to carry the building's
        // full bonus at that level.
        BuildingLevel* level = static_cast<BuildingData*>(m_buildings->objectAtIndex(i))->getCurrentLevel();
        if (level != nullptr) sum = add32(sum, sumEffects(level->getEffects(), type));
    }
    return sum;
}

int64_t Player::getResearchEffectValue(int32_t type) const
{
    int32_t sum = 0;
    for (unsigned int i = 0; i < m_researches->count(); ++i) {
        ResearchLevel* level = static_cast<ResearchData*>(m_researches->objectAtIndex(i))->getCurrentLevel();
        if (level != nullptr) sum = add32(sum, sumEffects(level->getEffects(), type));
    }
    return sum;
}

int64_t Player::getHeroSkillEffectValue(int32_t type) const
{
    // A reply read first into a player of its own, to see it whole, brings that player's
    // resources up to date: it has no hero.
    if (m_hero == nullptr) return 0;
    int32_t sum = 0;
    CCArray* skills = m_hero->getSkills();
    for (unsigned int i = 0; i < skills->count(); ++i) {
        auto* learned = static_cast<HeroSkillData*>(skills->objectAtIndex(i));
        HeroSkill* skill = learned->getHeroSkill();
        // A skill serves a single effect type, and its amount depends on the level the hero has
        // learned.
        if (skill != nullptr && skill->getEffectType() == type)
            sum = add32(sum, skill->getValueAtLevel(learned->getLevel()));
    }
    return sum;
}

int64_t Player::getVIPEffectValue(int32_t type) const
{
    // A push before the first login brings a stand-in's resources up to date: no current player.
    Player* current = sharedPlayer();
    if (current == nullptr) return 0;
    // The tier follows the shared player's charged gold, whichever player object is asked.
    VIP* vip = VIPCache::sharedVIPCache()->getVIPForGoldCharged(current->getGoldCharged());
    return vip != nullptr ? sumEffects(vip->getEffects(), type) : 0;
}

int64_t Player::getGearEffectValue(int32_t type) const
{
    // One gear per slot counts, with the gems set in it; empty slots add nothing.
    CCArray* equipped = getEquippedGears();
    int32_t sum = 0;
    for (unsigned int i = 0; i < equipped->count(); ++i) {
        auto* gear = static_cast<GearData*>(equipped->objectAtIndex(i));
        if (gear->getGear() == nullptr) continue;
        sum = add32(sum, gear->getEffectValue(type));
        sum = add32(sum, gear->getGemEffectValue(type));
    }
    return sum;
}

int64_t Player::getWonderTitleEffectValue(int32_t type) const
{
    return m_wonderTitle != nullptr ? sumEffects(m_wonderTitle->getEffects(), type) : 0;
}

int64_t Player::getTitleEffectValue(int32_t type) const
{
    PrisonerPrestigeLevel* level = PrisonerParam::sharedPrisonerParam()->getPrestigeLevel(m_prestige);
    return level != nullptr ? sumEffects(level->getEffects(), type) : 0;
}

// Reads the boost without touching the list: an expired one counts as 0 but stays, whereas
// getEffectValue removes it.
int64_t Player::getItemBoostValue(int32_t type) const
{
    EffectData* boost = getBoost(type);
    return boost != nullptr && boost->getRemainingTime() > 0 ? boost->getParam() : 0;
}

// Pass 1 for withBoost to include the item boost. The resource counting passes 0 for production
// and relief, because it spreads the boost over the time it was active and would otherwise count
// it twice.
int64_t Player::getEffectValue(int32_t type, int32_t withBoost)
{
    if (isCombatType(type)) {
        // A starving army fights with nothing.
        updateResources();
        // Both conditions must hold: a player with 0 food who makes 500 an hour and eats 400 keeps
        // the bonuses. The fold comes first because the boosted rates asked for here may drop an
        // expired boost whose last stretch still has to be counted.
        if (getFood() <= 0 && getFoodProductionPerHour(1) < getFoodUpkeep(1)) return 0;
    }
    int32_t sum = 0;
    sum = add32(sum, getBuildingEffectValue(type));
    sum = add32(sum, getResearchEffectValue(type));
    sum = add32(sum, getHeroSkillEffectValue(type));
    sum = add32(sum, getVIPEffectValue(type));
    sum = add32(sum, getGearEffectValue(type));
    sum = add32(sum, getWonderTitleEffectValue(type));
    sum = add32(sum, getTitleEffectValue(type));
    if (withBoost == 1) {
        if (EffectData* boost = getBoost(type)) {
            if (boost->getRemainingTime() == 0) {
                // The pointer is not used after this, since the list may have held the last
                // reference.
                m_boosts->removeObject(boost);
            } else {
                sum = add32(sum, boost->getParam());
            }
        }
    }
    return sum;
}

// Includes the item boost. The total already fits 32 bits, so narrowing loses nothing. For a
// combat type the call also folds the resources, so asking through a const view can still change
// stores and stamps.
int32_t Player::getEffectValue(int32_t effectType) const
{
    // The rules of the data tables ask through a const view; the totals may drop an expired
    // boost, which the player is free to do.
    return static_cast<int32_t>(const_cast<Player*>(this)->getEffectValue(effectType, 1));
}

int32_t Player::getIdleWorkerCount()
{
    // Effect 1 gives the total number of workers. With 100 of them and 40, 20, 10 and 10 assigned,
    // 20 are idle; the result is negative when more are assigned than the total allows.
    const int64_t idle = getEffectValue(1, 1) - static_cast<int64_t>(m_farmers) - m_miners - m_merchants - m_officers;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(idle)));
}

int32_t Player::getFoodWorkerProduction() const
{
    return mul32(m_farmers, BuildingCache::sharedBuildingCache()->getFoodProductionEachFarmerPerHour());
}

int32_t Player::getSilverWorkerProduction() const
{
    return mul32(m_merchants, BuildingCache::sharedBuildingCache()->getSilverProductionEachMerchantPerHour());
}

int32_t Player::getOreWorkerProduction() const
{
    return mul32(m_miners, BuildingCache::sharedBuildingCache()->getOreProductionEachMinerPerHour());
}

int32_t Player::getMilitiaWorkerProduction() const
{
    // The rate is stated per ten hours, and the division comes last to lose less: 7 officers at 5
    // give 35, hence 3 an hour.
    return mul32(m_officers, BuildingCache::sharedBuildingCache()->getMilitiaProductionEachOfficerEveryTenHour()) / 10;
}

int64_t Player::getFoodProductionPerHour(int32_t withBoost)
{
    // Bonuses are in thousandths: a base of 1200 with a total of 250 gives 1200 * 1250 / 1000 =
    // 1500. The other three production rates work the same way.
    return mulDiv(getFoodWorkerProduction(), 1000 + getEffectValue(30, withBoost), 1000);
}

int64_t Player::getSilverProductionPerHour(int32_t withBoost)
{
    return mulDiv(getSilverWorkerProduction(), 1000 + getEffectValue(29, withBoost), 1000);
}

int64_t Player::getOreProductionPerHour(int32_t withBoost)
{
    return mulDiv(getOreWorkerProduction(), 1000 + getEffectValue(31, withBoost), 1000);
}

int64_t Player::getMilitiaProductionPerHour(int32_t withBoost)
{
    return mulDiv(getMilitiaWorkerProduction(), 1000 + getEffectValue(35, withBoost), 1000);
}

int64_t Player::getTroopUpkeep() const
{
    int64_t upkeep = 0;
    for (unsigned int i = 0; i < m_troops->count(); ++i) {
        auto* held = static_cast<TroopData*>(m_troops->objectAtIndex(i));
        if (!isUnitKind(held->getTroop())) continue;
        // Dispatched units eat as well as those at home. Wounded ones are left out, and so are
        // troops outside types 0 to 3.
        const int64_t units = static_cast<int64_t>(held->getCount()) + held->getOtherCount();
        upkeep = addCapped(upkeep, mulDiv(units, held->getTroop()->getUpkeep(), 1));
    }
    return upkeep;
}

int64_t Player::getFoodUpkeep(int32_t withBoost)
{
    // Effect 33 lowers the upkeep: 800 an hour with a total of 100 becomes 720.
    return mulDiv(getTroopUpkeep(), 1000 - getEffectValue(33, withBoost), 1000);
}

namespace {

// A flow of a store and the item boost of its type, read once so that the amount can be counted
// at any time since the stamp.
struct Flow
{
    // The rate without the item boost, which boostShare adds separately.
    int64_t perHour = 0;
    bool boosted = false;
    int64_t boostValue = 0;
    // Clock time in milliseconds, on the same scale as the stamps.
    int64_t boostEnd = 0;
};

struct Accrual
{
    int64_t cap = 0;
    Flow made;
    bool food = false;
    Flow eaten;  // the troops' food an hour, after the relief
    int64_t relief = 0;
};

// A boost's share, prorated to the part of the interval it was active.
int64_t boostShare(const Flow& flow, int64_t base, int64_t stamp, int64_t dt)
{
    if (!flow.boosted) return 0;
    int64_t share = mulDiv(base, flow.boostValue, 1000);
    // A boost that ends inside the interval counts for its active part alone. With a base of 600
    // over an hour and a value of 250, the full share is 150; if it ended 15 minutes after the
    // stamp, 37 remains. The check on dt avoids a division by 0.
    if (flow.boostEnd <= stamp + dt) share = dt == 0 ? 0 : mulDiv(share, flow.boostEnd - stamp, dt);
    return share;
}

// The amount `dt` after the stamp; `limited` tells whether the capacity or 0 cut it.
int64_t amountAt(const Accrual& a, int64_t stored, int64_t stamp, int64_t dt, bool* limited)
{
    const int64_t produced = mulDiv(a.made.perHour, dt, kMillisPerHour);
    int64_t total = addCapped(addCapped(stored, produced), boostShare(a.made, produced, stamp, dt));
    if (a.food) {
        const int64_t consumed = mulDiv(a.eaten.perHour, dt, kMillisPerHour);
        total = addCapped(total, -consumed);
        total = addCapped(total, mulDiv(consumed, a.relief, 1000));
        // A boost on consumption gives food back, so its share is added, not subtracted.
        total = addCapped(total, boostShare(a.eaten, consumed, stamp, dt));
    }
    // A store already above its capacity is not cut down, but it cannot grow: with 1200 stored and
    // a capacity of 1000 the limit is 1200.
    const int64_t limit = stored < a.cap ? a.cap : stored;
    const int64_t amount = std::max<int64_t>(0, std::min(total, limit));
    if (limited != nullptr) *limited = amount != total;
    return amount;
}

// How far a fold moves the stamp: only as far as the whole units it added took, so the part
// of a unit begun is counted by the next fold instead of being dropped (a store at a low rate,
// folded often, would otherwise never rise). What is kept is at most the time one unit of the
// faster flow takes, so a rate changed after the fold acts on no more than that.
int64_t foldedTime(const Accrual& a, int64_t stored, int64_t stamp, int64_t dt, int64_t amount, bool limited)
{
    // For food both flows are added by size, since either one can change the amount by a unit.
    const int64_t perHour = addCapped(std::max<int64_t>(0, a.made.perHour), a.food ? std::max<int64_t>(0, a.eaten.perHour) : 0);
    // When the capacity or 0 cut the amount, the surplus is lost and there is no part of a unit to
    // keep, so all the time is used up. The same goes for a flow that stands still.
    if (limited || perHour <= 0 || dt <= 0) return dt;
    const bool rising = amount >= stored;
    int64_t lo = 0;
    int64_t hi = dt;  // the amount at `hi` is always reached
    // Searches for the earliest time that already gives the final amount. At 60 an hour and 90000
    // ms the amount is 1, first reached at 60000 ms, so the stamp moves by that much and 30000 ms
    // wait for the next fold.
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        const int64_t at = amountAt(a, stored, stamp, mid, nullptr);
        if (rising ? at >= amount : at <= amount) hi = mid;
        else lo = mid + 1;
    }
    const int64_t unit = mulDiv(kMillisPerHour, 1, perHour) + 1;
    // The lower bound matters when production and consumption nearly cancel out. With 100 an hour
    // each way the amount may equal the stored one at time 0, yet the stamp must still advance to
    // within 18001 ms of now. It also covers food totals that wobble because the two flows are
    // rounded separately.
    return std::max(hi, dt - std::min(dt, unit));
}

}  // namespace

// Counts one store from its stamp to now. The production passed in must exclude the item boost.
// With foldTo null this is a plain reading; otherwise foldTo receives the new stamp, which the
// caller has to save together with the returned amount.
int64_t Player::accrue(int64_t stored, int64_t stamp, int32_t capacityType, int32_t boostType, int64_t production,
                       bool food, int64_t* foldTo)
{
    Accrual a;
    a.cap = getEffectValue(capacityType, 1);
    const int64_t now = currentTimeMillis();
    // A clock that stands behind the stamp counts as no time passed, so a store cannot run
    // backwards.
    const int64_t dt = now > stamp ? now - stamp : 0;
    // A boost that ended before the stamp is dropped.
    auto flowOf = [&](int32_t type, int64_t perHour) {
        Flow flow;
        flow.perHour = perHour;
        EffectData* boost = getBoost(type);
        if (boost == nullptr) return flow;
        // A boost that has expired after the stamp is kept for now, because part of the interval
        // still earns its share.
        if (boost->getRemainingTime() == 0 && boost->getEndTime() <= stamp) {
            m_boosts->removeObject(boost);
            return flow;
        }
        flow.boosted = true;
        flow.boostValue = boost->getParam();
        flow.boostEnd = boost->getEndTime();
        return flow;
    };
    a.made = flowOf(boostType, production);
    if (food) {
        a.food = true;
        // Read without the item boost, which flowOf carries separately so that it can be prorated.
        a.relief = getEffectValue(33, 0);
        a.eaten = flowOf(33, mulDiv(getTroopUpkeep(), 1000 - a.relief, 1000));
    }
    bool limited = false;
    const int64_t amount = amountAt(a, stored, stamp, dt, &limited);
    if (foldTo != nullptr) *foldTo = stamp + foldedTime(a, stored, stamp, dt, amount, limited);
    return amount;
}

int64_t Player::getFood()
{
    return accrue(m_food, m_foodStamp, 7, 30, getFoodProductionPerHour(0), true);
}

int64_t Player::getSilver()
{
    return accrue(m_silver, m_silverStamp, 9, 29, getSilverProductionPerHour(0), false);
}

int64_t Player::getOre()
{
    return accrue(m_ore, m_oreStamp, 5, 31, getOreProductionPerHour(0), false);
}

int64_t Player::getMilitia()
{
    return accrue(m_militia, m_militiaStamp, 3, 35, getMilitiaProductionPerHour(0), false);
}

void Player::updateResources()
{
    // Each stamp moves only as far as the whole units folded in took (see foldedTime).
    int64_t stamp = 0;
    // Amount and stamp must be saved as a pair: a new amount with the old stamp would count the
    // same time again, and a new stamp with the old amount would lose it.
    m_food = accrue(m_food, m_foodStamp, 7, 30, getFoodProductionPerHour(0), true, &stamp);
    m_foodStamp = stamp;
    m_ore = accrue(m_ore, m_oreStamp, 5, 31, getOreProductionPerHour(0), false, &stamp);
    m_oreStamp = stamp;
    m_silver = accrue(m_silver, m_silverStamp, 9, 29, getSilverProductionPerHour(0), false, &stamp);
    m_silverStamp = stamp;
    m_militia = accrue(m_militia, m_militiaStamp, 3, 35, getMilitiaProductionPerHour(0), false, &stamp);
    m_militiaStamp = stamp;
}

int32_t Player::getTotalTroopCount() const
{
    int32_t total = 0;
    for (unsigned int i = 0; i < m_troops->count(); ++i) {
        auto* held = static_cast<TroopData*>(m_troops->objectAtIndex(i));
        // Counts units at home; wounded and dispatched ones have their own totals below.
        if (isUnitKind(held->getTroop())) total = add32(total, held->getCount());
    }
    return total;
}

int32_t Player::getTrapCount() const
{
    int32_t total = 0;
    for (unsigned int i = 0; i < m_troops->count(); ++i) {
        auto* held = static_cast<TroopData*>(m_troops->objectAtIndex(i));
        // Type 4 lies outside isUnitKind, so these are missing from the troop, upkeep and load
        // totals, though calculatePower does count them.
        if (held->getTroop()->getType() == 4) total = add32(total, held->getCount());
    }
    return total;
}

int32_t Player::getWoundedCount() const
{
    int32_t total = 0;
    for (unsigned int i = 0; i < m_troops->count(); ++i) {
        auto* held = static_cast<TroopData*>(m_troops->objectAtIndex(i));
        if (isUnitKind(held->getTroop())) total = add32(total, held->getWoundedCount());
    }
    return total;
}

int32_t Player::getDispatchedTroopCount() const
{
    int32_t total = 0;
    for (unsigned int i = 0; i < m_troops->count(); ++i) {
        auto* held = static_cast<TroopData*>(m_troops->objectAtIndex(i));
        if (isUnitKind(held->getTroop())) total = add32(total, held->getOtherCount());
    }
    return total;
}

int64_t Player::getTroopLoad()
{
    int64_t load = 0;
    for (unsigned int i = 0; i < m_troops->count(); ++i) {
        auto* held = static_cast<TroopData*>(m_troops->objectAtIndex(i));
        if (isUnitKind(held->getTroop()))
            load = addCapped(load, static_cast<int64_t>(held->getCount()) * held->getTroop()->getLoad());
    }
    // Effect 36 is a combat type: a starving army keeps its base load but loses the bonus, and the
    // call folds the resources.
    return mulDiv(load, 1000 + getEffectValue(36, 1), 1000);
}

// The steps apply in order: flat bonus, then the ratio, then the penalty for a captured hero. A
// base of 500 plus 100, raised by 200 thousandths, gives 720; a penalty of 100 leaves 648. A hero
// must be set.
int32_t Player::getTroopSize()
{
    const int32_t size = add32(m_baseTroopSize, getEffectValue(0, 1));
    int32_t result = static_cast<int32_t>(mulDiv(size, 1000 + getEffectValue(28, 1), 1000));
    if (m_hero->isCaptured()) {
        const int32_t penalty = PrisonerParam::sharedPrisonerParam()->getCapturedTroopSizeRatioPenalty();
        result = static_cast<int32_t>(mulDiv(result, 1000 - static_cast<int64_t>(penalty), 1000));
    }
    return result;
}

int32_t Player::getRemainingTroopSizeUpgrades()
{
    // Effect 45 is the number of upgrades allowed, from which those already used are taken.
    return add32(static_cast<int32_t>(getEffectValue(45, 1)), -static_cast<int64_t>(m_troopSizeUpgrades));
}

int64_t Player::getBuildDuration(int64_t duration)
{
    // A total of 150 turns 3600000 into 3060000. The result keeps the unit of the input; the two
    // durations below follow the same formula with their own effect type.
    return mulDiv(duration, 1000 - getEffectValue(37, 1), 1000);
}

int64_t Player::getResearchDuration(int64_t duration)
{
    return mulDiv(duration, 1000 - getEffectValue(17, 1), 1000);
}

int64_t Player::getTrapBuildDuration(int64_t duration)
{
    return mulDiv(duration, 1000 - getEffectValue(38, 1), 1000);
}

int64_t Player::getFreeSpeedUpTime()
{
    Player* current = sharedPlayer();
    const bool vip = VIPCache::sharedVIPCache()->getVIPForGoldCharged(current->getGoldCharged()) != nullptr;
    // With a VIP tier the effect total decides, from whatever source it comes; without one the
    // fixed game setting applies. A current player must exist.
    return vip ? getEffectValue(49, 1) : GameData::sharedGameData()->getPendingOrderFreeSpeedUpDuration();
}

int32_t Player::calculateCasinoChips()
{
    BuildingCache* buildings = BuildingCache::sharedBuildingCache();
    const int64_t capacity = buildings->getCasinoChipCapacity();
    // Chips at or above the capacity are returned as they are, so an excess is neither cut nor
    // increased.
    if (m_casinoChips >= capacity) return m_casinoChips;
    const int64_t now = currentTimeMillis();
    const int64_t elapsed = now > m_casinoChipTime ? now - m_casinoChipTime : 0;
    const int64_t perHourScaled = mulDiv(buildings->getCasinoChipProductionPerHour(), elapsed, 1);
    // Hours and thousandths are divided out in one step, so rounding happens once. At 10 an hour,
    // 1800000 ms and a bonus of 200, this is 18000000 * 1200 / 3600000000 = 6.
    const int64_t gained = mulDiv(perHourScaled, 1000 + getEffectValue(51, 1), kMillisPerHour * 1000);
    const int64_t chips = addCapped(m_casinoChips, gained);
    return static_cast<int32_t>(chips < capacity ? chips : capacity);
}

void Player::restartCasinoChipClock()
{
    // The chips must be counted before the clock is reset, or the time since the old stamp would
    // earn nothing.
    m_casinoChips = calculateCasinoChips();
    m_casinoChipTime = currentTimeMillis();
}

// Adds the square root of the troop score to linear terms for building, research, hero and gear
// levels, so a growing army counts for less and less per unit.
int64_t Player::calculatePower()
{
    GameData* data = GameData::sharedGameData();
    int64_t score = 0;
    for (unsigned int i = 0; i < m_troops->count(); ++i) {
        auto* held = static_cast<TroopData*>(m_troops->objectAtIndex(i));
        // Wounded and dispatched units keep their share of the score.
        const int64_t units = static_cast<int64_t>(held->getCount()) + held->getOtherCount() + held->getWoundedCount();
        score = addCapped(score, mulDiv(units, held->getTroop()->getScore(), 1));
    }
    // A score of 2500 gives 50. The test keeps a negative score away from the square root.
    int64_t power = score > 0 ? static_cast<int64_t>(std::sqrt(static_cast<double>(score))) : 0;
    for (unsigned int i = 0; i < m_buildings->count(); ++i) {
        const int64_t level = static_cast<BuildingData*>(m_buildings->objectAtIndex(i))->getLevel();
        power = addCapped(power, level * data->getPowerBuildingLevelFactor());
    }
    // The point table starts at level 1, hence the index one lower; a level outside the table adds
    // nothing.
    if (m_hero->getLevel() >= 1 && m_hero->getLevel() <= data->getHeroLevelCount()) {
        const int64_t points = data->getHeroSkillPointTotal()[m_hero->getLevel() - 1];
        power = addCapped(power, points * data->getPowerSkillPointFactor());
    }
    for (unsigned int i = 0; i < m_researches->count(); ++i) {
        const int64_t level = static_cast<ResearchData*>(m_researches->objectAtIndex(i))->getLevel();
        power = addCapped(power, level * data->getPowerResearchFactor());
    }
    const int32_t factorC = data->getPowerGearFactorC();
    for (unsigned int i = 0; i < m_gears->count(); ++i) {
        auto* gear = static_cast<GearData*>(m_gears->objectAtIndex(i));
        // A factor of 0 would divide by zero below, so gear then adds nothing.
        if (!gear->isEquipped() || gear->getGear() == nullptr || factorC == 0) continue;
        // Per gear in 32 bits, as the server does, with the wrap spelled out.
        const int32_t weight = add32(data->getPowerGearFactorA(), mul32(gear->getQuality(), data->getPowerGearFactorB()));
        const int32_t product = mul32(gear->getGear()->getLevel(), weight);
        // INT32_MIN divided by -1 does not fit 32 bits, so the wrapped value is used directly. In
        // the usual case a level 10 gear with weight 35 and factor 7 adds 50.
        const int32_t part = factorC == -1 && product == INT32_MIN ? product : product / factorC;
        power = addCapped(power, part);
    }
    return power;
}
