/*
 * Reckons a city's four stores from rates and elapsed time instead of ticking. read builds tables
 * of effects from the bundle once, rates sums those that apply to a player, and accrue turns the
 * rates and the time since a store's stamp into an amount. at does this on a copy for a look at
 * the present, while fold writes the result back and moves the stamps. Code that changes workers,
 * buildings, researches, titles, boosts or troops must fold first, or the new rates would count
 * for time already past. Remainders of divisions are carried in the player, so frequent folds lose
 * nothing to rounding.
 */
#include "city/ServerProduction.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "city/ServerWonder.h"
#include "service/BundleXml.h"
#include "service/Wrap32.h"

namespace {

constexpr int64_t kMillisPerHour = 3600000;

// The effects by name, at their place in a level's effects.
constexpr const char* kEffectNames[] = {
    "food_capacity",   "silver_capacity",   "ore_capacity",   "militia_capacity",
    "food_production", "silver_production", "ore_production", "militia_production",
    "food_upkeep",
};
// The place of \"food_upkeep\" in the names above, behind four capacities and four productions. It
// has to stay equal to twice kStores, the last place of Effects.
constexpr size_t kUpkeepEffect = 8;
// The client's numbers of the same effects, as item boosts carry them.
constexpr int32_t kProductionTypes[] = {30, 29, 31, 35};
constexpr int32_t kUpkeepType = 33;

// This table and the two below follow the order of the Store enum, since one index picks the rate,
// the workers and the amount of the same store.
constexpr const char* kPerWorker[] = {
    "food_production_each_farmer_per_hour",
    "silver_production_each_merchant_per_hour",
    "ore_production_each_miner_per_hour",
    "militia_production_each_officer_every_ten_hour",
};
constexpr int32_t ServerPlayer::*kWorkers[] = {
    &ServerPlayer::farmers, &ServerPlayer::merchants, &ServerPlayer::miners, &ServerPlayer::officers};
constexpr int64_t ServerPlayer::*kAmounts[] = {
    &ServerPlayer::food, &ServerPlayer::silver, &ServerPlayer::ore, &ServerPlayer::militia};

// x * y / d in 64 bits, the product kept from overflowing.
int64_t mulDiv(int64_t x, int64_t y, int64_t d)
{
    // The result is cut toward zero and held at the 64-bit limits, and a zero divisor gives zero:
    // 7 by 1500 over 1000 is 10.
    if (d == 0) return 0;
    const __int128 value = static_cast<__int128>(x) * y / d;
    if (value > INT64_MAX) return INT64_MAX;
    if (value < INT64_MIN) return INT64_MIN;
    return static_cast<int64_t>(value);
}

int64_t addCapped(int64_t a, int64_t b)
{
    int64_t sum = 0;
    // A sum can only overflow when both parts have the same sign, so the sign of b tells which
    // limit was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

int intOf(const TiXmlElement* e, const char* name)
{
    // A missing or unreadable attribute leaves this zero in place, so it counts as no effect, no
    // upkeep or id 0.
    int value = 0;
    e->QueryIntAttribute(name, &value);
    return value;
}

// The effects of an element's children that count here, added into `effects`; true when any does.
template <typename Effects>
bool readEffects(const TiXmlElement* parent, Effects& effects)
{
    bool any = false;
    for (const TiXmlElement* e = parent->FirstChildElement("effect"); e != nullptr;
         e = e->NextSiblingElement("effect")) {
        const char* type = e->Attribute("type");
        for (size_t i = 0; type != nullptr && i < std::size(kEffectNames); ++i) {
            if (std::strcmp(type, kEffectNames[i]) != 0) continue;
            // Several effects of one type under the same parent add up, and types not in the table
            // are ignored.
            effects[i] = add32(effects[i], intOf(e, "param"));
            any = true;
        }
    }
    return any;
}

template <typename Effects>
void readLevels(const WireBytes& file, const char* record, const char* levelName,
                std::map<std::pair<int32_t, int32_t>, Effects>& into)
{
    TiXmlDocument document;
    const TiXmlElement* root = parseBundleXml(file, document);
    if (root == nullptr) return;
    for (const TiXmlElement* r = root->FirstChildElement(record); r != nullptr; r = r->NextSiblingElement(record)) {
        const int32_t id = intOf(r, "id");
        for (const TiXmlElement* l = r->FirstChildElement(levelName); l != nullptr; l = l->NextSiblingElement(levelName)) {
            Effects effects{};
            // Only levels with an effect that counts are stored, so a level not found later simply
            // adds nothing. A repeated id and level replaces the earlier entry.
            if (readEffects(l, effects)) into[{id, intOf(l, "level")}] = effects;
        }
    }
}

ServerProduction::Boost boostOf(const ServerPlayer& player, int32_t type)
{
    for (const ServerHeroPlayer::Boost& boost : player.hero.boosts) {
        // The first boost of the type wins. Its end is not checked here, because boostShare still
        // needs a boost that ran out after the stamp.
        if (boost.type == type) return {true, boost.value, boost.end};
    }
    return {};
}

// x * y + carry divided by d as the client divides (toward zero); the remainder is the carry
// of the next count, so that the counts of parts of a time add up to the count of the whole.
int64_t divCarried(int64_t x, int64_t y, int64_t d, int64_t& carry)
{
    if (d == 0) return 0;
    // At 100 an hour, 90 seconds give 9000000 / 3600000, so 2 with 1800000 carried. The next 90
    // seconds give 10800000 / 3600000, so 3, and together they make the 5 of a single count over
    // 180 seconds.
    const __int128 value = static_cast<__int128>(x) * y + carry;
    const __int128 quotient = value / d;
    carry = static_cast<int64_t>(value % d);
    if (quotient > INT64_MAX) return INT64_MAX;
    if (quotient < INT64_MIN) return INT64_MIN;
    return static_cast<int64_t>(quotient);
}

// A boost's share of `base` over the time from the stamp: prorated to the part it ran when it
// has ended, nothing when it ended before the stamp.
int64_t boostShare(const ServerProduction::Boost& boost, int64_t base, int64_t stamp, int64_t now, int64_t dt,
                   int64_t& carry)
{
    if (!boost.held || (boost.end <= now && boost.end <= stamp)) {
        // The carry is dropped with the boost, so that its remainder does not leak into a later
        // boost of the same type.
        carry = 0;
        return 0;
    }
    int64_t share = divCarried(base, boost.value, 1000, carry);
    if (boost.end <= now) {
        // A base of 600 with a boost of 200 per mille gives 120. If the boost ended 15 minutes
        // into a span of an hour, 30 of them remain.
        share = dt == 0 ? 0 : mulDiv(share, boost.end - stamp, dt);
        carry = 0;
    }
    return share;
}

}  // namespace

ServerProduction ServerProduction::read(const ResourceList& resources)
{
    ServerProduction production;
    const WireBytes buildings = resources.content("buildings.xml");
    TiXmlDocument document;
    if (const TiXmlElement* root = parseBundleXml(buildings, document)) {
        // The rates per worker are attributes of the root element. If the file cannot be parsed
        // they stay zero and the workers make nothing.
        for (size_t i = 0; i < kStores; ++i) production.m_perWorker[i] = intOf(root, kPerWorker[i]);
    }
    readLevels(buildings, "building", "building_level", production.m_buildings);
    readLevels(resources.content("researches.xml"), "research", "research_level", production.m_researches);
    TiXmlDocument troops;
    if (const TiXmlElement* root = parseBundleXml(resources.content("troops.xml"), troops)) {
        for (const TiXmlElement* e = root->FirstChildElement("troop"); e != nullptr; e = e->NextSiblingElement("troop")) {
            const char* type = e->Attribute("type");
            // Only these four types eat. A troop of another type, or without one, is still stored
            // but skipped when the upkeep is summed.
            const bool eats = type != nullptr && (std::strcmp(type, "mage") == 0 || std::strcmp(type, "warrior") == 0 ||
                                                  std::strcmp(type, "ranged") == 0 || std::strcmp(type, "siege") == 0);
            production.m_troops[intOf(e, "id")] = {eats, intOf(e, "upkeep")};
        }
    }
    TiXmlDocument wonder;
    if (const TiXmlElement* root = parseBundleXml(resources.content("wonder_params.xml"), wonder)) {
        for (const TiXmlElement* t = root->FirstChildElement("wonder_title"); t != nullptr;
             t = t->NextSiblingElement("wonder_title")) {
            Effects effects{};
            if (readEffects(t, effects)) production.m_titles[intOf(t, "id")] = effects;
        }
    }
    return production;
}

ServerProduction::Rates ServerProduction::rates(const ServerPlayer& player) const
{
    Effects total{};
    // Only the exact level reached is looked up and lower levels are not added, so a level's
    // effects stand for the whole building or research up to it.
    const auto add = [&total](const std::map<std::pair<int32_t, int32_t>, Effects>& levels, int32_t id, int32_t level) {
        const auto found = levels.find({id, level});
        if (found == levels.end()) return;
        for (size_t i = 0; i < total.size(); ++i) total[i] = add32(total[i], found->second[i]);
    };
    for (const auto& [id, level] : player.buildings) add(m_buildings, id, level);
    for (const auto& [id, level] : player.researches) add(m_researches, id, level);
    // Until countTitlesOf has been called there is no wonder to ask, and titles add nothing.
    if (m_wonder != nullptr) {
        const auto title = m_titles.find(m_wonder->titleOf(player.id));
        if (title != m_titles.end()) {
            for (size_t i = 0; i < total.size(); ++i) total[i] = add32(total[i], title->second[i]);
        }
    }
    Rates rates;
    for (size_t i = 0; i < kStores; ++i) {
        int64_t made = mul32(player.*kWorkers[i], m_perWorker[i]);
        // Officers are reckoned by ten hours, cut to one before the bonus.
        if (i == kMilitia) made = static_cast<int32_t>(made) / 10;
        rates.bonus[i] = total[kStores + i];
        // Production effects lie kStores places behind the capacities. They are per mille on top
        // of the base, so 100 with 250 becomes 125.
        rates.perHour[i] = mulDiv(made, 1000 + int64_t{total[kStores + i]}, 1000);
        rates.capacity[i] = total[i];
        rates.boosts[i] = boostOf(player, kProductionTypes[i]);
    }
    // Troops out marching eat as those at home; the wounded do not.
    for (const ServerPlayer::Troop& troop : player.troops) {
        const auto kind = m_troops.find(troop.id);
        if (kind == m_troops.end() || !kind->second.eats) continue;
        int64_t units = troop.count;
        for (const ServerMapPlayer::March& march : player.map.marches) {
            for (const auto& [id, count] : march.troops) units += id == troop.id ? count : 0;
        }
        // Dividing by 1 makes this a plain product that stops at the 64-bit limit instead of
        // overflowing.
        rates.upkeep = addCapped(rates.upkeep, mulDiv(units, kind->second.upkeep, 1));
    }
    rates.upkeepRelief = total[kUpkeepEffect];
    rates.upkeepBoost = boostOf(player, kUpkeepType);
    return rates;
}

int64_t ServerProduction::accrue(const Rates& rates, int store, int64_t stored, int64_t stamp, int64_t now,
                                 ServerPlayer::Carries& carries)
{
    // No time has passed for the store, or it has never been counted, so neither the amount nor
    // the carries change.
    if (stamp == ServerPlayer::kUnstamped || now <= stamp) return stored;
    const auto i = static_cast<size_t>(store);
    const int64_t cap = rates.capacity[i];
    const int64_t dt = now - stamp;
    // Each division keeps a carry of its own, because the remainders belong to different divisors:
    // an hour in milliseconds here, 1000 for the boost's share.
    const int64_t produced = divCarried(rates.perHour[i], dt, kMillisPerHour, carries.made[i]);
    int64_t total = addCapped(addCapped(stored, produced),
                              boostShare(rates.boosts[i], produced, stamp, now, dt, carries.madeBoost[i]));
    // Troops eat food only, so the other stores go straight to the limits below.
    if (store == kFood) {
        const int64_t relief = rates.upkeepRelief;
        const int64_t consumed =
            divCarried(mulDiv(rates.upkeep, 1000 - relief, 1000), dt, kMillisPerHour, carries.eaten);
        total = addCapped(total, -consumed);
        total = addCapped(total, divCarried(consumed, relief, 1000, carries.relief));
        total = addCapped(total, boostShare(rates.upkeepBoost, consumed, stamp, now, dt, carries.eatenBoost));
    }
    // A store above its capacity may fall but never grows.
    const int64_t limit = stored < cap ? cap : stored;
    // With a capacity of 1000, 900 stored growing to 1100 ends at 1000. A store already at 1200
    // stays at 1200 if it would reach 1300, but falls to 1150 if that is the total. Eating never
    // takes it below zero.
    return std::max<int64_t>(0, std::min(total, limit));
}

ServerProduction::Amounts ServerProduction::at(const ServerPlayer& player, int64_t now) const
{
    const Rates counted = rates(player);
    // The carries are copied because accrue writes to them. Asking for the amounts must not use up
    // remainders that the next fold still needs.
    ServerPlayer::Carries carries = player.resourceCarries;
    Amounts amounts{};
    for (size_t i = 0; i < kStores; ++i)
        amounts[i] =
            accrue(counted, static_cast<int>(i), player.*kAmounts[i], player.resourceStamps[i], now, carries);
    return amounts;
}

void ServerProduction::fold(ServerPlayer& player, int64_t now) const
{
    // Taken once before the loop, so all four stores are counted at the same rates.
    const Rates counted = rates(player);
    for (size_t i = 0; i < kStores; ++i) {
        int64_t& stamp = player.resourceStamps[i];
        // A stamp never moves backwards, or the time in between would be counted twice. A store
        // without a stamp passes this test, keeps its amount in accrue and gets its first stamp
        // below.
        if (stamp != ServerPlayer::kUnstamped && now <= stamp) continue;
        player.*kAmounts[i] =
            accrue(counted, static_cast<int>(i), player.*kAmounts[i], stamp, now, player.resourceCarries);
        stamp = now;
    }
}

bool ServerProduction::starving(const ServerPlayer& player, int64_t now) const
{
    // Any food left settles the matter, however fast it is being eaten.
    if (at(player, now)[kFood] > 0) return false;
    const Rates counted = rates(player);
    // This judges the present moment, so a boost counts in full while it runs and not at all from
    // its end on, without the prorating of boostShare.
    const auto running = [now](const Boost& boost) { return boost.held && boost.end > now ? boost.value : 0; };
    // The client's totals with the boosts: the workers' food by 1000 + its effects, the troops'
    // by 1000 - theirs.
    const int32_t madeBonus = add32(static_cast<int32_t>(counted.bonus[kFood]), running(counted.boosts[kFood]));
    const int32_t eatenRelief = add32(static_cast<int32_t>(counted.upkeepRelief), running(counted.upkeepBoost));
    // Reckoned from the farmers again instead of from perHour, because effects and boost are
    // summed before they are applied: 200 and 100 per mille make 1300 / 1000, where a boost on top
    // of perHour would compound to 1320.
    const int64_t made =
        mulDiv(mul32(player.farmers, static_cast<int32_t>(m_perWorker[kFood])), 1000 + int64_t{madeBonus}, 1000);
    const int64_t eaten = mulDiv(counted.upkeep, 1000 - int64_t{eatenRelief}, 1000);
    // A city that makes exactly what its troops eat is not starving, even with an empty store.
    return made < eaten;
}
