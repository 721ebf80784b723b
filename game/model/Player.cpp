/*
 * Keeps a player's state, fills it from the server's summaries and property updates, and answers
 * lookups on it. Property ids tie much of it together: from 0 to 799999 an id is an item, from
 * 800000 up a stored value or a computed panel row, and the same id leads to the value, its text,
 * its key and its icon. Energy is stored as an amount with a time stamp and brought up to date
 * when asked for. The player holds references to its objects and lists, and the setters swap them
 * through assignRetained.
 */
#include "model/Player.h"

#include <cstring>

#include "core/CCArray.h"
#include "core/CCDictionary.h"
#include "core/CCString.h"
#include "data/city/Building.h"
#include "data/city/BuildingData.h"
#include "data/campaign/Campaign.h"
#include "data/Effect.h"
#include "data/EffectData.h"
#include "data/GameData.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftData.h"
#include "data/gear/GearData.h"
#include "data/items/Item.h"
#include "data/items/ItemCache.h"
#include "data/items/ItemData.h"
#include "data/items/PurchaseData.h"
#include "data/quests/QuestData.h"
#include "data/city/Research.h"
#include "data/city/ResearchData.h"
#include "data/city/ResearchLevel.h"
#include "data/StringResCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopData.h"
#include "data/city/WonderParam.h"
#include "data/city/WonderTitle.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/Profile.h"
#include "framework/net/MILongLong.h"
#include "framework/net/MISocketBuffer.h"
#include "model/Chat.h"
#include "model/Hero.h"
#include "model/campaign/CampaignData.h"
#include "model/ModelRead.h"
#include "model/orders/PendingOrder.h"
#include "model/orders/PendingOrderBuilding.h"

namespace {

// Pairs a key with a property id. Both tables are searched from the front, so the first match
// wins.
struct Property
{
    const char* name;
    int32_t id;
};

// Names in the order they are compared.
constexpr Property kNamedProperties[] = {
    {"gold", 800000},         {"food", 800001},         {"silver", 800002},
    {"ore", 800003},          {"militia", 800004},      {"energy", 800006},
    {"troop_size", 800011},   {"gear_essence", 800012}, {"rune_essence", 800020},
    {"prestige", 800021},     {"lair_attack_times", 800022}, {"honor", 800023},
    {"exp", 800101},          {"alliance_loyalty", 800100}, {"real_money", 800500},
    {"alliance_level", 800503}, {"player_level", 800504},
};

// The derived panel values; the silver and ore groups have no title bonus, and 801206 is "ore".
constexpr Property kDerivedKeys[] = {
    {"total_income", 801001},    {"worker_production", 801002}, {"food_capacity", 801003},
    {"food_upkeep", 801004},     {"vip_bonus", 801005},         {"hero_bonus", 801006},
    {"own", 801007},             {"item_bonus", 801008},        {"research_bonus", 801009},
    {"nickname_bonus", 801010},  {"title_bonus", 801011},
    {"total_income", 801101},    {"worker_production", 801102}, {"silver_capacity", 801103},
    {"vip_bonus", 801104},       {"hero_bonus", 801105},        {"own", 801106},
    {"item_bonus", 801107},      {"research_bonus", 801108},    {"nickname_bonus", 801109},
    {"total_income", 801201},    {"worker_production", 801202}, {"ore_capacity", 801203},
    {"vip_bonus", 801204},       {"hero_bonus", 801205},        {"ore", 801206},
    {"item_bonus", 801207},      {"research_bonus", 801208},    {"nickname_bonus", 801209},
    {"total_income", 801301},    {"worker_production", 801302}, {"militia_capacity", 801303},
    {"vip_bonus", 801304},       {"hero_bonus", 801305},        {"own", 801306},
    {"item_bonus", 801307},      {"research_bonus", 801308},    {"nickname_bonus", 801309},
    {"title_bonus", 801310},
    {"total_troop", 801401},     {"troop_size", 801402},        {"troop_load", 801403},
    {"trap", 801404},            {"trap_capacity", 801405},     {"stationed_troop", 801406},
    {"wounded", 801407},         {"total_troop_dispatch", 801408}, {"troop_march_count", 801409},
    {"mage_attack", 801501},     {"ranged_attack", 801502},     {"warrior_attack", 801503},
    {"troop_attack", 801504},    {"siege_attack", 801505},      {"trap_attack", 801506},
    {"mage_defence", 801507},    {"ranged_defence", 801508},    {"warrior_defence", 801509},
    {"siege_defence", 801510},   {"trap_defence", 801511},      {"troop_health", 801512},
    {"troop_defence", 801513},   {"troop_speed", 801514},
};

// Holds a reference of its own, taken in setSharedPlayer; null until that is first called.
Player* s_sharedPlayer = nullptr;

void releaseIfSet(CCObject* object)
{
    if (object != nullptr) object->release();
}

}  // namespace

