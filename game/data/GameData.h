#pragma once

#include <cstdint>
#include <memory>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class CCArray;
class CCString;

// The game-wide constants of "gamedata.xml". A load reads into fresh storage and takes it only
// when the whole file was read, so a failed load keeps the constants the game had. List getters
// point at the first entry and never give null (an empty list points at a single 0); their
// pointers stay valid until the next successful load or unload.
class GameData : public CCObject, public MICanLoad
{
public:
    static GameData* sharedGameData();
    static void purgeSharedGameData();

    // 0, logged as "GameData failed to init", when the file is missing or not XML, an attribute
    // is missing, a list is longer than kMaxListLength, the skill lists are shorter than
    // "hero_exp_max" or "alliance_gift_level_max" lies outside 0..kMaxGiftLevels.
    int load() override;
    // Back to the empty constants.
    void unload() override;

    static constexpr int kMaxListLength = 10000;
    static constexpr int kMaxGiftLevels = 1000;

    CCString* getPayPrefix() const;
    int getUsernameLengthMin() const;
    int getUsernameLengthMax() const;
    int getPasswordLengthMin() const;
    int getPasswordLengthMax() const;
    int getNicknameLengthMin() const;
    int getNicknameLengthMax() const;
    int getNicknameChangeCost() const;
    int getPortraitChangeCost() const;
    int getPortraitIdMax() const;
    int getEnergyMax() const;
    int64_t getEnergyRestoreDuration() const;
    int getGearMax() const;
    int getGemMerchantRelationMax() const;
    // Hero tables, indexed by level - 1; the skill tables have exactly getHeroLevelCount entries.
    int getHeroLevelCount() const;
    const int64_t* getHeroExpMax() const;
    // Experience from the level to the next: -1 at the last level and at a level below 1.
    int64_t getHeroExpToNextLevel(int level) const;
    const int* getHeroSkillPointPerLevel() const;
    // Skill points earned up to each level.
    const int* getHeroSkillPointTotal() const;
    const int* getHeroSkillResetCost() const;
    int getPowerBuildingLevelFactor() const;
    int getPowerSkillPointFactor() const;
    int getPowerResearchFactor() const;
    int getPowerGearFactorA() const;
    int getPowerGearFactorB() const;
    int getPowerGearFactorC() const;
    int getChatTextLengthMax() const;
    int64_t getChatCooldown() const;
    int getFriendMax() const;
    int getBlockMax() const;
    int getMailTitleLengthMax() const;
    int getMailContentLengthMax() const;
    int getMailSavedMax() const;
    int getBookmarkMax() const;
    int getBookmarkAliasLengthMax() const;
    // The file's price, or 0 while the current player has the alliance-for-free effect.
    int getAllianceCreateCost() const;
    int getAllianceChangeNameCost() const;
    int getAllianceChangePortraitCost() const;
    int getAlliancePortraitIdMax() const;
    int getAllianceMemberMaxBase() const;
    int getAllianceMemberMaxPerLevel() const;
    int getAllianceNameLengthMax() const;
    int getAllianceDescriptionLengthMax() const;
    int getAllianceChancellorMax() const;
    int getAllianceGiftLevelMax() const;
    int getAllianceGiftExpFactor() const;
    int getAllianceLevelCount() const;
    const int64_t* getAllianceExpMax() const;
    // As for the hero, from the alliance table.
    int64_t getAllianceExpToNextLevel(int level) const;
    const int* getBlackjackMultipliers() const;
    int getBlackjackMultiplierCount() const;
    const int* getBlackjackCheatingPokerCost() const;
    int getBlackjackCheatingPokerCostCount() const;
    int getTroopUpgradeChanceMinimal() const;
    int64_t getPendingOrderFreeSpeedUpDuration() const;
    const int64_t* getWarRallyDuration() const;
    int getWarRallyDurationCount() const;
    int64_t getCombatAniDuration() const;
    int getWorldMapSize() const;
    int getWorldMapTileSize() const;
    int getWorldMapQueryTileColumnCount() const;
    int getWorldMapQueryTileRowCount() const;
    const int* getWorldMapResourceHarvestBase() const;
    int getWorldMapResourceHarvestBaseCount() const;
    // Rewards of binding an account; never null.
    CCArray* getBindEmailRewards() const;
    CCArray* getBindFacebookRewards() const;
    const int* getLairAttackTimesCosts() const;
    int getLairAttackTimesCostCount() const;
    // Experience per gift level (indexed by level - 1), then -1.
    const int64_t* getAllianceGiftExpTable() const;

    // "sec_ago", "min_ago", "hour_ago" or "day_ago" of the string table filled with the count
    // (one int); an autoreleased text valid until the end of the frame.
    static const char* formatTimeAgo(int64_t milliseconds);
    // The same with "sec_remain", "min_remain", "hour_remain" and "day_remain".
    static const char* formatTimeRemaining(int64_t milliseconds);

    struct Constants;

protected:
    GameData();
    ~GameData() override;

private:
    std::unique_ptr<Constants> m_constants;
};
