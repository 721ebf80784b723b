/*
 * Loads the game's tuning constants from the attributes and reward elements of one XML root and
 * serves them through plain getters. A load fills a separate Constants object and swaps it in only
 * when the reading has succeeded, so the getters see either the old set or the new one, not a
 * mixture. Lists, strings and arrays are handed out as pointers into the current set, so a
 * successful load or an unload ends their validity. Two derived tables, the skill point totals and
 * the gift experience, are computed during the load. The time formatters use string resources and
 * none of the constants.
 */
#include "data/GameData.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/DataDocumentSource.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/MIXml.h"
#include "model/Player.h"
#include "model/rewards/Reward.h"

// One complete set of constants. The numbers start at zero and the lists empty, which is what the
// getters report until a load succeeds. The set holds one reference to each of its string and
// reward arrays and gives it up in the destructor.
struct GameData::Constants
{
    Constants()
        : payPrefix(new CCString()), bindEmailRewards(new CCArray()), bindFacebookRewards(new CCArray())
    {
        bindEmailRewards->init();
        bindFacebookRewards->init();
    }
    ~Constants()
    {
        payPrefix->release();
        bindEmailRewards->release();
        bindFacebookRewards->release();
    }
    // A copy would share the three raw pointers and release them a second time.
    Constants(const Constants&) = delete;
    Constants& operator=(const Constants&) = delete;

    CCString* payPrefix;
    int usernameLengthMin = 0, usernameLengthMax = 0, passwordLengthMin = 0, passwordLengthMax = 0;
    int nicknameLengthMin = 0, nicknameLengthMax = 0, nicknameChangeCost = 0, portraitChangeCost = 0;
    int portraitIdMax = 0, energyMax = 0;
    int64_t energyRestoreDuration = 0;
    int gearMax = 0, gemMerchantRelationMax = 0;
    std::vector<int64_t> heroExpMax;
    std::vector<int> heroSkillPointPerLevel, heroSkillPointTotal, heroSkillResetCost;
    int powerBuildingLevelFactor = 0, powerSkillPointFactor = 0, powerResearchFactor = 0;
    int powerGearFactorA = 0, powerGearFactorB = 0, powerGearFactorC = 0;
    int chatTextLengthMax = 0;
    int64_t chatCooldown = 0;
    int friendMax = 0, blockMax = 0, mailTitleLengthMax = 0, mailContentLengthMax = 0, mailSavedMax = 0;
    int bookmarkMax = 0, bookmarkAliasLengthMax = 0;
    int allianceCreateCost = 0, allianceChangeNameCost = 0, allianceChangePortraitCost = 0;
    int alliancePortraitIdMax = 0, allianceMemberMaxBase = 0, allianceMemberMaxPerLevel = 0;
    int allianceNameLengthMax = 0, allianceDescriptionLengthMax = 0, allianceChancellorMax = 0;
    int allianceGiftLevelMax = 0, allianceGiftExpFactor = 0;
    std::vector<int64_t> allianceExpMax;
    std::vector<int> blackjackMultipliers, blackjackCheatingPokerCost;
    int troopUpgradeChanceMinimal = 0;
    int64_t pendingOrderFreeSpeedUpDuration = 0;
    std::vector<int64_t> warRallyDuration;
    int64_t combatAniDuration = 0;
    int worldMapSize = 0, worldMapTileSize = 0, worldMapQueryTileColumnCount = 0, worldMapQueryTileRowCount = 0;
    std::vector<int> worldMapResourceHarvestBase, lairAttackTimesCosts;
    // Starts with the closing -1 alone, so the table has an entry to read even before a load.
    std::vector<int64_t> allianceGiftExpTable{-1};
    CCArray* bindEmailRewards;
    CCArray* bindFacebookRewards;
};

