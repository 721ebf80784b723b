#pragma once

#include <cstdint>
#include <string>

#include "core/CCObject.h"
#include "data/city/PlayerLookup.h"

class BuildingData;
class CampaignData;
class CCArray;
class CCDictionary;
class CCString;
class Chat;
class EffectData;
class GearCraftData;
class GearData;
class Hero;
class MISocketBuffer;
class PendingOrder;
class PendingOrderBuilding;
class QuestData;
class ResearchData;
class TroopData;
class WonderTitle;

#define PLAYER_VALUE(Type, Get, Set, member) \
    virtual Type Get() const { return member; } \
    virtual void Set(Type value) { member = value; }

// A player as the client knows it. The current player holds the whole state of the signed-in
// player; other instances hold the short summaries of other players. Times are milliseconds of
// currentTimeMillis.
class Player : public CCObject, public PlayerLookup
{
public:
    Player();
    ~Player() override;
    // A new player with the initial values (reference count 1, owned by the caller).
    static Player* create();

    // The current player; null before the first login.
    static Player* sharedPlayer();
    // Retains the new player and releases the old one (null allowed).
    static void setSharedPlayer(Player* player);

    virtual CCString* getUsername() const { return m_username; }
    virtual void setUsername(CCString* username);
    PLAYER_VALUE(int64_t, getPlayerId, setPlayerId, m_playerId)
    virtual CCString* getName() const { return m_name; }
    virtual void setName(CCString* name);
    virtual CCString* getPassword() const { return m_password; }
    virtual void setPassword(CCString* password);
    virtual CCString* getExtraText() const { return m_extraText; }
    PLAYER_VALUE(int32_t, getCityY, setCityY, m_cityRow)
    PLAYER_VALUE(int32_t, getCityX, setCityX, m_cityColumn)
    PLAYER_VALUE(int64_t, getWorkerResetTime, setWorkerResetTime, m_workerResetTime)
    PLAYER_VALUE(int32_t, getGold, setGold, m_gold)
    PLAYER_VALUE(int32_t, getGoldCharged, setGoldCharged, m_goldCharged)
    PLAYER_VALUE(int32_t, getUnreadMailCount, setUnreadMailCount, m_unreadMailCount)
    virtual Hero* getHero() const { return m_hero; }
    virtual void setHero(Hero* hero);
    // MILongLongs.
    virtual CCArray* getBlockedPlayerIds() const { return m_blockedPlayerIds; }
    PLAYER_VALUE(int64_t, getAllianceId, setAllianceId, m_allianceId)
    virtual Chat* getLatestChatChannel1() const { return m_latestChat1; }
    virtual void setLatestChatChannel1(Chat* chat);
    virtual Chat* getLatestChatChannel0() const { return m_latestChat0; }
    virtual void setLatestChatChannel0(Chat* chat);
    PLAYER_VALUE(int32_t, getAllianceBadgeCount, setAllianceBadgeCount, m_allianceBadgeCount)
    PLAYER_VALUE(int32_t, getAllianceHelpCount, setAllianceHelpCount, m_allianceHelpCount)
    PLAYER_VALUE(int32_t, getArmyBadgeCount, setArmyBadgeCount, m_armyBadgeCount)
    PLAYER_VALUE(int32_t, getLairBadgeCount, setLairBadgeCount, m_lairBadgeCount)
    PLAYER_VALUE(int64_t, getLastChatTime, setLastChatTime, m_lastChatTime)
    PLAYER_VALUE(int64_t, getAllianceLoyalty, setAllianceLoyalty, m_allianceLoyalty)
    PLAYER_VALUE(int64_t, getTotalLoyalty, setTotalLoyalty, m_totalLoyalty)
    virtual CCString* getAllianceName() const { return m_allianceName; }
    virtual void setAllianceName(CCString* name);
    PLAYER_VALUE(int64_t, getLastOnlineAgo, setLastOnlineAgo, m_lastOnlineAgo)
    PLAYER_VALUE(int32_t, getDailyCheckCount, setDailyCheckCount, m_dailyCheckCount)
    PLAYER_VALUE(int32_t, getTotalCheckCount, setTotalCheckCount, m_totalCheckCount)
    virtual CCArray* getGears() const { return m_gears; }
    virtual CCArray* getGearCrafts() const { return m_gearCrafts; }
    PLAYER_VALUE(int32_t, getGearEssence, setGearEssence, m_gearEssence)
    PLAYER_VALUE(int32_t, getRuneEssence, setRuneEssence, m_runeEssence)
    virtual CCDictionary* getItems() const { return m_items; }
    virtual CCDictionary* getPurchaseCounts() const { return m_purchaseCounts; }
    PLAYER_VALUE(int32_t, getRenameCount, setRenameCount, m_renameCount)
    PLAYER_VALUE(int32_t, getPortraitId, setPortraitId, m_portraitId)
    PLAYER_VALUE(int32_t, getBaseTroopSize, setBaseTroopSize, m_baseTroopSize)
    PLAYER_VALUE(int32_t, getTroopSizeUpgrades, setTroopSizeUpgrades, m_troopSizeUpgrades)
    PLAYER_VALUE(int64_t, getHealEndTime, setHealEndTime, m_healEndTime)
    PLAYER_VALUE(int32_t, getPrestige, setPrestige, m_prestige)
    PLAYER_VALUE(bool, hasGemMerchantBadge, setGemMerchantBadge, m_gemMerchantBadge)
    PLAYER_VALUE(int32_t, getGemMerchantRelation, setGemMerchantRelation, m_gemMerchantRelation)
    PLAYER_VALUE(int32_t, getGemShopRefreshCount, setGemShopRefreshCount, m_gemShopRefreshCount)
    virtual CCArray* getGemShopItems() const { return m_gemShopItems; }
    PLAYER_VALUE(int64_t, getGemShopTime, setGemShopTime, m_gemShopTime)
    PLAYER_VALUE(int32_t, getStationedTroop, setStationedTroop, m_stationedTroop)
    PLAYER_VALUE(int32_t, getReligionId, setReligionId, m_religionId)
    PLAYER_VALUE(int32_t, getLairAttackTimes, setLairAttackTimes, m_lairAttackTimes)
    virtual WonderTitle* getWonderTitle() const { return m_wonderTitle; }
    virtual void setWonderTitle(WonderTitle* title);
    virtual CCArray* getCampaignDatas() const { return m_campaigns; }
    virtual CCArray* getBuildings() const { return m_buildings; }
    PLAYER_VALUE(int32_t, getFarmerCount, setFarmerCount, m_farmers)
    PLAYER_VALUE(int32_t, getMerchantCount, setMerchantCount, m_merchants)
    PLAYER_VALUE(int32_t, getMinerCount, setMinerCount, m_miners)
    PLAYER_VALUE(int32_t, getOfficerCount, setOfficerCount, m_officers)
    virtual CCArray* getPendingOrders() const { return m_pendingOrders; }
    virtual CCArray* getBoosts() const { return m_boosts; }
    virtual CCArray* getResearches() const { return m_researches; }
    virtual CCArray* getTroops() const { return m_troops; }
    virtual CCArray* getBookmarks() const { return m_bookmarks; }
    virtual bool isLoaded() const { return m_loaded; }
    virtual int64_t getPower() const { return m_power; }
    virtual int64_t getAttackCooldownEndTime() const { return m_attackCooldownEndTime; }
    PLAYER_VALUE(int32_t, getHeroCaptureCount, setHeroCaptureCount, m_heroCaptureCount)
    PLAYER_VALUE(int32_t, getHeroExecuteCount, setHeroExecuteCount, m_heroExecuteCount)
    PLAYER_VALUE(int32_t, getHeroBeCapturedCount, setHeroBeCapturedCount, m_heroBeCapturedCount)
    PLAYER_VALUE(int32_t, getHeroBeExecutedCount, setHeroBeExecutedCount, m_heroBeExecutedCount)
    PLAYER_VALUE(int64_t, getCasinoChipTime, setCasinoChipTime, m_casinoChipTime)
    PLAYER_VALUE(int32_t, getCasinoChips, setCasinoChips, m_casinoChips)
    virtual CCString* getFacebookId() const { return m_facebookId; }
    virtual void setFacebookId(CCString* id);
    PLAYER_VALUE(int32_t, getEmailBindCount, setEmailBindCount, m_emailBindCount)
    PLAYER_VALUE(int32_t, getPrisonerCount, setPrisonerCount, m_prisonerCount)
    PLAYER_VALUE(int32_t, getHonor, setHonor, m_honor)
    PLAYER_VALUE(int32_t, getLairAttackTimesBought, setLairAttackTimesBought, m_lairAttackTimesBought)
    virtual QuestData* getMainQuest() const { return m_mainQuest; }
    virtual void setMainQuest(QuestData* quest);
    PLAYER_VALUE(int32_t, getQuestBadgeCount, setQuestBadgeCount, m_questBadgeCount)
    PLAYER_VALUE(int32_t, getEventValue, setEventValue, m_eventValue)
    PLAYER_VALUE(bool, getEventFlag, setEventFlag, m_eventFlag)