// The lists and dictionaries exist from construction on, so the lookups below use them without a
// null test. Each starts with the one reference that the destructor gives back.
Player::Player()
    : m_blockedPlayerIds(new CCArray()),
      m_gears(new CCArray()),
      m_gearCrafts(new CCArray()),
      m_items(new CCDictionary()),
      m_purchaseCounts(new CCDictionary()),
      m_gemShopItems(new CCArray()),
      m_campaigns(new CCArray()),
      m_buildings(new CCArray()),
      m_pendingOrders(new CCArray()),
      m_boosts(new CCArray()),
      m_researches(new CCArray()),
      m_troops(new CCArray()),
      m_bookmarks(new CCArray())
{
}

Player::~Player()
{
    // A further owned pointer has to be added to this list, or its object outlives the player.
    // Entries may be null, because a name, hero, chat, title or quest is held only once something
    // has set it.
    for (CCObject* owned : std::initializer_list<CCObject*>{
             m_username, m_name, m_password, m_extraText, m_hero, m_blockedPlayerIds, m_latestChat1,
             m_latestChat0, m_allianceName, m_gears, m_gearCrafts, m_items, m_purchaseCounts,
             m_gemShopItems, m_campaigns, m_buildings, m_pendingOrders, m_boosts, m_researches,
             m_troops, m_bookmarks, m_facebookId, m_wonderTitle, m_mainQuest}) {
        releaseIfSet(owned);
    }
}

Player* Player::create()
{
    return new Player();
}

Player* Player::sharedPlayer()
{
    return s_sharedPlayer;
}

void Player::setSharedPlayer(Player* player)
{
    // The former shared player loses this reference and may be destroyed here, so a pointer
    // obtained earlier from sharedPlayer is good only while someone else retains it. Null clears
    // the slot.
    assignRetained(s_sharedPlayer, player);
}

void Player::setUsername(CCString* username)
{
    assignRetained(m_username, username);
}

void Player::setName(CCString* name)
{
    assignRetained(m_name, name);
}

void Player::setPassword(CCString* password)
{
    assignRetained(m_password, password);
}

void Player::setHero(Hero* hero)
{
    assignRetained(m_hero, hero);
}

void Player::setLatestChatChannel1(Chat* chat)
{
    assignRetained(m_latestChat1, chat);
}

void Player::setLatestChatChannel0(Chat* chat)
{
    assignRetained(m_latestChat0, chat);
}

void Player::setAllianceName(CCString* name)
{
    assignRetained(m_allianceName, name);
}

void Player::setFacebookId(CCString* id)
{
    assignRetained(m_facebookId, id);
}

bool Player::isBlocked(int64_t playerId) const
{
    for (unsigned int i = 0; i < m_blockedPlayerIds->count(); ++i) {
        // The list holds number objects, so the ids are compared by value and not by pointer.
        if (static_cast<MILongLong*>(m_blockedPlayerIds->objectAtIndex(i))->getValue() == playerId) return true;
    }
    return false;
}

void Player::addBlocked(int64_t playerId)
{
    // Keeping duplicates out is what lets removeBlocked stop at its first match.
    if (!isBlocked(playerId)) m_blockedPlayerIds->addObject(MILongLong::create(playerId));
}

void Player::removeBlocked(int64_t playerId)
{
    for (unsigned int i = 0; i < m_blockedPlayerIds->count(); ++i) {
        if (static_cast<MILongLong*>(m_blockedPlayerIds->objectAtIndex(i))->getValue() == playerId) {
            m_blockedPlayerIds->removeObjectAtIndex(i);
            return;
        }
    }
}

// The boost found may already have run out; only getActiveBoostCount looks at the end times.
EffectData* Player::getBoost(int32_t effectType) const
{
    for (unsigned int i = 0; i < m_boosts->count(); ++i) {
        auto* boost = static_cast<EffectData*>(m_boosts->objectAtIndex(i));
        if (boost->getType() == effectType) return boost;
    }
    return nullptr;
}

void Player::addBoost(EffectData* boost)
{
    // The boost passed in may be the very one the list holds. Without this extra reference,
    // removing the old entry could destroy it before it is added again.
    boost->retain();
    // Removing the entry of the same type first keeps one boost for each type, so getBoost has a
    // single answer.
    if (EffectData* old = getBoost(boost->getType())) m_boosts->removeObject(old);
    m_boosts->addObject(boost);
    boost->release();
}

