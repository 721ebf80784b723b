/*
 * Fills a Player from the server's messages. installFromBuffer reads a complete record into a
 * fresh player and makes it the shared one after the whole record has passed, so a cut message
 * leaves the current player in place. The smaller readers take single sections, some of which the
 * full record also uses, and report failure by returning false. Reads follow the wire order
 * exactly, so a field added, dropped or moved shifts everything behind it.
 */
#include "model/Player.h"

#include <cstring>
#include <string>

#include "core/CCArray.h"
#include "core/CCDictionary.h"
#include "core/CCLog.h"
#include "core/CCString.h"
#include "data/EffectData.h"
#include "data/city/BuildingData.h"
#include "data/city/ResearchData.h"
#include "data/city/WonderParam.h"
#include "data/gear/GearCraftData.h"
#include "data/gear/GearData.h"
#include "data/items/GemShopItemData.h"
#include "data/items/ItemCache.h"
#include "data/items/ItemData.h"
#include "data/items/PurchaseData.h"
#include "data/quests/QuestData.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopData.h"
#include "framework/MIUtils.h"
#include "framework/net/MILongLong.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/net/ServerShutdown.h"
#include "model/Chat.h"
#include "model/Hero.h"
#include "model/ModelRead.h"
#include "model/campaign/CampaignData.h"
#include "model/map/WorldMapBookmark.h"
#include "model/orders/PendingOrder.h"

namespace {

// Smallest records on the wire.
constexpr int32_t kGearBytes = 20;
// Two int32 values, as readItemCount takes them: an id and a count.
constexpr int32_t kPairBytes = 8;
constexpr int32_t kTroopBytes = 16;
constexpr int32_t kEffectBytes = 20;
constexpr int32_t kGemShopBytes = 28;

// A record class whose reader reports nothing: it is read whole when the buffer did not run out.
template <class Record>
Record* readPlain(MISocketBuffer* buffer)
{
    auto* record = new Record();
    record->readFromBuffer(buffer);
    // The check comes after the read because the reader itself cannot report a short buffer. On
    // success the caller receives the reference made by new; on failure it is released here.
    if (ModelRead::intact(buffer)) return record;
    record->release();
    return nullptr;
}

template <class Record>
Record* readChecked(MISocketBuffer* buffer)
{
    auto* record = new Record();
    // Both tests count: the reader may reject the content, and the buffer may have run out.
    if (record->readFromBuffer(buffer) && ModelRead::intact(buffer)) return record;
    record->release();
    return nullptr;
}

// An int32 flag, then the record when it is 1; false when cut short. The slot keeps the new
// record (or none).
template <class Record, class Assign>
bool readOptional(MISocketBuffer* buffer, Assign assign)
{
    if (!ModelRead::boolean(buffer)) {
        // A flag of 0 clears the slot, so an older record does not linger. A record that fails to
        // read leaves the slot as it was.
        assign(nullptr);
        return ModelRead::intact(buffer);
    }
    Record* record = readChecked<Record>(buffer);
    if (record == nullptr) return false;
    assign(record);
    // The slot must have taken its own reference in assign, because this gives up the one from
    // new.
    record->release();
    return true;
}

}  // namespace

std::string Player::usernameOfLogin(const char* login)
{
    // Takes what follows the first '#': "a#bob#1" gives "bob#1". A null login or one without '#'
    // gives an empty name.
    const char* hash = login != nullptr ? std::strchr(login, '#') : nullptr;
    return hash != nullptr ? std::string(hash + 1) : std::string();
}