    // Stored resources and their stamps, as the server last fixed them (see getFood for the
    // amount now).
    int64_t getStoredFood() const { return m_food; }
    int64_t getFoodStamp() const { return m_foodStamp; }
    int64_t getStoredSilver() const { return m_silver; }
    int64_t getSilverStamp() const { return m_silverStamp; }
    int64_t getStoredOre() const { return m_ore; }
    int64_t getOreStamp() const { return m_oreStamp; }
    int64_t getStoredMilitia() const { return m_militia; }
    int64_t getMilitiaStamp() const { return m_militiaStamp; }
    int32_t getStoredEnergy() const { return m_energy; }
    int64_t getEnergyStamp() const { return m_energyStamp; }

    // Energy now: the stored points plus one per restore duration since the stamp, up to the
    // maximum; stored energy above the maximum stays as it is.
    int32_t getEnergy() const;

    // Milliseconds until the server shuts down, as the login record gave them; reading the
    // record sets the shutdown deadline from them.
    int64_t getServerShutdownRemaining() const { return m_serverShutdownRemaining; }

    // Lookups, linear in list order; null or 0 when there is none. The arrays are new and
    // autoreleased.
    int32_t getItemCount(int32_t itemId) const;
    CCArray* getItemsOfCategory(int32_t category) const;
    // Every held troop is one the troop table knows: the readers drop the others.
    TroopData* getTroopData(int32_t troopId) const;
    // A building, research or campaign entry the server sent with an id its table lacks holds no
    // record; the lookups pass over it.
    BuildingData* getBuildingData(int32_t buildingId) const;
    ResearchData* getResearchData(int32_t researchId) const;
    CampaignData* getCampaignData(int32_t campaignId) const;
    // Of the current player's campaigns, the last one unlocked. There is a current player: the
    // campaign screens that ask open only after the login.
    CampaignData* getCurrentCampaignData() const;
    GearData* getGear(int32_t instanceId) const;
    // Gears and crafts the server sent with an id the gear tables lack hold no record: these
    // lookups pass over them, except type 6, which gives all.
    GearCraftData* getGearCraft(int32_t craftId) const;
    CCArray* getGearsOfType(int32_t type) const;
    CCArray* getGearCraftsOfType(int32_t type) const;
    // Six entries, one per gear type: the equipped gear, or an empty placeholder.
    CCArray* getEquippedGears() const;
    // The equipped gear first, in type order, then the rest as they were.
    void sortGears();
    PendingOrder* getPendingOrder(int32_t orderId) const;
    void removePendingOrder(int32_t orderId);
    PendingOrder* getPendingOrderOfType(int32_t type) const;
    int32_t countPendingOrdersOfType(int32_t type) const;
    // For order type 0, the first building order of the building; null otherwise.
    PendingOrderBuilding* getBuildingOrder(int32_t orderType, int32_t buildingId) const;
    int32_t getPurchaseCount(int32_t shopItemId) const;
    // The name, with a wonder title "%s[%s]" of the name and the title's name.
    CCString* getDisplayName() const;