int32_t Player::getActiveBoostCount() const
{
    const int64_t now = currentTimeMillis();
    int32_t active = 0;
    for (unsigned int i = 0; i < m_boosts->count(); ++i) {
        // A boost that ends at exactly this millisecond no longer counts.
        if (static_cast<EffectData*>(m_boosts->objectAtIndex(i))->getEndTime() > now) ++active;
    }
    return active;
}

int64_t Player::getWorkerResetRemainingTime() const
{
    const int64_t now = currentTimeMillis();
    return m_workerResetTime > now ? m_workerResetTime - now : 0;
}

int64_t Player::getHealRemainingTime() const
{
    const int64_t now = currentTimeMillis();
    return m_healEndTime > now ? m_healEndTime - now : 0;
}

// Works in two passes over the same id: the first switch reads the value in its wire width, the
// second stores it. An id added to one switch has to be added to the other. The result is the id,
// or -1 when the record was cut short. An unknown id is returned as well, but nothing is stored
// and whatever follows it stays unread in the buffer.
int32_t Player::readPropertyUpdate(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    // Values are read whole before anything is set, so a cut record changes nothing.
    int64_t wide = 0;
    int32_t first = 0;
    int32_t second = 0;
    switch (id) {
        case 800001:
        case 800002:
        case 800003:
        case 800004:
        case 800100:
        case 800506:
            wide = buffer->readInt64();
            break;
        case 800006:
            // Energy has two parts, the amount and then the milliseconds that have passed since
            // that amount was current.
            first = buffer->readInt32();
            wide = buffer->readInt64();
            break;
        case 800011:
            first = buffer->readInt32();
            second = buffer->readInt32();
            break;
        case 800000:
        case 800012:
        case 800020:
        case 800021:
        case 800022:
        case 800023:
        case 800501:
        case 800502:
        case 800505:
        case 800507:
        case 800508:
            first = buffer->readInt32();
            break;
        default:
            break;
    }
    if (!ModelRead::intact(buffer)) return -1;
    const int64_t now = currentTimeMillis();
    switch (id) {
        case 800000: m_gold = first; break;
        // Only the amount is sent for food, silver, ore and militia, so the time of arrival
        // becomes its stamp.
        case 800001: m_food = wide; m_foodStamp = now; break;
        case 800002: m_silver = wide; m_silverStamp = now; break;
        case 800003: m_ore = wide; m_oreStamp = now; break;
        case 800004: m_militia = wide; m_militiaStamp = now; break;
        // The stamp is set back by the time already passed: with 30000 on the wire it lies 30 s
        // before now, and getEnergy counts those 30 s towards the next point.
        case 800006: m_energy = first; m_energyStamp = ModelRead::startTimeBefore(wide); break;
        case 800011: m_baseTroopSize = first; m_troopSizeUpgrades = second; break;
        case 800012: m_gearEssence = first; break;
        case 800020: m_runeEssence = first; break;
        case 800021: m_prestige = first; break;
        case 800022: m_lairAttackTimes = first; break;
        case 800023: m_honor = first; break;
        case 800100: m_allianceLoyalty = wide; break;
        case 800501: m_unreadMailCount = first; break;
        case 800502: m_allianceBadgeCount = first; break;
        case 800505: m_allianceHelpCount = first; break;
        case 800506: m_allianceId = wide; break;
        case 800507: m_armyBadgeCount = first; break;
        case 800508: m_lairBadgeCount = first; break;
        default: break;
    }
    return id;
}

// Reads the part that all the summaries start with. Unlike in readPropertyUpdate, the fields are
// set while reading, so a failure leaves the player partly changed; createRead discards the whole
// object in that case.
bool Player::readSummaryHead(MISocketBuffer* buffer)
{
    m_playerId = buffer->readInt64();
    setWonderTitle(WonderParam::sharedWonderParam()->getWonderTitle(buffer->readInt32()));
    ModelRead::string(buffer, m_name);
    ModelRead::string(buffer, m_extraText);
    m_goldCharged = buffer->readInt32();
    m_cityRow = buffer->readInt32();
    m_cityColumn = buffer->readInt32();
    return ModelRead::intact(buffer);
}

bool Player::readSummary(MISocketBuffer* buffer)
{
    if (!readSummaryHead(buffer)) return false;
    // A summary carries just the id, level and captured flag, in an order that differs from the
    // full hero record. The new hero therefore keeps its initial experience of 0 and an empty
    // skill list.
    Hero* hero = Hero::create();
    hero->setId(buffer->readInt32());
    hero->setLevel(buffer->readInt32());
    hero->setCaptured(ModelRead::boolean(buffer));
    setHero(hero);
    hero->release();
    return ModelRead::intact(buffer);
}

