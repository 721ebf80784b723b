#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CCDictionary;
class CCString;
class Chat;
class EffectData;
class Hero;
class MISocketBuffer;

#define PLAYER_VALUE(Type, Get, Set, member) \
    virtual Type Get() const { return member; } \
    virtual void Set(Type value) { member = value; }

// A player as the client knows it. The current player holds the whole state of the signed-in
// player; other instances hold the short summaries of other players. Times are milliseconds of
// currentTimeMillis.
class Player : public CCObject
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

    // Lookups, linear in list order; null or 0 when there is none.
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
    int64_t getPropertyValue(int32_t id) const;
    // The display text of the value: "+%s/h" for production rows ("%s/h" when negative),
    // "-%s/h" for the food upkeep, "+%.1f%%" of value / 10 for the combat effect rows ("%.1f%%"
    // when negative), the short amount for everything else.
    CCString* getPropertyValueText(int32_t id) const;

    // Readers. Each reports whether its record was read whole; after a false the buffer's
    // position is meaningless and the message must be dropped.

    // A property update: int32 id, then the value in the id's encoding. The id, or -1 when the
    // record was cut short (nothing is changed then).
    int32_t readPropertyUpdate(MISocketBuffer* buffer);
    // Summaries of other players, into this (fresh) player.
    bool readSummary(MISocketBuffer* buffer);
    bool readContactSummary(MISocketBuffer* buffer);
    bool readAllianceMemberSummary(MISocketBuffer* buffer);
    bool readMapPlayerSummary(MISocketBuffer* buffer);
    // New players read from a summary; null when the record was cut short.
    static Player* createSummary(MISocketBuffer* buffer);
    static Player* createContactSummary(MISocketBuffer* buffer);
    static Player* createAllianceMemberSummary(MISocketBuffer* buffer);

private:
    bool readSummaryHead(MISocketBuffer* buffer);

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
    int32_t m_questBadgeCount = 0;
    int32_t m_eventValue = 0;
    bool m_eventFlag = false;
};

#undef PLAYER_VALUE