// Writes straight into the fields as it goes and appends to the blocked list without clearing it,
// so it is meant for a newly created player. After a false return the object is only partly filled
// and should be discarded.
bool Player::readFromBuffer(MISocketBuffer* buffer)
{
    m_playerId = buffer->readInt64();
    {
        CCString* login = buffer->readString();
        // The text is copied into a new string before the login is released, as the C string
        // belongs to the login.
        CCString* username = new CCString(usernameOfLogin(login->getCString()));
        login->release();
        setUsername(username);
        username->release();
    }
    ModelRead::string(buffer, m_name);
    ModelRead::string(buffer, m_password);
    ModelRead::string(buffer, m_extraText);
    m_cityRow = buffer->readInt32();
    m_cityColumn = buffer->readInt32();
    m_food = buffer->readInt64();
    // The store arrives as an amount without a stamp, so counting starts at the moment of reading.
    // The other three stores do the same.
    m_foodStamp = currentTimeMillis();
    m_silver = buffer->readInt64();
    m_silverStamp = currentTimeMillis();
    m_ore = buffer->readInt64();
    m_oreStamp = currentTimeMillis();
    m_militia = buffer->readInt64();
    m_militiaStamp = currentTimeMillis();
    m_farmers = buffer->readInt32();
    m_merchants = buffer->readInt32();
    m_miners = buffer->readInt32();
    m_officers = buffer->readInt32();
    m_energy = buffer->readInt32();
    m_energyStamp = ModelRead::startTimeBefore(buffer->readInt64());
    m_gold = buffer->readInt32();
    m_goldCharged = buffer->readInt32();
    m_baseTroopSize = buffer->readInt32();
    m_troopSizeUpgrades = buffer->readInt32();
    m_healEndTime = ModelRead::endTimeAfter(buffer->readInt64());
    m_gearEssence = buffer->readInt32();
    m_runeEssence = buffer->readInt32();
    if (!readGears(buffer) || !readGearCrafts(buffer)) return false;
    m_unreadMailCount = buffer->readInt32();
    m_allianceBadgeCount = buffer->readInt32();
    m_allianceHelpCount = buffer->readInt32();
    m_gemMerchantBadge = ModelRead::boolean(buffer);
    m_armyBadgeCount = buffer->readInt32();
    m_lairBadgeCount = buffer->readInt32();
    if (!readOptional<Hero>(buffer, [this](Hero* hero) { setHero(hero); })) return false;
    const int32_t blocked = ModelRead::count(buffer, 8);
    // A negative count marks a bad list; 0 is valid and simply leaves the list empty.
    if (blocked < 0) return false;
    for (int32_t i = 0; i < blocked; ++i) m_blockedPlayerIds->addObject(MILongLong::create(buffer->readInt64()));
    m_allianceId = buffer->readInt64();
    if (!readOptional<Chat>(buffer, [this](Chat* chat) { setLatestChatChannel1(chat); }) ||
        !readOptional<Chat>(buffer, [this](Chat* chat) { setLatestChatChannel0(chat); }))
        return false;
    m_serverShutdownRemaining = buffer->readInt64();
    // Taken right beside the remaining time, so that the work of reading the rest of the record
    // does not delay the countdown.
    const int64_t shutdownReadAt = currentTimeMillis();
    m_dailyCheckCount = buffer->readInt32();
    m_totalCheckCount = buffer->readInt32();
    m_renameCount = buffer->readInt32();
    m_portraitId = buffer->readInt32();
    m_lairAttackTimes = buffer->readInt32();
    setWonderTitle(WonderParam::sharedWonderParam()->getWonderTitle(buffer->readInt32()));
    m_casinoChipTime = ModelRead::startTimeBefore(buffer->readInt64());
    m_casinoChips = buffer->readInt32();
    ModelRead::string(buffer, m_facebookId);
    m_emailBindCount = buffer->readInt32();
    m_prisonerCount = buffer->readInt32();
    m_honor = buffer->readInt32();
    m_lairAttackTimesBought = buffer->readInt32();
    // The first test covers the plain reads above, which report nothing themselves. The chain then
    // stops at the first section that fails, and its order is the wire order.
    if (!ModelRead::intact(buffer) || !readItems(buffer) || !readBuildings(buffer) || !readPendingOrders(buffer) ||
        !readBoosts(buffer) || !readResearches(buffer) || !readTroops(buffer) || !readQuest(buffer) ||
        !readEventStatus(buffer) || !readCampaigns(buffer))
        return false;
    // Set once every section has been read, so a partly read player does not count as loaded.
    m_loaded = true;
    // Counted from the reading, whichever screen takes the reply.
    ServerShutdown::setRemaining(m_serverShutdownRemaining, shutdownReadAt);
    return true;
}

// The message code serves the log line alone. On success setSharedPlayer must keep its own
// reference, since the one from create is released afterwards.
bool Player::installFromBuffer(MISocketBuffer* buffer, int32_t messageCode)
{
    Player* player = Player::create();
    if (!player->readFromBuffer(buffer)) {
        // The current player stays as it was: a half-read record is never installed.
        CCLog("message %d: the player record is cut short or malformed", messageCode);
        player->release();
        return false;
    }
    setSharedPlayer(player);
    player->release();
    return true;
}

bool Player::readGears(MISocketBuffer* buffer)
{
    if (!ModelRead::list(buffer, m_gears, kGearBytes, &readChecked<GearData>)) return false;
    // Sorting waits until the whole list is in, so a failed read skips it.
    sortGears();
    return true;
}

bool Player::readGearCrafts(MISocketBuffer* buffer)
{
    return ModelRead::list(buffer, m_gearCrafts, kPairBytes, &readChecked<GearCraftData>);
}

// The count is the new total, not a change to add. If an id comes twice, the later count wins.
bool Player::readItemCount(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    const int32_t count = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    if (auto* entry = static_cast<ItemData*>(m_items->objectForKey(id))) {
        entry->setCount(count);
        return true;
    }
    Item* item = ItemCache::sharedItemCache()->getItem(id);
    // An item this client does not know cannot be shown or used; it is skipped.
    if (item == nullptr) return true;
    auto* entry = new ItemData(item, count);
    m_items->setObject(entry, id);
    entry->release();
    return true;
}

// Items that the list does not mention keep their counts. Pairs are applied one by one, so those
// read before a cut stay applied.
bool Player::readItems(MISocketBuffer* buffer)
{
    const int32_t n = ModelRead::count(buffer, kPairBytes);
    if (n < 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        if (!readItemCount(buffer)) return false;
    }
    return true;
}