bool Player::readContactSummary(MISocketBuffer* buffer)
{
    // The longer summaries append their fields to this common one, so a change to the layout of
    // readSummary moves the fields of the contact, alliance member and map records too.
    if (!readSummary(buffer)) return false;
    ModelRead::string(buffer, m_allianceName);
    m_power = buffer->readInt64();
    return ModelRead::intact(buffer);
}

bool Player::readPrisonerSummary(MISocketBuffer* buffer)
{
    // Starts from the head alone, because a full hero record takes the place of the three hero
    // fields of readSummary and comes after the alliance name.
    if (!readSummaryHead(buffer)) return false;
    ModelRead::string(buffer, m_allianceName);
    Hero* hero = Hero::create();
    const bool read = ModelRead::intact(buffer) && hero->readFromBuffer(buffer);
    // The hero is attached only when its whole record was read; otherwise the release below
    // destroys it and the player keeps the hero it had.
    if (read) setHero(hero);
    hero->release();
    return read;
}

bool Player::readAllianceMemberSummary(MISocketBuffer* buffer)
{
    if (!readSummary(buffer)) return false;
    m_totalLoyalty = buffer->readInt64();
    m_lastOnlineAgo = buffer->readInt64();
    m_power = buffer->readInt64();
    return ModelRead::intact(buffer);
}

bool Player::readMapPlayerSummary(MISocketBuffer* buffer)
{
    if (!readSummary(buffer)) return false;
    ModelRead::string(buffer, m_allianceName);
    m_power = buffer->readInt64();
    const int64_t cooldown = buffer->readInt64();
    // A negative cooldown ends at once instead of in the past; 5000 ends 5 s from now.
    m_attackCooldownEndTime = cooldown < 0 ? currentTimeMillis() : ModelRead::endTimeAfter(cooldown);
    return ModelRead::intact(buffer);
}

namespace {

// The member pointer picks the record layout, so the create functions share one cleanup path. The
// caller owns the player returned; after a failed read the half-filled player is released and null
// is returned.
Player* createRead(MISocketBuffer* buffer, bool (Player::*read)(MISocketBuffer*))
{
    Player* player = Player::create();
    if (!(player->*read)(buffer)) {
        player->release();
        return nullptr;
    }
    return player;
}

}  // namespace

Player* Player::createSummary(MISocketBuffer* buffer)
{
    return createRead(buffer, &Player::readSummary);
}

Player* Player::createContactSummary(MISocketBuffer* buffer)
{
    return createRead(buffer, &Player::readContactSummary);
}

Player* Player::createAllianceMemberSummary(MISocketBuffer* buffer)
{
    return createRead(buffer, &Player::readAllianceMemberSummary);
}

Player* Player::createPrisonerSummary(MISocketBuffer* buffer)
{
    return createRead(buffer, &Player::readPrisonerSummary);
}

// Searches the named table only. The derived keys could not be turned back into one id, since a
// key such as total_income stands for four of them. The name must not be null, and an unknown one
// gives -1.
int32_t Player::getPropertyIdByName(const char* name)
{
    for (const Property& property : kNamedProperties) {
        if (std::strcmp(property.name, name) == 0) return property.id;
    }
    return -1;
}

const char* Player::getPropertyKey(int32_t id)
{
    // The key for real money depends on the language: language 0 has one, the others get an empty
    // key.
    if (id == 800500) return Profile::sharedProfile()->getLanguage() == 0 ? "rmb_currency" : "";
    // Every named id but the real money and the alliance level keys by its name.
    if (id != 800503) {
        for (const Property& property : kNamedProperties) {
            if (property.id == id) return property.name;
        }
    }
    // The alliance level also arrives here, matches no derived row and ends with the empty key.
    for (const Property& property : kDerivedKeys) {
        if (property.id == id) return property.name;
    }
    return "";
}

CCString* Player::getPropertyIconName(int32_t id)
{
    if (id >= 0 && id < 800000) {
        // An item brings its own image name, and an id the item table lacks gives an empty string.
        Item* item = ItemCache::sharedItemCache()->getItem(id);
        return CCString::create(item != nullptr ? item->getTagImage()->getCString() : "");
    }
    // The file name is built from the key, so 800000 becomes tag_gold.png, and rows that share a
    // key share an icon.
    return safeFormatString("tag_%s.png", getPropertyKey(id));
}