    // What the data tables' rules read of the player.
    int32_t getBuildingLevel(int32_t buildingId) const override;
    int32_t getResearchLevel(int32_t researchId) const override;
    int32_t getEffectValue(int32_t effectType) const override;
    bool hasResearchEffect(int32_t effectType, int32_t param) const override;
    int32_t getTroopCount(int32_t troopId) const override;

    // Effect totals (per mille where the effect is a ratio). withBoost 1 adds the active item
    // boost of the type; an expired boost met here is dropped from the list. Combat totals are
    // 0 while the player has no food and produces less than the troops eat.
    int64_t getEffectValue(int32_t type, int32_t withBoost);
    int64_t getBuildingEffectValue(int32_t type) const;
    int64_t getResearchEffectValue(int32_t type) const;
    int64_t getHeroSkillEffectValue(int32_t type) const;
    int64_t getVIPEffectValue(int32_t type) const;
    int64_t getGearEffectValue(int32_t type) const;
    int64_t getWonderTitleEffectValue(int32_t type) const;
    int64_t getTitleEffectValue(int32_t type) const;
    int64_t getItemBoostValue(int32_t type) const;
    int64_t getFoodCapacity() { return getEffectValue(7, 1); }
    int64_t getOreCapacity() { return getEffectValue(5, 1); }
    int64_t getSilverCapacity() { return getEffectValue(9, 1); }
    int64_t getMilitiaCapacity() { return getEffectValue(3, 1); }
    int64_t getTrapCapacity() { return getEffectValue(10, 1); }
    int64_t getFarmerMax() { return getEffectValue(6, 1); }
    int64_t getMinerMax() { return getEffectValue(4, 1); }
    int64_t getMerchantMax() { return getEffectValue(8, 1); }
    int64_t getOfficerMax() { return getEffectValue(2, 1); }
    // The food and ore an attacker cannot plunder.
    int64_t getFoodProtection() { return getEffectValue(12, 1); }
    int64_t getOreProtection() { return getEffectValue(11, 1); }
    int32_t getIdleWorkerCount();
    // Workers times the rate per hour (32-bit); militia is per ten hours, divided by 10.
    int32_t getFoodWorkerProduction() const;
    int32_t getSilverWorkerProduction() const;
    int32_t getOreWorkerProduction() const;
    int32_t getMilitiaWorkerProduction() const;
    int64_t getFoodProductionPerHour(int32_t withBoost);
    int64_t getSilverProductionPerHour(int32_t withBoost);
    int64_t getOreProductionPerHour(int32_t withBoost);
    int64_t getMilitiaProductionPerHour(int32_t withBoost);
    // Units in and out of the city times each troop's upkeep, over the four unit kinds.
    int64_t getTroopUpkeep() const;
    int64_t getFoodUpkeep(int32_t withBoost);
    // The resources now: stored, plus production and boost shares since the stamp (food less
    // the upkeep), held to the capacity; an amount above the capacity never grows.
    int64_t getFood();
    int64_t getSilver();
    int64_t getOre();
    int64_t getMilitia();
    // Folds the accrual into the stored amounts, stamped now.
    void updateResources();
    // Units in the city over the four unit kinds.
    int32_t getTotalTroopCount() const;
    // Traps (troop type 4) in the city.
    int32_t getTrapCount() const;
    int32_t getWoundedCount() const;
    int32_t getDispatchedTroopCount() const;
    // Units in the city times each troop's load, with the load bonus.
    int64_t getTroopLoad();
    // (base + effect 0) x (1000 + effect 28) / 1000, less the captured hero's penalty.
    int32_t getTroopSize();
    int32_t getRemainingTroopSizeUpgrades();
    // A duration shortened by the build, research or trap-build time effects.
    int64_t getBuildDuration(int64_t duration);
    int64_t getResearchDuration(int64_t duration);
    int64_t getTrapBuildDuration(int64_t duration);
    // With a VIP level its free speed-up effect, otherwise the game constant.
    int64_t getFreeSpeedUpTime();
    // Casino chips now: they grow by the chip rate (with effect 51) up to the capacity.
    int32_t calculateCasinoChips();
    // Stores the chips now and restarts their clock.
    void restartCasinoChipClock();
    // The square root of the troops' score, plus buildings, skill points, researches and worn
    // gear by the game constants' factors.
    int64_t calculatePower();