bool Player::readPurchaseCount(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    const int32_t count = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    auto* entry = static_cast<PurchaseData*>(m_purchaseCounts->objectForKey(id));
    if (entry == nullptr) {
        entry = new PurchaseData();
        m_purchaseCounts->setObject(entry, id);
        // The dictionary holds the entry from here on, which keeps the pointer valid for setCount
        // below.
        entry->release();
    }
    entry->setCount(count);
    return true;
}

bool Player::readBuildings(MISocketBuffer* buffer)
{
    return ModelRead::list(buffer, m_buildings, kPairBytes, &readPlain<BuildingData>);
}

bool Player::readPendingOrders(MISocketBuffer* buffer)
{
    return ModelRead::list(buffer, m_pendingOrders, 4 + PendingOrder::kMinRecordBytes, &PendingOrder::createFromBuffer);
}

bool Player::readBoosts(MISocketBuffer* buffer)
{
    return ModelRead::list(buffer, m_boosts, kEffectBytes, &readChecked<EffectData>);
}

bool Player::readResearches(MISocketBuffer* buffer)
{
    return ModelRead::list(buffer, m_researches, kPairBytes, &readPlain<ResearchData>);
}

bool Player::readTroops(MISocketBuffer* buffer)
{
    // Read whole before any count changes, so a cut list leaves the troops as they were.
    auto* records = new CCArray();
    const bool read = ModelRead::list(buffer, records, kTroopBytes, &readPlain<TroopData>);
    // Records that the merge adds to the troop list are retained there and outlive the temporary
    // array; the others go with it.
    if (read) mergeTroops(records);
    records->release();
    return read;
}

// Updates counts in place, so pointers to troops already held stay valid, and troops not mentioned
// keep their counts. A null list does nothing.
void Player::mergeTroops(CCArray* records)
{
    for (unsigned int i = 0; records != nullptr && i < records->count(); ++i) {
        auto* record = dynamic_cast<TroopData*>(records->objectAtIndex(i));
        // A troop this client does not know can be neither shown nor counted: it is dropped.
        Troop* troop = record != nullptr ? record->getTroop() : nullptr;
        // The effect and power code calls getTroop() on the entries without a null check, so an
        // unknown troop must not enter the list.
        if (troop == nullptr) continue;
        if (TroopData* held = getTroopData(troop->getId())) {
            held->setCount(record->getCount());
            held->setWoundedCount(record->getWoundedCount());
            held->setOtherCount(record->getOtherCount());
        } else {
            // The first record of a troop becomes the held entry itself, with no copy made.
            m_troops->addObject(record);
        }
    }
}

bool Player::readQuest(MISocketBuffer* buffer)
{
    // The quest is replaced before the badge count is read, so a cut at that point returns false
    // with the new quest already in place.
    if (!readOptional<QuestData>(buffer, [this](QuestData* quest) { setMainQuest(quest); })) return false;
    m_questBadgeCount = buffer->readInt32();
    return ModelRead::intact(buffer);
}

bool Player::readEventStatus(MISocketBuffer* buffer)
{
    // Both values go into locals first, so a cut message changes neither field.
    const int32_t value = buffer->readInt32();
    const bool flag = ModelRead::boolean(buffer);
    if (!ModelRead::intact(buffer)) return false;
    m_eventValue = value;
    m_eventFlag = flag;
    return true;
}

bool Player::readCampaigns(MISocketBuffer* buffer)
{
    return ModelRead::list(buffer, m_campaigns, CampaignData::kRecordBytes, &readChecked<CampaignData>);
}

// Not part of the full player record: readFromBuffer does not call this, so the list has to be
// read from a message of its own.
bool Player::readGemShopItems(MISocketBuffer* buffer)
{
    return ModelRead::list(buffer, m_gemShopItems, kGemShopBytes, &readChecked<GemShopItemData>);
}

bool Player::readBookmarks(MISocketBuffer* buffer)
{
    // Read whole before the list is replaced, so a cut reply keeps the bookmarks.
    auto* bookmarks = new CCArray();
    const bool read = ModelRead::list(buffer, bookmarks, WorldMapBookmark::kMinRecordBytes, &readChecked<WorldMapBookmark>);
    if (read) {
        m_bookmarks->removeAllObjects();
        // The list takes its own references here, which is why the temporary array can be released
        // below.
        m_bookmarks->addObjectsFromArray(bookmarks);
    }
    bookmarks->release();
    return read;
}

void Player::removeBookmark(int32_t row, int32_t column)
{
    for (unsigned int i = 0; i < m_bookmarks->count(); ++i) {
        auto* bookmark = static_cast<WorldMapBookmark*>(m_bookmarks->objectAtIndex(i));
        if (bookmark->getRow() == row && bookmark->getColumn() == column) {
            // Removal shifts the later entries down, so the loop ends here instead of going on
            // with a stale index. One match is removed per call, and without a match nothing
            // changes.
            m_bookmarks->removeObjectAtIndex(i);
            return;
        }
    }
}