CCString* Player::getPropertyDisplayName(int32_t id)
{
    if (id >= 0 && id < 800000) {
        Item* item = ItemCache::sharedItemCache()->getItem(id);
        return CCString::create(item != nullptr ? item->getName()->getCString() : "");
    }
    // The key is also the name of the string resource, so the rows of different groups with the
    // same key get the same label.
    return CCString::create(getString(getPropertyKey(id)));
}

int32_t Player::getEnergy() const
{
    GameData* data = GameData::sharedGameData();
    const int32_t max = data->getEnergyMax();
    // An amount above the maximum is returned as it stands: it neither grows nor is cut down.
    if (max < m_energy) return m_energy;
    const int64_t duration = data->getEnergyRestoreDuration();
    const int64_t elapsed = currentTimeMillis() - m_energyStamp;
    // Only whole restore periods count: with 10 stored, a period of 60000 ms and 150000 ms passed,
    // 2 are gained and the result is 12. A stamp in the future or a period of 0 gains nothing.
    const int64_t gained = duration > 0 && elapsed > 0 ? elapsed / duration : 0;
    // The gain is compared with the room left, in 64 bits, before it is narrowed, so a very old
    // stamp ends at the maximum and does not overflow.
    return gained < static_cast<int64_t>(max) - m_energy ? static_cast<int32_t>(m_energy + gained) : max;
}

namespace {

// The effect types of the resource groups' bonus rows: food, silver, ore, militia.
constexpr int32_t kGroupEffect[] = {30, 29, 31, 35};
// The combat rows 801501 to 801514.
constexpr int32_t kCombatEffect[] = {18, 19, 20, 21, 22, 23, 39, 40, 41, 42, 43, 24, 25, 27};

// The value is in thousandths of the base: a base of 2000 and a value of 150 give 300. The
// division drops the fraction.
int64_t bonus(int64_t base, int64_t value)
{
    return base * value / 1000;
}

}  // namespace

// Resolves an id in three steps: item ids give the owned count, the ids in the first switch give a
// stored or computed value, and the rest is split into a resource group and a row. An id that fits
// none of these gives 0.
int64_t Player::getPropertyValue(int32_t id)
{
    if (id >= 0 && id < 800000) return getItemCount(id);
    switch (id) {
        case 800000: return m_gold;
        case 800001: return getFood();
        case 800002: return getSilver();
        case 800003: return getOre();
        case 800004: return getMilitia();
        case 800006: return getEnergy();
        case 800011: return m_baseTroopSize;
        case 800012: return m_gearEssence;
        case 800020: return m_runeEssence;
        case 800021: return m_prestige;
        case 800022: return m_lairAttackTimes;
        case 800023: return m_honor;
        case 800100: return m_allianceLoyalty;
        // Experience and level are the hero's, so these two ids need a player whose hero has been
        // set.
        case 800101: return m_hero->getExp();
        case 800504: return m_hero->getLevel();
        case 801401: return getTotalTroopCount();
        case 801402: return getTroopSize();
        case 801403: return getTroopLoad();
        case 801404: return getTrapCount();
        case 801405: return getEffectValue(10, 1);
        case 801406: return m_stationedTroop;
        case 801407: return getWoundedCount();
        case 801408: return getDispatchedTroopCount();
        case 801409: return getEffectValue(48, 1);
        default: break;
    }
    // The effect table is indexed by the distance from 801501, so its order has to follow the ids:
    // 801504 takes entry 3, which is effect 21.
    if (id >= 801501 && id <= 801514) return getEffectValue(kCombatEffect[id - 801501], 1);
    // For 801105, 801105 / 100 - 8010 gives group 1, silver, and the remainder gives row 5. The
    // groups are 0 food, 1 silver, 2 ore and 3 militia.
    const int32_t group = id / 100 - 8010;
    const int32_t row = id % 100;
    // This range check also guards the index into kGroupEffect below.
    if (group < 0 || group > 3 || row < 1 || row > 11) return 0;
    // Only food (row 11) and militia (row 10) have a title row.
    const bool food = group == 0;
    if (!food && row == 10 && group != 3) return 0;
    if (row == 11 && !food) return 0;
    const int32_t type = kGroupEffect[group];
    // The bonus rows are each a share of this worker production alone, so one bonus does not raise
    // another.
    const int64_t base = group == 0 ? getFoodWorkerProduction()
                         : group == 1 ? getSilverWorkerProduction()
                         : group == 2 ? getOreWorkerProduction()
                                      : getMilitiaWorkerProduction();
    // Food has an upkeep row at 4; the other groups' rows after the capacity sit one lower.
    const int32_t r = food || row <= 3 ? row : row + 1;
    // After the shift one set of cases serves all four groups: silver's row 4 becomes 5, the VIP
    // bonus, and militia's row 10 becomes 11, the title bonus. Food keeps its numbers.
    switch (r) {
        case 1:
            return group == 0 ? getFoodProductionPerHour(1)
                   : group == 1 ? getSilverProductionPerHour(1)
                   : group == 2 ? getOreProductionPerHour(1)
                                : getMilitiaProductionPerHour(1);
        case 2: return base;
        case 3: return getEffectValue(group == 0 ? 7 : group == 1 ? 9 : group == 2 ? 5 : 3, 1);
        // Only food arrives at 4, because the shift moves the other groups' rows from 4 up to 5
        // and above.
        case 4: return food ? getFoodUpkeep(1) : 0;
        case 5: return bonus(base, getVIPEffectValue(type));
        case 6: return bonus(base, getGearEffectValue(type) + getHeroSkillEffectValue(type));
        // One row shows what the equipment and the hero's skills give together, so the two values
        // are added before the share is taken.
        case 7: return group == 0 ? getFood() : group == 1 ? getSilver() : group == 2 ? getOre() : getMilitia();
        case 8: return bonus(base, getItemBoostValue(type));
        case 9: return bonus(base, getResearchEffectValue(type));
        case 10: return bonus(base, getWonderTitleEffectValue(type));
        case 11: return bonus(base, getTitleEffectValue(type));
        default: return 0;
    }
}

