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
// The world map's cell popups.
constexpr int kVacantLandPopup = 5900000;
constexpr int kVacantLandTeleportPrompt = 5900100;
constexpr int kResourceSitePopup = 7200000;
// Marches and armies.
constexpr int kAttackPreparePopup = 2800000;
constexpr int kAntiAttackCancelPrompt = 2800100;
constexpr int kArmyListPopup = 5300000;
// The army list's notice to the map that it should close (after "go_to").
constexpr int kArmyListClose = 5300200;
constexpr int kArmySlotPopup = 5400000;
constexpr int kArmySlotOptionPopup = 5500000;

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
                          kVacantLandPopup,
                          kVacantLandTeleportPrompt,
                          kResourceSitePopup,
                          kAttackPreparePopup,
                          kAntiAttackCancelPrompt,
                          kArmyListPopup,
                          kArmyListClose,
                          kArmySlotPopup,
                          kArmySlotOptionPopup,
                          kShutdownBar,
                          kChatStrip,
                          kChatPanel,
                          kLanguageList};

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
