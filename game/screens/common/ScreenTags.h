#pragma once

#include <algorithm>
#include <array>

// The fixed tags of screens, popups and HUD widgets, and of the message boxes and notices they
// answer (a screen's tag + 100, + 101 ...). A tag is declared here once; classes name it.
namespace ScreenTag {

// Start-up.
constexpr int kStart = 200000;
constexpr int kServerList = 210000;
constexpr int kServerListTable = 211000;
constexpr int kEmailLogin = 220000;
constexpr int kAccountList = 240000;
constexpr int kAccountListTable = 241000;
constexpr int kAccountRemovePrompt = 241020;
constexpr int kVersionTooOldPrompt = 250001;
constexpr int kResListQueryRetryPrompt = 250002;
constexpr int kDownloadRetryPrompt = 250003;

// The city; 400100 is both its share prompt and every building popup's order-cancel prompt (an
// open building popup answers it first).
constexpr int kCity = 400000;
constexpr int kCityPrompt = 400100;
constexpr int kSharePrompt = kCityPrompt;
constexpr int kOrderCancelPrompt = kCityPrompt;
constexpr int kRatePrompt = 400101;
constexpr int kBindAccountPrompt = 400102;
// The purchase popup; its use-now choice comes back to the speed-up popup under 500100.
constexpr int kPurchasePopup = 500000;
constexpr int kUseItemPrompt = 500100;
constexpr int kCityHud = 3800000;

// Popups and widgets.
constexpr int kResourcePopup = 3200000;
constexpr int kWorkerResetPrompt = 3200101;
constexpr int kSpeedUpPopup = 3300000;
constexpr int kAllianceHelpPopup = 3500000;
constexpr int kStorageHousePopup = 3600000;
constexpr int kAcademyPopup = 3700000;
constexpr int kResearchCancelPrompt = 3700100;
constexpr int kStrongholdPopup = 4200000;
constexpr int kBarrackPopup = 4300000;
constexpr int kTroopDismissPrompt = 4300100;
constexpr int kTroopLockedPrompt = 4300101;
constexpr int kTroopUpkeepPrompt = 4300102;
constexpr int kCasinoTable = 3900000;
constexpr int kCasinoNewRoundPrompt = 3900100;
constexpr int kCasinoNoNewRoundPrompt = 3900101;
constexpr int kCasinoCheatPrompt = 3900102;
constexpr int kCasinoBackPrompt = 3900103;
constexpr int kCasinoResult = 4000000;
constexpr int kDefenceCentrePopup = 4400000;
constexpr int kTrapCancelPrompt = 4400100;
constexpr int kTrapLockedPrompt = 4400101;
constexpr int kHospitalPopup = 4500000;
constexpr int kHallOfWarPopup = 4700000;
constexpr int kGemMerchantPopup = 4800000;
constexpr int kGemMerchantRefreshPrompt = 4800100;
constexpr int kHelpGroupList = 6500000;
constexpr int kHelpTopicList = 6600000;
constexpr int kHeroLevelUpPopup = 6200000;
constexpr int kLevelUpPopup = 6900000;
constexpr int kWorkerPopup = 7000000;
constexpr int kCasinoTableChoice = 7300000;
constexpr int kPendingOrderList = 7400000;
// The pending-order list's notice to its host that its last order ended (it closes).
constexpr int kPendingOrderListEnded = 7400100;
constexpr int kTroopTrainPopup = 7500000;
constexpr int kBarrackTroopLayer = 7800000;
constexpr int kFeatureTip = 7900000;
constexpr int kSettingsPopup = 1500000;
// Quests, events, boosts and the portrait chooser; 1800100 hands a chosen portrait back.
constexpr int kQuestListPopup = 6300000;
constexpr int kEventListPopup = 6700000;
constexpr int kBuffPopup = 3400000;
constexpr int kBuffReplacePrompt = 3401000;
constexpr int kSelectPortraitPopup = 1800000;
constexpr int kPortraitChosen = 1800100;
// The push switch rows' label; the tick is the next tag.
constexpr int kPushSwitchLabel = 1501000;
constexpr int kPushSwitchTick = 1501001;
constexpr int kDailyRewardPopup = 2100000;
// The check-in items' widgets: each kind's base + the item's place in its row (0-4).
constexpr int kDailyRewardBackground = 2101000;
constexpr int kDailyRewardIcon = 2101010;
constexpr int kDailyRewardTick = 2101020;
constexpr int kDailyRewardAmount = 2101030;
constexpr int kDailyRewardShade = 2101040;
// The message result that reports a watched video advertisement.
constexpr int kVideoAdWatched = -102;
// The world map's cell popups.
constexpr int kVacantLandPopup = 5900000;
constexpr int kVacantLandTeleportPrompt = 5900100;
constexpr int kResourceSitePopup = 7200000;
// The level fight and its prompts; its defeat popup.
constexpr int kLevelCombat = 8000000;
constexpr int kLevelCombatLeavePrompt = 1000001;
constexpr int kLevelCombatNextFloorPrompt = 1000002;
constexpr int kLevelCombatReportPrompt = 1000003;
constexpr int kLevelCombatReturnArmyPrompt = 1000004;
constexpr int kLevelCombatDefeat = 8100000;
// The campaign map, its detail popup and the message a level button of that popup sends.
constexpr int kCampaignMap = 2600000;
constexpr int kCampaignDetail = 2700000;
constexpr int kCampaignLevelTouched = 2701000;
constexpr int kCityPopup = 5200000;
// The scout prompt of the city and camp popups.
constexpr int kScoutPrompt = 5200100;
// The map's HUD, its coordinate search and bookmark list, and the notice that jumps the map to a
// place.
constexpr int kWorldMapHud = 4900000;
constexpr int kCoordSearchPopup = 5000000;
constexpr int kMapJump = 5000100;
constexpr int kBookmarkList = 5100000;
constexpr int kBookmarkText = 5101010;
constexpr int kBookmarkRemoveButton = 5101020;
constexpr int kBookmarkIcon = 5101030;

// The hero's sheet, skills, captivity and inventory.
constexpr int kPlayerPopup = 2500000;
constexpr int kSkillResetPrompt = 2501000;
constexpr int kHeroSkillPage = 7600000;
constexpr int kCaptiveHeroPopup = 6100000;
constexpr int kRescuePrompt = 6100100;
constexpr int kInventoryPopup = 2200000;
constexpr int kTeleportPrompt = 2200100;
constexpr int kUseOnePrompt = 2200101;
constexpr int kUseTenPrompt = 2200102;
constexpr int kUseAllPrompt = 2200200;
constexpr int kItemDetail = 7700000;
// Gear: the list and its cells, the detail with its break prompt and the reward of a break, the
// forge with its craft widgets (each kind's base + the item's place in its row) and craft detail,
// and the forge's result.
constexpr int kGearPopup = 2300000;
constexpr int kGearCell = 2301000;
constexpr int kGearDetailPopup = 2400000;
constexpr int kGearBreakPrompt = 2401000;
constexpr int kGearBreakReward = 2401001;
constexpr int kGearForgePopup = 2900000;
constexpr int kGearCraftIcon = 2901000;
constexpr int kGearCraftShortMask = 2901020;
constexpr int kGearCraftFrame = 2901030;
constexpr int kGearCraftAmount = 2901040;
constexpr int kGearCraftDetail = 7100000;
constexpr int kGearForgeResult = 3000000;
// The prison; 4600100 is its notice that a prisoner left, never shown as a box.
constexpr int kPrisonPopup = 4600000;
constexpr int kPrisonerLeft = 4600100;
constexpr int kPrisonerOptionPopup = 6000000;
// Mail and contacts; the contacts popup hands a picked friend back under kContactPicked.
constexpr int kFriendOptionPopup = 1000000;
constexpr int kBlockOptionPopup = 1100000;
constexpr int kMailWritePopup = 1200000;
constexpr int kMailDetailPopup = 1300000;
constexpr int kMailListPopup = 1400000;
constexpr int kContactPopup = 4100000;
constexpr int kContactPicked = 4101000;

// The alliance screens and the message boxes and notices between them.
constexpr int kAlliancePopup = 1600000;
constexpr int kAllianceQuitPrompt = 1600101;
constexpr int kAllianceExpelPrompt = 1600102;
constexpr int kAllianceMemberExpelled = 1600103;
constexpr int kAllianceTitlesChanged = 1600104;
constexpr int kAllianceLeaderPrompt = 1600105;
// Also the portrait chooser's opener tag for the create pane.
constexpr int kNoAlliancePopup = 1700000;
constexpr int kAllianceSettingsPopup = 2000000;
constexpr int kAlliancePortraitChoice = 2000100;
// Marches and armies.
constexpr int kAttackPreparePopup = 2800000;
constexpr int kAntiAttackCancelPrompt = 2800100;
constexpr int kArmyListPopup = 5300000;
// The army list's notice to the map that it should close (after "go_to").
constexpr int kArmyListClose = 5300200;
constexpr int kArmySlotPopup = 5400000;
constexpr int kArmySlotOptionPopup = 5500000;
// The wonder, its titles and the armies marching on it.
constexpr int kWonderPopup = 5600000;
constexpr int kWonderTitlePopup = 5700000;
constexpr int kWonderTitleImage = 1605001;
constexpr int kWonderTitleName = 1605002;
constexpr int kWonderTitleOwner = 1605003;
constexpr int kWonderTitleDetail = 1605004;
constexpr int kWonderEnemyPopup = 5800000;
constexpr int kWonderEnemyStatus = 5801000;
constexpr int kWonderEnemyLocation = 5801001;
constexpr int kWonderEnemyAmount = 5801002;

// HUD and chat.
constexpr int kBroadcast = 110000;
constexpr int kShutdownBar = 120000;
constexpr int kFunctionButtons = 600000;
constexpr int kChatStrip = 700000;
constexpr int kChatPanel = 800000;
constexpr int kLanguageList = 900000;

namespace detail {

constexpr std::array kAll{kStart,
                          kServerList,
                          kServerListTable,
                          kEmailLogin,
                          kAccountList,
                          kAccountListTable,
                          kAccountRemovePrompt,
                          kVersionTooOldPrompt,
                          kResListQueryRetryPrompt,
                          kDownloadRetryPrompt,
                          kCity,
                          kCityPrompt,
                          kRatePrompt,
                          kBindAccountPrompt,
                          kPurchasePopup,
                          kUseItemPrompt,
                          kCityHud,
                          kGemMerchantPopup,
                          kGemMerchantRefreshPrompt,
                          kHelpGroupList,
                          kHelpTopicList,
                          kCasinoTable,
                          kCasinoNewRoundPrompt,
                          kCasinoNoNewRoundPrompt,
                          kCasinoCheatPrompt,
                          kCasinoBackPrompt,
                          kCasinoResult,
                          kCasinoTableChoice,
                          kBroadcast,
                          kLevelCombat,
                          kLevelCombatLeavePrompt,
                          kLevelCombatNextFloorPrompt,
                          kLevelCombatReportPrompt,
                          kLevelCombatReturnArmyPrompt,
                          kLevelCombatDefeat,
                          kCampaignMap,
                          kCampaignDetail,
                          kCampaignLevelTouched,
                          kFunctionButtons,
                          kResourcePopup,
                          kWorkerResetPrompt,
                          kSpeedUpPopup,
                          kAllianceHelpPopup,
                          kStorageHousePopup,
                          kAcademyPopup,
                          kResearchCancelPrompt,
                          kStrongholdPopup,
                          kBarrackPopup,
                          kTroopDismissPrompt,
                          kTroopLockedPrompt,
                          kTroopUpkeepPrompt,
                          kDefenceCentrePopup,
                          kTrapCancelPrompt,
                          kTrapLockedPrompt,
                          kHospitalPopup,
                          kHallOfWarPopup,
                          kHeroLevelUpPopup,
                          kLevelUpPopup,
                          kWorkerPopup,
                          kPendingOrderList,
                          kPendingOrderListEnded,
                          kTroopTrainPopup,
                          kBarrackTroopLayer,
                          kFeatureTip,
                          kSettingsPopup,
                          kQuestListPopup,
                          kEventListPopup,
                          kBuffPopup,
                          kBuffReplacePrompt,
                          kSelectPortraitPopup,
                          kPortraitChosen,
                          kPushSwitchLabel,
                          kPushSwitchTick,
                          kDailyRewardPopup,
                          kDailyRewardBackground,
                          kDailyRewardIcon,
                          kDailyRewardTick,
                          kDailyRewardAmount,
                          kDailyRewardShade,
                          kVideoAdWatched,
                          kVacantLandPopup,
                          kVacantLandTeleportPrompt,
                          kResourceSitePopup,
                          kCityPopup,
                          kScoutPrompt,
                          kWorldMapHud,
                          kCoordSearchPopup,
                          kMapJump,
                          kBookmarkList,
                          kBookmarkText,
                          kBookmarkRemoveButton,
                          kBookmarkIcon,
                          kAlliancePopup,
                          kAllianceQuitPrompt,
                          kAllianceExpelPrompt,
                          kAllianceMemberExpelled,
                          kAllianceTitlesChanged,
                          kAllianceLeaderPrompt,
                          kNoAlliancePopup,
                          kAllianceSettingsPopup,
                          kAlliancePortraitChoice,
                          kAttackPreparePopup,
                          kAntiAttackCancelPrompt,
                          kArmyListPopup,
                          kArmyListClose,
                          kArmySlotPopup,
                          kArmySlotOptionPopup,
                          kWonderPopup,
                          kWonderTitlePopup,
                          kWonderTitleImage,
                          kWonderTitleName,
                          kWonderTitleOwner,
                          kWonderTitleDetail,
                          kWonderEnemyPopup,
                          kWonderEnemyStatus,
                          kWonderEnemyLocation,
                          kWonderEnemyAmount,
                          kShutdownBar,
                          kChatStrip,
                          kChatPanel,
                          kLanguageList,
                          kPlayerPopup,
                          kSkillResetPrompt,
                          kHeroSkillPage,
                          kCaptiveHeroPopup,
                          kRescuePrompt,
                          kInventoryPopup,
                          kTeleportPrompt,
                          kUseOnePrompt,
                          kUseTenPrompt,
                          kUseAllPrompt,
                          kItemDetail,
                          kGearPopup,
                          kGearCell,
                          kGearDetailPopup,
                          kGearBreakPrompt,
                          kGearBreakReward,
                          kGearForgePopup,
                          kGearCraftIcon,
                          kGearCraftShortMask,
                          kGearCraftFrame,
                          kGearCraftAmount,
                          kGearCraftDetail,
                          kGearForgeResult,
                          kPrisonPopup,
                          kPrisonerLeft,
                          kPrisonerOptionPopup,
                          kFriendOptionPopup,
                          kBlockOptionPopup,
                          kMailWritePopup,
                          kMailDetailPopup,
                          kMailListPopup,
                          kContactPopup,
                          kContactPicked};

constexpr bool allDistinct()
{
    auto sorted = kAll;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// Two screens under one tag would answer each other's message boxes.
static_assert(allDistinct(), "a screen tag is taken twice");

}  // namespace detail

}  // namespace ScreenTag