namespace {

// Tells the rows shown as an hourly rate from the amounts. It works on the row numbers of the ids,
// before the shift made in getPropertyValue, so the owned amount left out is row 7 for food but
// row 6 for the others. Row 3, the capacity, is left out in every group, and food's row 4, the
// upkeep, has its own format in getPropertyValueText.
bool isRateRow(int32_t id)
{
    const int32_t group = id / 100;
    const int32_t row = id % 100;
    switch (group) {
        case 8010: return row == 1 || row == 2 || (row >= 5 && row <= 11 && row != 7);
        case 8011:
        case 8012: return row == 1 || row == 2 || row == 4 || row == 5 || (row >= 7 && row <= 9);
        case 8013: return row == 1 || row == 2 || row == 4 || row == 5 || (row >= 7 && row <= 10);
        default: return false;
    }
}

}  // namespace

CCString* Player::getPropertyValueText(int32_t id)
{
    const int64_t value = getPropertyValue(id);
    const char* amount = formatAmount(value)->getCString();
    // The plus sign is added only from 0 up, so a negative rate is not shown with a plus.
    if (isRateRow(id)) return safeFormatString(value < 0 ? "%s/h" : "+%s/h", amount);
    // The upkeep is a cost, so the minus sign comes from the format and not from the value.
    if (id == 801004) return safeFormatString("-%s/h", amount);
    // Combat values are in tenths of a percent: 125 reads as +12.5%.
    if (id >= 801501 && id <= 801514)
        return safeFormatString(value < 0 ? "%.1f%%" : "+%.1f%%", static_cast<double>(value) / 10);
    return CCString::create(amount);
}

namespace {

// The first entry of the list whose key matches, or null.
template <class Entry, class Match>
Entry* findEntry(CCArray* list, Match match)
{
    for (unsigned int i = 0; i < list->count(); ++i) {
        auto* entry = static_cast<Entry*>(list->objectAtIndex(i));
        if (match(entry)) return entry;
    }
    return nullptr;
}

}  // namespace

int32_t Player::getItemCount(int32_t itemId) const
{
    auto* entry = static_cast<ItemData*>(m_items->objectForKey(itemId));
    // An item without an entry counts as 0, so callers need not tell it from one that has been
    // used up.
    return entry != nullptr ? entry->getCount() : 0;
}

CCArray* Player::getItemsOfCategory(int32_t category) const
{
    CCArray* found = CCArray::create();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_items, element)
    {
        auto* entry = static_cast<ItemData*>(element->getObject());
        // The dictionary may hold entries whose count is 0; they are left out here.
        if (entry->getItem()->getCategory() == category && entry->getCount() > 0)
            found->addObject(entry);
    }
    return found;
}

TroopData* Player::getTroopData(int32_t troopId) const
{
    return findEntry<TroopData>(m_troops, [troopId](TroopData* d) { return d->getTroop()->getId() == troopId; });
}

BuildingData* Player::getBuildingData(int32_t buildingId) const
{
    return findEntry<BuildingData>(m_buildings, [buildingId](BuildingData* d) {
        // An entry may have no building, and it then matches no id. The research, campaign and
        // gear craft lookups below pass over such entries in the same way.
        return d->getBuilding() != nullptr && d->getBuilding()->getId() == buildingId;
    });
}

