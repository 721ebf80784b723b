#pragma once

#include <array>
#include <cstdint>

// The names by which one screen area reaches another's screens through ScreenSeams, each the class
// name of what it opens. Callers and registrations use these, never a literal, so that a name
// nobody registers shows up in the seam test rather than as a "not built yet" line at run time.
namespace ScreenNames {

inline constexpr const char* kAlliancePopupLayer = "AlliancePopupLayer";
inline constexpr const char* kAppNewFeaturePopupLayer = "AppNewFeaturePopupLayer";
inline constexpr const char* kArmyListPopupLayer = "ArmyListPopupLayer";
inline constexpr const char* kArmySlotPopupLayer = "ArmySlotPopupLayer";
inline constexpr const char* kAttackPreparePopupLayer = "AttackPreparePopupLayer";
inline constexpr const char* kBrennmarChatPanel = "BrennmarChatPanel";
inline constexpr const char* kBrennmarChatSprite = "BrennmarChatSprite";
inline constexpr const char* kBrennmarFunButtonGroup = "BrennmarFunButtonGroup";
inline constexpr const char* kBroadcastSprite = "BroadcastSprite";
inline constexpr const char* kBuffPopupLayer = "BuffPopupLayer";
inline constexpr const char* kBuildingLevelUpPopupLayer = "BuildingLevelUpPopupLayer";
// Its object: the CampaignData of the levels that yield something.
inline constexpr const char* kCampaignDetailPopupLayer = "CampaignDetailPopupLayer";
// Its object: the campaign (or a level of it) whose detail opens again; null for none.
inline constexpr const char* kCampaignMainLayer = "CampaignMainLayer";
inline constexpr const char* kChatOptionLayer = "ChatOptionLayer";
inline constexpr const char* kContactPopupLayer = "ContactPopupLayer";
inline constexpr const char* kDailyRewardPopupLayer = "DailyRewardPopupLayer";
inline constexpr const char* kEventListPopupLayer = "EventListPopupLayer";
inline constexpr const char* kFeatureTipLayer = "FeatureTipLayer";
inline constexpr const char* kFeatureUnlockPopupLayer = "FeatureUnlockPopupLayer";
inline constexpr const char* kGearForgePopupLayer = "GearForgePopupLayer";
inline constexpr const char* kGearPopupLayer = "GearPopupLayer";
inline constexpr const char* kGemMerchantPopupLayer = "GemMerchantPopupLayer";
inline constexpr const char* kGoToQuestTarget = "goToQuestTarget";
inline constexpr const char* kHelpGroupListPopupLayer = "HelpGroupListPopupLayer";
inline constexpr const char* kHelpPopupLayer = "HelpPopupLayer";
inline constexpr const char* kHeroSprite = "HeroSprite";
inline constexpr const char* kInventoryPopupLayer = "InventoryPopupLayer";
inline constexpr const char* kLevelCombatMainLayer = "LevelCombatMainLayer";
inline constexpr const char* kLevelCombatResultWinPopupLayer = "LevelCombatResultWinPopupLayer";
inline constexpr const char* kLevelupPopupLayer = "LevelupPopupLayer";
inline constexpr const char* kLoginNewIDLayer = "LoginNewIDLayer";
inline constexpr const char* kMailListPopupLayer = "MailListPopupLayer";
inline constexpr const char* kMailWritePopupLayer = "MailWritePopupLayer";
inline constexpr const char* kMainQuestSprite = "MainQuestSprite";
inline constexpr const char* kMapItemCampPopupLayer = "MapItemCampPopupLayer";
inline constexpr const char* kMapItemCityPopupLayer = "MapItemCityPopupLayer";
inline constexpr const char* kMapItemEmptyLandPopupLayer = "MapItemEmptyLandPopupLayer";
inline constexpr const char* kMapItemLairPopupLayer = "MapItemLairPopupLayer";
inline constexpr const char* kMapItemResourcePopupLayer = "MapItemResourcePopupLayer";
inline constexpr const char* kMapItemSavePopupLayer = "MapItemSavePopupLayer";
inline constexpr const char* kMyCityAcademyPopupLayer = "MyCityAcademyPopupLayer";
inline constexpr const char* kMyCityBarrackPopupLayer = "MyCityBarrackPopupLayer";
inline constexpr const char* kMyCityCasinoSelectMultiPopupLayer = "MyCityCasinoSelectMultiPopupLayer";
inline constexpr const char* kMyCityDefenceCenterPopupLayer = "MyCityDefenceCenterPopupLayer";
inline constexpr const char* kMyCityForegroundLayer = "MyCityForegroundLayer";
inline constexpr const char* kMyCityHallOfWarPopupLayer = "MyCityHallOfWarPopupLayer";
inline constexpr const char* kMyCityHospitalPopupLayer = "MyCityHospitalPopupLayer";
inline constexpr const char* kMyCityMainLayer = "MyCityMainLayer";
inline constexpr const char* kMyCityPrisonPopupLayer = "MyCityPrisonPopupLayer";
inline constexpr const char* kMyCityResourcePopupLayer = "MyCityResourcePopupLayer";
inline constexpr const char* kMyCityStorageHousePopupLayer = "MyCityStorageHousePopupLayer";
inline constexpr const char* kMyCityStrongholdPopupLayer = "MyCityStrongholdPopupLayer";
inline constexpr const char* kMyCityWorkerPopupLayer = "MyCityWorkerPopupLayer";
// What a touch on a building opens (value the building id, object the popup that makes way);
// it opens it itself and gives back null.
inline constexpr const char* kOpenBuildingPopup = "openBuildingPopup";
inline constexpr const char* kNoAlliancePopupLayer = "NoAlliancePopupLayer";
inline constexpr const char* kNobleTitlePopupLayer = "NobleTitlePopupLayer";
inline constexpr const char* kPendingOrderHelpPopupLayer = "PendingOrderHelpPopupLayer";
inline constexpr const char* kPendingOrderLayer = "PendingOrderLayer";
inline constexpr const char* kPlayerInPrisonPopupLayer = "PlayerInPrisonPopupLayer";
inline constexpr const char* kPlayerPopupLayer = "PlayerPopupLayer";
inline constexpr const char* kPlayerSprite = "PlayerSprite";
inline constexpr const char* kPurchaseItemListLayer = "PurchaseItemListLayer";
inline constexpr const char* kPurchaseItemTableView = "PurchaseItemTableView";
inline constexpr const char* kPurchasePopupLayer = "PurchasePopupLayer";
inline constexpr const char* kQuestListPopupLayer = "QuestListPopupLayer";
inline constexpr const char* kRallyOptionPopupLayer = "RallyOptionPopupLayer";
inline constexpr const char* kReconUnitSprite = "ReconUnitSprite";
inline constexpr const char* kResearchDetailPopupLayer = "ResearchDetailPopupLayer";
// As a popup: titled "get_reward", its value the result tag, its object the rewards.
inline constexpr const char* kRewardPopupLayer = "RewardPopupLayer";
inline constexpr const char* kSelectIDLayer = "SelectIDLayer";
inline constexpr const char* kSelectLanguageLayer = "SelectLanguageLayer";
inline constexpr const char* kSelectPortraitPopupLayer = "SelectPortraitPopupLayer";
inline constexpr const char* kSelectServerLayer = "SelectServerLayer";
inline constexpr const char* kSettingsPopupLayer = "SettingsPopupLayer";
inline constexpr const char* kSpecialRewardPopupLayer = "SpecialRewardPopupLayer";
inline constexpr const char* kSpeedUpPopupLayer = "SpeedUpPopupLayer";
inline constexpr const char* kTroopTrainPopupLayer = "TroopTrainPopupLayer";
inline constexpr const char* kWelcomePopupLayer = "WelcomePopupLayer";
inline constexpr const char* kWonderPopupLayer = "WonderPopupLayer";
// Its object: a CCArray of the title list and, for one player's titles, that player.
inline constexpr const char* kWonderTitlePopupLayer = "WonderTitlePopupLayer";
inline constexpr const char* kWorldMapMainLayer = "WorldMapMainLayer";

// The purchase popup's value: these flags, or 0. Use the items at once; open the real-money group
// on the VIP page of the player's level rather than on its offers.
inline constexpr int32_t kPurchaseUseNow = 1;
inline constexpr int32_t kPurchaseVipPage = 2;

// The city's value: what it opens once it has entered, as enterActionValue(kind, value) (kind 0
// a building's popup, kind 1 the gear forge); 0 for nothing.
inline constexpr int32_t kCityEnterActionBase = 1000;
constexpr int32_t enterActionValue(int32_t kind, int32_t value)
{
    return kCityEnterActionBase + kind * 100 + value;
}

// Every name above.
inline constexpr std::array kAll{
    kAlliancePopupLayer,
    kAppNewFeaturePopupLayer,
    kArmyListPopupLayer,
    kArmySlotPopupLayer,
    kAttackPreparePopupLayer,
    kBrennmarChatPanel,
    kBrennmarChatSprite,
    kBrennmarFunButtonGroup,
    kBroadcastSprite,
    kBuffPopupLayer,
    kBuildingLevelUpPopupLayer,
    kCampaignDetailPopupLayer,
    kCampaignMainLayer,
    kChatOptionLayer,
    kContactPopupLayer,
    kDailyRewardPopupLayer,
    kEventListPopupLayer,
    kFeatureTipLayer,
    kFeatureUnlockPopupLayer,
    kGearForgePopupLayer,
    kGearPopupLayer,
    kGemMerchantPopupLayer,
    kGoToQuestTarget,
    kHelpGroupListPopupLayer,
    kHelpPopupLayer,
    kHeroSprite,
    kInventoryPopupLayer,
    kLevelCombatMainLayer,
    kLevelCombatResultWinPopupLayer,
    kLevelupPopupLayer,
    kLoginNewIDLayer,
    kMailListPopupLayer,
    kMailWritePopupLayer,
    kMainQuestSprite,
    kMapItemCampPopupLayer,
    kMapItemCityPopupLayer,
    kMapItemEmptyLandPopupLayer,
    kMapItemLairPopupLayer,
    kMapItemResourcePopupLayer,
    kMapItemSavePopupLayer,
    kMyCityAcademyPopupLayer,
    kMyCityBarrackPopupLayer,
    kMyCityCasinoSelectMultiPopupLayer,
    kMyCityDefenceCenterPopupLayer,
    kMyCityForegroundLayer,
    kMyCityHallOfWarPopupLayer,
    kMyCityHospitalPopupLayer,
    kMyCityMainLayer,
    kMyCityPrisonPopupLayer,
    kMyCityResourcePopupLayer,
    kMyCityStorageHousePopupLayer,
    kMyCityStrongholdPopupLayer,
    kMyCityWorkerPopupLayer,
    kNoAlliancePopupLayer,
    kNobleTitlePopupLayer,
    kOpenBuildingPopup,
    kPendingOrderHelpPopupLayer,
    kPendingOrderLayer,
    kPlayerInPrisonPopupLayer,
    kPlayerPopupLayer,
    kPlayerSprite,
    kPurchaseItemListLayer,
    kPurchaseItemTableView,
    kPurchasePopupLayer,
    kQuestListPopupLayer,
    kRallyOptionPopupLayer,
    kReconUnitSprite,
    kResearchDetailPopupLayer,
    kRewardPopupLayer,
    kSelectIDLayer,
    kSelectLanguageLayer,
    kSelectPortraitPopupLayer,
    kSelectServerLayer,
    kSettingsPopupLayer,
    kSpecialRewardPopupLayer,
    kSpeedUpPopupLayer,
    kTroopTrainPopupLayer,
    kWelcomePopupLayer,
    kWonderPopupLayer,
    kWonderTitlePopupLayer,
    kWorldMapMainLayer,
};

// Names reached before the area that builds them has landed: each logs "not built yet: <screen>".
// An area that lands registers its screens and takes them off this list; the seam test fails while
// a name is on it and registered too.
inline constexpr std::array<const char*, 0> kNotBuilt{};

}  // namespace ScreenNames