    bool isBlocked(int64_t playerId) const;
    void addBlocked(int64_t playerId);
    void removeBlocked(int64_t playerId);
    // The boost of that effect type, or null.
    EffectData* getBoost(int32_t effectType) const;
    // Replaces a boost of the same effect type; the new one goes to the end.
    void addBoost(EffectData* boost);
    // Boosts whose end time is still ahead.
    int32_t getActiveBoostCount() const;
    int64_t getWorkerResetRemainingTime() const;
    int64_t getHealRemainingTime() const;

    // Property ids: "gold" 800000, "food" 800001 ... "player_level" 800504; -1 for any other
    // name.
    static int32_t getPropertyIdByName(const char* name);
    // The key of an id, from which its icon and display name are made; "" (never null) for ids
    // without one. 800500 has "rmb_currency" only while the language is simplified Chinese.
    static const char* getPropertyKey(int32_t id);
    // "tag_%s.png" of the key; autoreleased.
    static CCString* getPropertyIconName(int32_t id);
    // The string table's text of the key; autoreleased.
    static CCString* getPropertyDisplayName(int32_t id);

    // The value of a property id as the panels show it; 0 for ids without one.
    int64_t getPropertyValue(int32_t id);
    // The display text of the value: "+%s/h" for production rows ("%s/h" when negative),
    // "-%s/h" for the food upkeep, "+%.1f%%" of value / 10 for the combat effect rows ("%.1f%%"
    // when negative), the short amount for everything else.
    CCString* getPropertyValueText(int32_t id);