ResearchData* Player::getResearchData(int32_t researchId) const
{
    return findEntry<ResearchData>(m_researches, [researchId](ResearchData* d) {
        return d->getResearch() != nullptr && d->getResearch()->getId() == researchId;
    });
}

CampaignData* Player::getCampaignData(int32_t campaignId) const
{
    return findEntry<CampaignData>(m_campaigns, [campaignId](CampaignData* d) {
        return d->getCampaign() != nullptr && d->getCampaign()->getId() == campaignId;
    });
}

CampaignData* Player::getCurrentCampaignData() const
{
    CCArray* campaigns = sharedPlayer()->m_campaigns;
    // Goes from the back, so the last unlocked campaign in list order is the one returned. Testing
    // before the decrement lets the unsigned index stop at 0 without wrapping round.
    for (unsigned int i = campaigns->count(); i-- > 0;) {
        auto* entry = static_cast<CampaignData*>(campaigns->objectAtIndex(i));
        if (entry->isUnlocked()) return entry;
    }
    return nullptr;
}

GearData* Player::getGear(int32_t instanceId) const
{
    // Compares the id of the piece itself, not the id of the gear it is made from.
    return findEntry<GearData>(m_gears, [instanceId](GearData* d) { return d->getId() == instanceId; });
}

GearCraftData* Player::getGearCraft(int32_t craftId) const
{
    return findEntry<GearCraftData>(m_gearCrafts, [craftId](GearCraftData* d) {
        return d->getGearCraft() != nullptr && d->getGearCraft()->getId() == craftId;
    });
}

CCArray* Player::getGearsOfType(int32_t type) const
{
    CCArray* found = CCArray::create();
    for (unsigned int i = 0; i < m_gears->count(); ++i) {
        auto* gear = static_cast<GearData*>(m_gears->objectAtIndex(i));
        // Type 6 asks for all pieces, and then even an entry without gear data is included. For
        // another type such an entry is passed over.
        if (type == 6 || (gear->getGear() != nullptr && gear->getGear()->getType() == type)) found->addObject(gear);
    }
    return found;
}

CCArray* Player::getGearCraftsOfType(int32_t type) const
{
    CCArray* found = CCArray::create();
    for (unsigned int i = 0; i < m_gearCrafts->count(); ++i) {
        auto* craft = static_cast<GearCraftData*>(m_gearCrafts->objectAtIndex(i));
        // As with the gears, type 6 takes the whole list, entries without craft data included.
        if (type == 6 || (craft->getGearCraft() != nullptr && craft->getGearCraft()->getType() == type))
            found->addObject(craft);
    }
    return found;
}

// The result has exactly one element for each gear type, at the index of that type, whatever the
// player wears. Callers can therefore index it by type, and sortGears relies on that length.
CCArray* Player::getEquippedGears() const
{
    GearData* slots[kGearTypeCount] = {};
    for (unsigned int i = 0; i < m_gears->count(); ++i) {
        auto* gear = static_cast<GearData*>(m_gears->objectAtIndex(i));
        if (!gear->isEquipped() || gear->getGear() == nullptr) continue;
        const int32_t type = gear->getGear()->getType();
        // The range check keeps an unexpected type from writing outside the array. If two equipped
        // pieces have the same type, the later one in the list takes the slot.
        if (type >= 0 && type < kGearTypeCount) slots[type] = gear;
    }
    CCArray* equipped = CCArray::create();
    for (GearData* gear : slots) {
        if (gear != nullptr) {
            equipped->addObject(gear);
        } else {
            // An empty slot gets a blank entry so that the later types keep their index; sortGears
            // skips entries without gear.
            auto* placeholder = new GearData();
            equipped->addObject(placeholder);
            placeholder->release();
        }
    }
    return equipped;
}

void Player::sortGears()
{
    CCArray* equipped = getEquippedGears();
    // Moves the equipped pieces to the front. Each one goes in at index 0, so working from the
    // last type down to the first leaves them in ascending type order; the remaining gears keep
    // their order behind them.
    for (unsigned int i = kGearTypeCount; i-- > 0;) {
        auto* gear = static_cast<GearData*>(equipped->objectAtIndex(i));
        if (gear->getGear() == nullptr) continue;
        // The equipped array still holds a reference, so the piece survives between its removal
        // and its return to the list.
        m_gears->removeObject(gear);
        m_gears->insertObject(gear, 0);
    }
}