namespace {

// Holds the reference that came with new; purgeSharedGameData gives it back.
GameData* s_shared = nullptr;

// The effect type that makes founding an alliance free.
constexpr int32_t kCreateAllianceForFree = 57;

// Stands in for an empty list, so that a getter never gives null.
const int kNoInts[1] = {0};
const int64_t kNoInt64s[1] = {0};

const int* first(const std::vector<int>& list)
{
    return list.empty() ? kNoInts : list.data();
}

// The last level leads nowhere, and the table names no level below 1: -1 for both.
int64_t experienceToNextLevel(const std::vector<int64_t>& table, int level)
{
    // With three entries, level 1 reads entry 0 and level 2 reads entry 1, while level 3 gives -1
    // whatever entry 2 holds.
    if (level < 1 || level >= static_cast<int>(table.size())) return -1;
    return table[static_cast<size_t>(level - 1)];
}

const int64_t* first(const std::vector<int64_t>& list)
{
    return list.empty() ? kNoInt64s : list.data();
}

int count(const std::vector<int>& list)
{
    return static_cast<int>(list.size());
}

int count(const std::vector<int64_t>& list)
{
    return static_cast<int>(list.size());
}

// Reads the root's attributes in order; the first failure sticks.
class AttributeReader
{
public:
    explicit AttributeReader(const TiXmlElement* root) : m_root(root) {}

    bool ok() const { return m_ok; }

    // Replaces the text inside the existing CCString, so the object and its reference count stay
    // as they are. A missing attribute leaves the old text.
    void text(const char* name, CCString* field)
    {
        const char* value = attribute(name);
        if (value != nullptr) field->m_sString = value;
    }

    void number(const char* name, int* field)
    {
        if (attribute(name) != nullptr) MIXml::queryIntAttribute(m_root, name, field);
    }

    void number(const char* name, int64_t* field)
    {
        if (attribute(name) != nullptr) MIXml::queryInt64Attribute(m_root, name, field);
    }

    // A comma list of at least minimum entries, cut to length when length is not negative.
    template <typename T>
    void list(const char* name, std::vector<T>* field, int minimum = 1, int length = -1)
    {
        const char* value = attribute(name);
        // The field keeps its former contents when the attribute is missing or an earlier read
        // failed.
        if (value == nullptr) return;
        // Counted before anything is allocated for it.
        const long pieces = 1 + std::count(value, value + std::strlen(value), ',');
        // "10,20,30" has two commas and so counts as 3 pieces. Too many or too few pieces fail the
        // whole reader, not just this list.
        if (pieces > GameData::kMaxListLength || pieces < minimum) {
            m_ok = false;
            return;
        }
        const std::vector<std::string> texts = splitString(value, ",");
        // With a length of 3, "5,6,7,8" keeps 5, 6 and 7. A caller that passes a length passes the
        // same value as minimum, so that many pieces have been counted.
        const size_t kept = length < 0 ? texts.size() : static_cast<size_t>(length);
        field->clear();
        field->reserve(kept);
        for (size_t i = 0; i < kept; ++i) {
            // The element size picks the parser at compile time, so 64-bit lists do not pass
            // through int.
            if constexpr (sizeof(T) == sizeof(int64_t)) {
                field->push_back(MIXml::parseInt64(texts[i].c_str()));
            } else {
                field->push_back(MIXml::parseInt(texts[i].c_str()));
            }
        }
    }

    void fail() { m_ok = false; }

private:
    // Every read goes through here. Once m_ok is false the answer is null without a look at the
    // root, which lets readConstants list its reads without testing each one.
    const char* attribute(const char* name)
    {
        if (!m_ok) return nullptr;
        const char* value = m_root->Attribute(name);
        if (value == nullptr) m_ok = false;
        return value;
    }