    // The text after the first "#" of a login string ("" without one).
    static std::string usernameOfLogin(const char* login);

    // Readers. Each reports whether its record was read whole; after a false the buffer's
    // position is meaningless and the message must be dropped.

    // A property update: int32 id, then the value in the id's encoding. The id, or -1 when the
    // record was cut short (nothing is changed then).
    int32_t readPropertyUpdate(MISocketBuffer* buffer);
    // The full player record of the login and register replies, into this fresh player.
    bool readFromBuffer(MISocketBuffer* buffer);
    // Reads the record into a new player and installs it only when the whole record was read;
    // otherwise logs the message code and leaves the current player as it was.
    static bool installFromBuffer(MISocketBuffer* buffer, int32_t messageCode);
    // Lists that replies resend; each replaces its list (troops and items merge instead).
    bool readGears(MISocketBuffer* buffer);
    bool readGearCrafts(MISocketBuffer* buffer);
    // int32 item id, int32 count: sets the entry's count or adds one (ids the item table does
    // not hold are skipped).
    bool readItemCount(MISocketBuffer* buffer);
    bool readItems(MISocketBuffer* buffer);
    // int32 shop item id, int32 count.
    bool readPurchaseCount(MISocketBuffer* buffer);
    bool readBuildings(MISocketBuffer* buffer);
    bool readPendingOrders(MISocketBuffer* buffer);
    bool readBoosts(MISocketBuffer* buffer);
    bool readResearches(MISocketBuffer* buffer);
    // A held troop takes the record's counts; a new one is appended.
    bool readTroops(MISocketBuffer* buffer);
    // Held troops take the counts of the records (TroopData); new ones are appended, records
    // without a known troop dropped.
    void mergeTroops(CCArray* records);
    // int32 flag, the main quest when 1, then the int32 quest badge count.
    bool readQuest(MISocketBuffer* buffer);
    // int32 event value, int32 event flag.
    bool readEventStatus(MISocketBuffer* buffer);
    bool readCampaigns(MISocketBuffer* buffer);
    bool readGemShopItems(MISocketBuffer* buffer);
    // int32 n bookmark records, replacing the bookmarks once all are read.
    bool readBookmarks(MISocketBuffer* buffer);
    // The first bookmark at that place; nothing when there is none.
    void removeBookmark(int32_t row, int32_t column);

    // Summaries of other players, into this (fresh) player.
    bool readSummary(MISocketBuffer* buffer);
    bool readContactSummary(MISocketBuffer* buffer);
    bool readAllianceMemberSummary(MISocketBuffer* buffer);
    bool readMapPlayerSummary(MISocketBuffer* buffer);
    // The plain summary's head without the short hero, then string alliance name and a full
    // hero record.
    bool readPrisonerSummary(MISocketBuffer* buffer);
    // New players read from a summary; null when the record was cut short.
    static Player* createSummary(MISocketBuffer* buffer);
    static Player* createContactSummary(MISocketBuffer* buffer);
    static Player* createAllianceMemberSummary(MISocketBuffer* buffer);
    static Player* createPrisonerSummary(MISocketBuffer* buffer);