PendingOrder* Player::getPendingOrder(int32_t orderId) const
{
    return findEntry<PendingOrder>(m_pendingOrders, [orderId](PendingOrder* o) { return o->getOrderId() == orderId; });
}

void Player::removePendingOrder(int32_t orderId)
{
    // An id that is not in the list changes nothing. The list's reference goes with the entry, so
    // a pointer to the order should not be used afterwards unless it was retained.
    if (PendingOrder* order = getPendingOrder(orderId)) m_pendingOrders->removeObject(order);
}

PendingOrder* Player::getPendingOrderOfType(int32_t type) const
{
    // Returns the first order of the type in list order; countPendingOrdersOfType tells whether
    // there are more.
    return findEntry<PendingOrder>(m_pendingOrders, [type](PendingOrder* o) { return o->getType() == type; });
}

int32_t Player::countPendingOrdersOfType(int32_t type) const
{
    int32_t count = 0;
    for (unsigned int i = 0; i < m_pendingOrders->count(); ++i) {
        if (static_cast<PendingOrder*>(m_pendingOrders->objectAtIndex(i))->getType() == type) ++count;
    }
    return count;
}

PendingOrderBuilding* Player::getBuildingOrder(int32_t orderType, int32_t buildingId) const
{
    // Building orders have type 0, so another type cannot match and the search is skipped.
    if (orderType != 0) return nullptr;
    // Only the building orders are cast: the list holds every kind.
    PendingOrder* found = findEntry<PendingOrder>(m_pendingOrders, [buildingId](PendingOrder* o) {
        auto* order = o->getType() == 0 ? dynamic_cast<PendingOrderBuilding*>(o) : nullptr;
        // The subject is null when the order named a building the table does not hold, and such an
        // order matches no id.
        Building* building = order != nullptr ? order->getSubject() : nullptr;
        return building != nullptr && building->getId() == buildingId;
    });
    // The search accepts an order only after the dynamic cast succeeded, so this cast meets a
    // building order or null.
    return static_cast<PendingOrderBuilding*>(found);
}

int32_t Player::getPurchaseCount(int32_t shopItemId) const
{
    auto* entry = static_cast<PurchaseData*>(m_purchaseCounts->objectForKey(shopItemId));
    // A shop item without an entry counts as bought 0 times.
    return entry != nullptr ? entry->getCount() : 0;
}

CCString* Player::getDisplayName() const
{
    const char* name = m_name != nullptr ? m_name->getCString() : "";
    // Without a title, or with one that has no name, the plain name is returned. Otherwise the
    // title follows in brackets: name Rook and title King give Rook[King].
    if (m_wonderTitle == nullptr || m_wonderTitle->getName() == nullptr) return CCString::create(name);
    return safeFormatString("%s[%s]", name, m_wonderTitle->getName()->getCString());
}

void Player::setWonderTitle(WonderTitle* title)
{
    assignRetained(m_wonderTitle, title);
}

void Player::setMainQuest(QuestData* quest)
{
    assignRetained(m_mainQuest, quest);
}

int32_t Player::getBuildingLevel(int32_t buildingId) const
{
    BuildingData* data = getBuildingData(buildingId);
    // 0 stands for a building missing from the list, so a level test needs no separate check that
    // it exists. getResearchLevel and getTroopCount treat a missing entry in the same way.
    return data != nullptr ? data->getLevel() : 0;
}

int32_t Player::getResearchLevel(int32_t researchId) const
{
    ResearchData* data = getResearchData(researchId);
    return data != nullptr ? data->getLevel() : 0;
}

int32_t Player::getTroopCount(int32_t troopId) const
{
    TroopData* data = getTroopData(troopId);
    return data != nullptr ? data->getCount() : 0;
}

// Answers whether some research grants the effect at the level it has now. Type and parameter must
// both match, and the effect's size is not looked at.
bool Player::hasResearchEffect(int32_t effectType, int32_t param) const
{
    for (unsigned int i = 0; i < m_researches->count(); ++i) {
        // Only the effects listed for the current level are searched, not those of the levels
        // below. A research without a current level, or a level without an effect list, adds
        // nothing and the search goes on.
        ResearchLevel* level = static_cast<ResearchData*>(m_researches->objectAtIndex(i))->getCurrentLevel();
        CCArray* effects = level != nullptr ? level->getEffects() : nullptr;
        const unsigned int count = effects != nullptr ? effects->count() : 0;
        for (unsigned int e = 0; e < count; ++e) {
            auto* effect = static_cast<Effect*>(effects->objectAtIndex(e));
            if (effect->getType() == effectType && effect->getParam() == param) return true;
        }
    }
    return false;
}