    const TiXmlElement* m_root;
    bool m_ok = true;
};

// Clamps to the range of int: 3000000000 becomes INT_MAX, and values already in range pass
// unchanged.
int saturate(int64_t value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// Turns points per level into running totals: 2, 3, 4 becomes 2, 5, 9. An empty list gives empty
// totals.
void buildSkillPointTotal(GameData::Constants* c)
{
    c->heroSkillPointTotal.clear();
    int64_t total = 0;
    for (int points : c->heroSkillPointPerLevel) {
        total += points;
        // Clamping after each addition keeps the 64-bit sum close to the int range, so it cannot
        // overflow however long the list is.
        total = saturate(total);
        c->heroSkillPointTotal.push_back(static_cast<int>(total));
    }
}

// Each level's entry is the previous one times the factor, and the last entry stays -1 as the end
// mark. With a base of 50, a factor of 3 and 3 levels the table is 25000, 75000, 225000, -1. The
// level count must already be checked, since it sets the size of the allocation.
void buildGiftTable(GameData::Constants* c)
{
    const int levels = c->allianceGiftLevelMax;
    c->allianceGiftExpTable.assign(static_cast<size_t>(levels) + 1, -1);
    // With no levels the table is just the end mark, and entry 0 must not be overwritten.
    if (levels == 0) return;
    const uint32_t base = static_cast<uint32_t>(c->allianceMemberMaxBase);
    // The product is taken in 32-bit unsigned arithmetic, modulo 2^32, and widened afterwards, so
    // the first entry is never negative.
    c->allianceGiftExpTable[0] = static_cast<int64_t>(10u * base * base);
    for (int i = 1; i < levels; ++i) {
        const int64_t factor = c->allianceGiftExpFactor;
        const int64_t previous = c->allianceGiftExpTable[i - 1];
        int64_t next = 0;
        // Saturates towards the sign the product would have.
        if (__builtin_mul_overflow(factor, previous, &next)) next = (factor < 0) != (previous < 0) ? INT64_MIN : INT64_MAX;
        c->allianceGiftExpTable[i] = next;
    }
}

// Sorts the root's children into the two reward arrays by element name and passes over all others.
// The arrays are appended to, so they must belong to a fresh set of constants.
void readBindRewards(const TiXmlElement* root, GameData::Constants* c)
{
    for (const TiXmlElement* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        CCArray* rewards = nullptr;
        if (std::strcmp(element->Value(), "bind_email_reward") == 0) {
            rewards = c->bindEmailRewards;
        } else if (std::strcmp(element->Value(), "bind_facebook_reward") == 0) {
            rewards = c->bindFacebookRewards;
        } else {
            continue;
        }
        // The element itself is the reward ("type", "status", "amount" ...).
        Reward* reward = Reward::createFromXml(element);
        // A reward that cannot be created is left out; it does not fail the load.
        if (reward == nullptr) continue;
        rewards->addObject(reward);
        // The array took its own reference in addObject, so the one from creation is given up
        // here.
        reward->release();
    }
}

// Fills a set of constants from the root and returns false if any read failed. The order matters
// where a later step uses an earlier value: the hero levels before the skill lists, and the member
// base, gift levels and factor before the gift table. On false the set is only partly filled and
// must be thrown away, as load does.
bool readConstants(const TiXmlElement* root, GameData::Constants* c)
{
    AttributeReader r(root);
    r.text("pay_prefix", c->payPrefix);
    r.number("username_length_min", &c->usernameLengthMin);
    r.number("username_length_max", &c->usernameLengthMax);
    r.number("password_length_min", &c->passwordLengthMin);
    r.number("password_length_max", &c->passwordLengthMax);
    r.number("nickname_length_min", &c->nicknameLengthMin);
    r.number("nickname_length_max", &c->nicknameLengthMax);
    r.number("nickname_change_cost", &c->nicknameChangeCost);
    r.number("portrait_change_cost", &c->portraitChangeCost);
    r.number("portrait_id_max", &c->portraitIdMax);
    r.number("energy_max", &c->energyMax);
    r.number("energy_restore_duration", &c->energyRestoreDuration);
    r.number("gear_max", &c->gearMax);
    r.number("gem_merchant_relation_max", &c->gemMerchantRelationMax);
    r.list("hero_exp_max", &c->heroExpMax);
    // The experience list decides how many hero levels there are. Both skill lists must have at
    // least that many entries and are cut to it, so one level index fits all of them.
    const int heroLevels = count(c->heroExpMax);
    r.list("hero_skill_point_per_level", &c->heroSkillPointPerLevel, heroLevels, heroLevels);
    // Runs even after a failed read; it then works on whatever list is there, and the set is
    // discarded at the end.
    buildSkillPointTotal(c);
    r.list("hero_skill_reset_cost", &c->heroSkillResetCost, heroLevels, heroLevels);
    r.number("power_building_level_factor", &c->powerBuildingLevelFactor);
    r.number("power_skill_point_factor", &c->powerSkillPointFactor);
    r.number("power_research_factor", &c->powerResearchFactor);
    r.number("power_gear_factor_a", &c->powerGearFactorA);
    r.number("power_gear_factor_b", &c->powerGearFactorB);
    r.number("power_gear_factor_c", &c->powerGearFactorC);
    r.number("chat_text_length_max", &c->chatTextLengthMax);
    r.number("chat_cooldown", &c->chatCooldown);
    r.number("friend_max", &c->friendMax);
    r.number("block_max", &c->blockMax);
    r.number("mail_title_length_max", &c->mailTitleLengthMax);
    r.number("mail_content_length_max", &c->mailContentLengthMax);
    r.number("mail_saved_max", &c->mailSavedMax);
    r.number("bookmark_max", &c->bookmarkMax);
    r.number("bookmark_alias_length_max", &c->bookmarkAliasLengthMax);
    r.number("alliance_create_cost", &c->allianceCreateCost);
    r.number("alliance_change_name_cost", &c->allianceChangeNameCost);
    r.number("alliance_change_portrait_cost", &c->allianceChangePortraitCost);
    r.number("alliance_portrait_id_max", &c->alliancePortraitIdMax);
    r.number("alliance_member_max_base", &c->allianceMemberMaxBase);
    r.number("alliance_member_max_per_level", &c->allianceMemberMaxPerLevel);
    r.number("alliance_name_length_max", &c->allianceNameLengthMax);
    r.number("alliance_description_length_max", &c->allianceDescriptionLengthMax);
    r.number("alliance_chancellor_max", &c->allianceChancellorMax);
    r.number("alliance_gift_level_max", &c->allianceGiftLevelMax);
    // The table gets one entry per level: a count from the file is bounded before it is allocated.
    if (r.ok() && (c->allianceGiftLevelMax < 0 || c->allianceGiftLevelMax > GameData::kMaxGiftLevels)) r.fail();
    r.number("alliance_gift_exp_factor", &c->allianceGiftExpFactor);
    // Needs the guard: after a failed bounds check allianceGiftLevelMax still holds the rejected
    // number, which must not reach the allocation.
    if (r.ok()) buildGiftTable(c);
    r.list("alliance_exp_max", &c->allianceExpMax);
    r.list("blackjack_multipliers", &c->blackjackMultipliers);
    r.list("blackjack_cheating_poker_cost", &c->blackjackCheatingPokerCost);
    r.number("troop_upgrade_chance_minimal", &c->troopUpgradeChanceMinimal);
    r.number("pending_order_free_speed_up_duration", &c->pendingOrderFreeSpeedUpDuration);
    r.list("war_rally_duration", &c->warRallyDuration);
    r.number("combat_ani_duration", &c->combatAniDuration);
    r.number("world_map_size", &c->worldMapSize);
    r.number("world_map_tile_size", &c->worldMapTileSize);
    r.number("world_map_query_tile_column_count", &c->worldMapQueryTileColumnCount);
    r.number("world_map_query_tile_row_count", &c->worldMapQueryTileRowCount);
    r.list("world_map_resource_harvest_base", &c->worldMapResourceHarvestBase);
    r.list("lair_attack_times_costs", &c->lairAttackTimesCosts);
    if (!r.ok()) return false;
    // Rewards are created only after all attributes have passed, so a set that is going to be
    // rejected does not build any.
    readBindRewards(root, c);
    return true;
}

// The texts of seconds, minutes, hours and days filled with the whole count, taken as a 32-bit int.
const char* formatDuration(int64_t d, const char* const texts[4])
{
    // Picks the largest unit that fits at least once and drops the remainder: 59999 ms is 59
    // seconds, 90000 ms is 1 minute and 86400000 ms is 1 day. Days are the default, for all that
    // is longer. A negative duration falls into the seconds branch.
    int index = 3;
    int64_t divisor = 86400000;
    if (d < 60000) {
        index = 0;
        divisor = 1000;
    } else if (d < 3600000) {
        index = 1;
        divisor = 60000;
    } else if (d < 86400000) {
        index = 2;
        divisor = 3600000;
    }
    const auto value = static_cast<int32_t>(d / divisor);
    // The returned characters belong to the string that safeFormatString made, so a caller who
    // needs them for longer should copy them.
    return safeFormatString(texts[index], value)->getCString();
}

}  // namespace

// Creating the instance does not read the file; the constants stay at their defaults until load is
// called and succeeds.
GameData* GameData::sharedGameData()
{
    if (s_shared == nullptr) s_shared = new GameData();
    return s_shared;
}

// Clearing the pointer after the release makes the next sharedGameData call build a new, unloaded
// instance.
void GameData::purgeSharedGameData()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

GameData::GameData() : m_constants(std::make_unique<Constants>()) {}

// Defined here because destroying the unique_ptr needs the complete Constants type.
GameData::~GameData() = default;

// Returns 1 on success. On failure it logs, returns 0 and leaves the constants in use untouched.
int GameData::load()
{
    auto document = DataDocumentSource::readDocument("gamedata.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    auto fresh = std::make_unique<Constants>();
    if (root == nullptr || !readConstants(root, fresh.get())) {
        CCLog("%s failed to init", "GameData");
        return 0;
    }
    // Destroys the previous set, and with it the memory behind list pointers handed out earlier.
    m_constants = std::move(fresh);
    return 1;
}

void GameData::unload()
{
    // An empty set takes the old one's place instead of null, because the getters dereference
    // m_constants without a check.
    m_constants = std::make_unique<Constants>();
}

// Borrowed from the current set: a caller that keeps the string across a reload has to retain it.
CCString* GameData::getPayPrefix() const { return m_constants->payPrefix; }
int GameData::getUsernameLengthMin() const { return m_constants->usernameLengthMin; }
int GameData::getUsernameLengthMax() const { return m_constants->usernameLengthMax; }
int GameData::getPasswordLengthMin() const { return m_constants->passwordLengthMin; }
int GameData::getPasswordLengthMax() const { return m_constants->passwordLengthMax; }
int GameData::getNicknameLengthMin() const { return m_constants->nicknameLengthMin; }
int GameData::getNicknameLengthMax() const { return m_constants->nicknameLengthMax; }
int GameData::getNicknameChangeCost() const { return m_constants->nicknameChangeCost; }
int GameData::getPortraitChangeCost() const { return m_constants->portraitChangeCost; }
int GameData::getPortraitIdMax() const { return m_constants->portraitIdMax; }
int GameData::getEnergyMax() const { return m_constants->energyMax; }
int64_t GameData::getEnergyRestoreDuration() const { return m_constants->energyRestoreDuration; }
int GameData::getGearMax() const { return m_constants->gearMax; }
int GameData::getGemMerchantRelationMax() const { return m_constants->gemMerchantRelationMax; }
// Also the length of the three hero skill lists after a load, which is why they have no counts of
// their own.
int GameData::getHeroLevelCount() const { return count(m_constants->heroExpMax); }
const int64_t* GameData::getHeroExpMax() const { return first(m_constants->heroExpMax); }
// Gives -1 at the last level and for levels outside the table, so callers must test for it before
// using the value as a cost or a divisor.
int64_t GameData::getHeroExpToNextLevel(int level) const
{
    return experienceToNextLevel(m_constants->heroExpMax, level);
}
const int* GameData::getHeroSkillPointPerLevel() const { return first(m_constants->heroSkillPointPerLevel); }
// Entry i is the sum of the per-level points from entry 0 through i, clamped to int.
const int* GameData::getHeroSkillPointTotal() const { return first(m_constants->heroSkillPointTotal); }
const int* GameData::getHeroSkillResetCost() const { return first(m_constants->heroSkillResetCost); }
int GameData::getPowerBuildingLevelFactor() const { return m_constants->powerBuildingLevelFactor; }
int GameData::getPowerSkillPointFactor() const { return m_constants->powerSkillPointFactor; }
int GameData::getPowerResearchFactor() const { return m_constants->powerResearchFactor; }
int GameData::getPowerGearFactorA() const { return m_constants->powerGearFactorA; }
int GameData::getPowerGearFactorB() const { return m_constants->powerGearFactorB; }
int GameData::getPowerGearFactorC() const { return m_constants->powerGearFactorC; }
int GameData::getChatTextLengthMax() const { return m_constants->chatTextLengthMax; }
int64_t GameData::getChatCooldown() const { return m_constants->chatCooldown; }
int GameData::getFriendMax() const { return m_constants->friendMax; }
int GameData::getBlockMax() const { return m_constants->blockMax; }
int GameData::getMailTitleLengthMax() const { return m_constants->mailTitleLengthMax; }
int GameData::getMailContentLengthMax() const { return m_constants->mailContentLengthMax; }
int GameData::getMailSavedMax() const { return m_constants->mailSavedMax; }
int GameData::getBookmarkMax() const { return m_constants->bookmarkMax; }
int GameData::getBookmarkAliasLengthMax() const { return m_constants->bookmarkAliasLengthMax; }
// Unlike the other cost getters this one depends on the player's state: any non-zero value of the
// effect makes the cost 0, so the result can change without a reload.
int GameData::getAllianceCreateCost() const
{
    if (Player::sharedPlayer()->getEffectValue(kCreateAllianceForFree, 1) != 0) return 0;
    return m_constants->allianceCreateCost;
}
int GameData::getAllianceChangeNameCost() const { return m_constants->allianceChangeNameCost; }
int GameData::getAllianceChangePortraitCost() const { return m_constants->allianceChangePortraitCost; }
int GameData::getAlliancePortraitIdMax() const { return m_constants->alliancePortraitIdMax; }
int GameData::getAllianceMemberMaxBase() const { return m_constants->allianceMemberMaxBase; }
int GameData::getAllianceMemberMaxPerLevel() const { return m_constants->allianceMemberMaxPerLevel; }
int GameData::getAllianceNameLengthMax() const { return m_constants->allianceNameLengthMax; }
int GameData::getAllianceDescriptionLengthMax() const { return m_constants->allianceDescriptionLengthMax; }
int GameData::getAllianceChancellorMax() const { return m_constants->allianceChancellorMax; }
int GameData::getAllianceGiftLevelMax() const { return m_constants->allianceGiftLevelMax; }
int GameData::getAllianceGiftExpFactor() const { return m_constants->allianceGiftExpFactor; }
int GameData::getAllianceLevelCount() const { return count(m_constants->allianceExpMax); }
const int64_t* GameData::getAllianceExpMax() const { return first(m_constants->allianceExpMax); }
// Follows the same rule as for heroes, with the number of alliance levels taken from the alliance
// table.
int64_t GameData::getAllianceExpToNextLevel(int level) const
{
    return experienceToNextLevel(m_constants->allianceExpMax, level);
}
const int* GameData::getBlackjackMultipliers() const { return first(m_constants->blackjackMultipliers); }
int GameData::getBlackjackMultiplierCount() const { return count(m_constants->blackjackMultipliers); }
const int* GameData::getBlackjackCheatingPokerCost() const { return first(m_constants->blackjackCheatingPokerCost); }
int GameData::getBlackjackCheatingPokerCostCount() const { return count(m_constants->blackjackCheatingPokerCost); }
int GameData::getTroopUpgradeChanceMinimal() const { return m_constants->troopUpgradeChanceMinimal; }
int64_t GameData::getPendingOrderFreeSpeedUpDuration() const { return m_constants->pendingOrderFreeSpeedUpDuration; }
const int64_t* GameData::getWarRallyDuration() const { return first(m_constants->warRallyDuration); }
int GameData::getWarRallyDurationCount() const { return count(m_constants->warRallyDuration); }
int64_t GameData::getCombatAniDuration() const { return m_constants->combatAniDuration; }
int GameData::getWorldMapSize() const { return m_constants->worldMapSize; }
int GameData::getWorldMapTileSize() const { return m_constants->worldMapTileSize; }
int GameData::getWorldMapQueryTileColumnCount() const { return m_constants->worldMapQueryTileColumnCount; }
int GameData::getWorldMapQueryTileRowCount() const { return m_constants->worldMapQueryTileRowCount; }
const int* GameData::getWorldMapResourceHarvestBase() const { return first(m_constants->worldMapResourceHarvestBase); }
int GameData::getWorldMapResourceHarvestBaseCount() const { return count(m_constants->worldMapResourceHarvestBase); }
// The set owns the array and its rewards; a reload makes new ones and does not refill this one.
CCArray* GameData::getBindEmailRewards() const { return m_constants->bindEmailRewards; }
CCArray* GameData::getBindFacebookRewards() const { return m_constants->bindFacebookRewards; }
const int* GameData::getLairAttackTimesCosts() const { return first(m_constants->lairAttackTimesCosts); }
int GameData::getLairAttackTimesCostCount() const { return count(m_constants->lairAttackTimesCosts); }
const int64_t* GameData::getAllianceGiftExpTable() const { return m_constants->allianceGiftExpTable.data(); }

const char* GameData::formatTimeAgo(int64_t milliseconds)
{
    // The order must be seconds, minutes, hours, days, since formatDuration selects the text by
    // position. Each text receives one int.
    const char* const texts[4] = {getString("sec_ago"), getString("min_ago"), getString("hour_ago"),
                                  getString("day_ago")};
    return formatDuration(milliseconds, texts);
}

// Takes a length of time, not an end time, so a caller holding an end time has to subtract the
// current time first.
const char* GameData::formatTimeRemaining(int64_t milliseconds)
{
    const char* const texts[4] = {getString("sec_remain"), getString("min_remain"), getString("hour_remain"),
                                  getString("day_remain")};
    return formatDuration(milliseconds, texts);
}