    static constexpr int32_t kGearTypeCount = 6;

private:
    bool readSummaryHead(MISocketBuffer* buffer);
    // The amount now; with `foldTo`, also the stamp a fold moves to.
    int64_t accrue(int64_t stored, int64_t stamp, int32_t capacityType, int32_t boostType, int64_t production,
                   bool food, int64_t* foldTo = nullptr);

    CCString* m_username = nullptr;
    int64_t m_playerId = 0;
    CCString* m_name = nullptr;
    CCString* m_password = nullptr;
    CCString* m_extraText = nullptr;
    int32_t m_cityRow = -1;
    int32_t m_cityColumn = -1;
    int64_t m_workerResetTime = 0;
    int64_t m_food = 0;
    int64_t m_foodStamp = 0;
    int64_t m_ore = 0;
    int64_t m_oreStamp = 0;
    int64_t m_silver = 0;
    int64_t m_silverStamp = 0;
    int64_t m_militia = 0;
    int64_t m_militiaStamp = 0;
    int32_t m_energy = 0;
    int64_t m_energyStamp = 0;
    int32_t m_gold = 0;
    int32_t m_goldCharged = 0;
    int32_t m_unreadMailCount = 0;
    Hero* m_hero = nullptr;
    CCArray* m_blockedPlayerIds;
    int64_t m_allianceId = -1;
    Chat* m_latestChat1 = nullptr;
    Chat* m_latestChat0 = nullptr;
    int32_t m_allianceBadgeCount = 0;
    int32_t m_allianceHelpCount = 0;
    int32_t m_armyBadgeCount = 0;
    int32_t m_lairBadgeCount = 0;
    int64_t m_lastChatTime = 0;
    int64_t m_allianceLoyalty = 0;
    int64_t m_totalLoyalty = 0;
    CCString* m_allianceName = nullptr;
    int64_t m_lastOnlineAgo = 0;
    int32_t m_dailyCheckCount = 0;
    int32_t m_totalCheckCount = 0;
    CCArray* m_gears;
    CCArray* m_gearCrafts;
    int32_t m_gearEssence = 0;
    int32_t m_runeEssence = 0;
    CCDictionary* m_items;
    CCDictionary* m_purchaseCounts;
    int32_t m_renameCount = 0;
    int32_t m_portraitId = 0;
    int32_t m_baseTroopSize = 0;
    int32_t m_troopSizeUpgrades = 0;
    int64_t m_healEndTime = 0;
    int32_t m_prestige = 0;
    bool m_gemMerchantBadge = false;
    int32_t m_gemMerchantRelation = 0;
    int32_t m_gemShopRefreshCount = 0;
    CCArray* m_gemShopItems;
    int64_t m_gemShopTime = 0;
    int32_t m_stationedTroop = 0;
    int32_t m_religionId = -1;
    int32_t m_lairAttackTimes = 0;
    WonderTitle* m_wonderTitle = nullptr;
    CCArray* m_campaigns;
    CCArray* m_buildings;
    int32_t m_farmers = 0;
    int32_t m_merchants = 0;
    int32_t m_miners = 0;
    int32_t m_officers = 0;
    CCArray* m_pendingOrders;
    CCArray* m_boosts;
    CCArray* m_researches;
    CCArray* m_troops;
    CCArray* m_bookmarks;
    bool m_loaded = true;
    int64_t m_power = 0;
    int64_t m_attackCooldownEndTime = 0;
    int32_t m_heroCaptureCount = 0;
    int32_t m_heroExecuteCount = 0;
    int32_t m_heroBeCapturedCount = 0;
    int32_t m_heroBeExecutedCount = 0;
    int64_t m_casinoChipTime = 0;
    int32_t m_casinoChips = 0;
    CCString* m_facebookId = nullptr;
    int32_t m_emailBindCount = 0;
    int32_t m_prisonerCount = 0;
    int32_t m_honor = 0;
    int32_t m_lairAttackTimesBought = 0;
    QuestData* m_mainQuest = nullptr;
    int32_t m_questBadgeCount = 0;
    int32_t m_eventValue = 0;
    bool m_eventFlag = false;
    int64_t m_serverShutdownRemaining = 0;
};

#undef PLAYER_VALUE
