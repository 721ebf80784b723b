/*
 * Gives every request, push and error code a single named constant. Requests to the update server
 * start at 30001, the other requests lie between 40001 and 40804, and pushes start at 51000. The
 * numbers come in blocks by subject, but the listing does not strictly follow them, so search the
 * whole namespace before picking a free value. Message codes are all distinct, while several error
 * codes carry more than one name.
 */
#pragma once

#include <cstdint>

// Message codes both sides of the wire name: the client's message classes and our local server
// take them from here, so the two cannot drift apart.
namespace MessageId {

// Update server.
inline constexpr int32_t kQueryResList = 30001;
inline constexpr int32_t kQueryResFile = 30002;

// Account.
inline constexpr int32_t kRegister = 40001;
inline constexpr int32_t kLogin = 40002;
inline constexpr int32_t kPurchase = 40003;
inline constexpr int32_t kClaimDailyReward = 40004;
inline constexpr int32_t kQueryInventory = 40006;
inline constexpr int32_t kUseItem = 40007;
inline constexpr int32_t kQueryPlayerStatus = 40008;
inline constexpr int32_t kPlayerChangeNickname = 40009;
inline constexpr int32_t kPlayerChangePortrait = 40010;
inline constexpr int32_t kHeroSkillLevelUp = 40012;
inline constexpr int32_t kHeroSkillReset = 40013;
// Out of numeric order: 40005 fills the hole between kClaimDailyReward (40004) and kQueryInventory
// (40006). 40011 and 40014 have no name here.
inline constexpr int32_t kQueryPurchase = 40005;
inline constexpr int32_t kLairAttackTimesBuys = 40015;
inline constexpr int32_t kBlackjackStart = 40051;
inline constexpr int32_t kBlackjackHit = 40052;
inline constexpr int32_t kBlackjackStand = 40053;
inline constexpr int32_t kBlackjackResume = 40054;
inline constexpr int32_t kBlackjackCheat = 40055;
// The online rewards carry on the blackjack run, so 40051 to 40057 are all in use and 40058 is the
// first value after it.
inline constexpr int32_t kClaimOnlineReward = 40056;
inline constexpr int32_t kClaimSpecialOnlineReward = 40057;

// Account settings.
inline constexpr int32_t kBindEmail = 40251;
inline constexpr int32_t kUnbindEmail = 40252;
inline constexpr int32_t kGiftCode = 40253;
inline constexpr int32_t kQueryNotifySettings = 40254;
inline constexpr int32_t kConfigNotifySettings = 40255;
// Jumps from 40255 to 40258; 40256 and 40257 have no name here.
inline constexpr int32_t kRestorePurchase = 40258;

// Chat.
inline constexpr int32_t kSendChat = 40101;
inline constexpr int32_t kSelectChatChannel = 40102;
inline constexpr int32_t kQueryChat = 40103;

// Contacts and mail.
inline constexpr int32_t kAddContact = 40151;
inline constexpr int32_t kDeleteContact = 40152;
inline constexpr int32_t kQueryMailList = 40201;
inline constexpr int32_t kQueryMailDetail = 40202;
inline constexpr int32_t kSendMail = 40203;
inline constexpr int32_t kRemoveMail = 40204;
inline constexpr int32_t kSaveMail = 40205;
inline constexpr int32_t kForwardMail = 40206;
inline constexpr int32_t kHandleBatchMail = 40207;
inline constexpr int32_t kClaimMailReward = 40208;

// Gear and gems.
inline constexpr int32_t kGearForge = 40351;
inline constexpr int32_t kGearBreak = 40352;
// 40353 is skipped, and so are 40356 and 40357 further down, so these values cannot be worked out
// by counting lines.
inline constexpr int32_t kGearEmbedRune = 40354;
inline constexpr int32_t kGearUse = 40355;
inline constexpr int32_t kQueryObtain = 40358;
inline constexpr int32_t kGearEmbedGem = 40359;
inline constexpr int32_t kGearRemoveGem = 40360;
// Alliances.
inline constexpr int32_t kAllianceCreate = 40301;
inline constexpr int32_t kAllianceSearch = 40302;
inline constexpr int32_t kAllianceJoin = 40303;
inline constexpr int32_t kAllianceQueryMember = 40304;
inline constexpr int32_t kAllianceAcceptMember = 40305;
inline constexpr int32_t kAllianceQueryShop = 40306;
inline constexpr int32_t kAllianceClaimGift = 40307;
inline constexpr int32_t kAllianceChangeName = 40308;
inline constexpr int32_t kAllianceChangePortrait = 40309;
inline constexpr int32_t kAllianceChangeRecruitType = 40310;
inline constexpr int32_t kAllianceChangeTitle = 40311;
inline constexpr int32_t kAllianceQuit = 40312;
inline constexpr int32_t kAllianceExpel = 40313;
inline constexpr int32_t kAllianceQueryGift = 40314;
inline constexpr int32_t kAllianceQueryApplication = 40315;
inline constexpr int32_t kAllianceChangeDescription = 40316;
inline constexpr int32_t kAllianceQueryWar = 40317;
inline constexpr int32_t kAllianceInvite = 40318;
// 40319, 40321 and 40322 belong to this number run too but are declared in the city group, so the
// next value after the run is 40323, not 40321.
inline constexpr int32_t kReinforcementQueryAlliance = 40320;

// Campaigns and floor fights.
inline constexpr int32_t kQueryCampaignData = 40451;
inline constexpr int32_t kQueryLevelData = 40452;
// Follows 40452 directly in the list, but 40453 has no name.
inline constexpr int32_t kLevelDataReset = 40454;
inline constexpr int32_t kLevelAttack = 40455;
inline constexpr int32_t kLevelAttackResult = 40456;
inline constexpr int32_t kLevelAutoRun = 40457;
inline constexpr int32_t kClaimCampaignReward = 40458;

// City, buildings, orders and troops.
inline constexpr int32_t kBuildingLevelUp = 40501;
// 40502 is likewise without a name.
inline constexpr int32_t kPendingOrderCancel = 40503;
inline constexpr int32_t kPendingOrderSpeedUp = 40504;
inline constexpr int32_t kBuildingQueryWorker = 40505;
inline constexpr int32_t kBuildingAssignWorker = 40506;
inline constexpr int32_t kBuildingResetWorker = 40507;
inline constexpr int32_t kPendingOrderForHelp = 40508;
// One word apart from kPendingOrderForHelp (40508) and one number away; a mix-up would compile and
// send a different request.
inline constexpr int32_t kPendingOrderHelp = 40509;
inline constexpr int32_t kPendingOrderQueryHelp = 40510;
inline constexpr int32_t kResearchLevelUp = 40511;
inline constexpr int32_t kBuildingTrainTroop = 40512;
inline constexpr int32_t kBuildingDeleteTroop = 40513;
inline constexpr int32_t kBuildingHealWounded = 40514;
inline constexpr int32_t kBuildingQueryStronghold = 40515;
inline constexpr int32_t kBuildingQueryWonder = 40516;
inline constexpr int32_t kBuildingQueryWonderTitle = 40517;
inline constexpr int32_t kBuildingQueryWonderEnemies = 40518;
inline constexpr int32_t kBuildingWonderTax = 40519;
inline constexpr int32_t kAssignWonderTitle = 40520;
inline constexpr int32_t kUnassignWonderTitle = 40521;
inline constexpr int32_t kBuildingQueryWonderGarrison = 40522;
// This line and the two after it take numbers from the alliance block at 40301, not from the 405xx
// block around them.
inline constexpr int32_t kReinforcementQuery = 40319;
inline constexpr int32_t kAllianceUnlockRallySlot = 40321;
inline constexpr int32_t kAllianceArmyJoin = 40322;
inline constexpr int32_t kGemMerge = 40551;
inline constexpr int32_t kGemShopQuery = 40552;
inline constexpr int32_t kGemShopPurchase = 40553;
inline constexpr int32_t kGemShopRefresh = 40554;

// World map and armies.
inline constexpr int32_t kMapQuery = 40601;
inline constexpr int32_t kMapBookmarkSave = 40602;
inline constexpr int32_t kMapBookmarkQuery = 40603;
inline constexpr int32_t kMapBookmarkDelete = 40604;
inline constexpr int32_t kMapHarvest = 40605;
inline constexpr int32_t kMapPlayerQuery = 40606;
inline constexpr int32_t kMapAttackCity = 40607;
inline constexpr int32_t kMapScout = 40608;
inline constexpr int32_t kMapCamp = 40609;
inline constexpr int32_t kMapGarrison = 40610;
inline constexpr int32_t kMapAttackLair = 40611;
inline constexpr int32_t kMapAttackLairLevel = 40612;
inline constexpr int32_t kMapAttackLairResult = 40613;
inline constexpr int32_t kMapAttackWonder = 40614;
inline constexpr int32_t kMapAttackCamp = 40615;
inline constexpr int32_t kMapTeleport = 40616;
inline constexpr int32_t kMapLairAutoRun = 40617;
inline constexpr int32_t kArmyQueryList = 40651;
inline constexpr int32_t kArmyQueryDetail = 40652;
inline constexpr int32_t kArmyReturn = 40653;
inline constexpr int32_t kPrisonerRelease = 40701;
inline constexpr int32_t kPrisonerExecute = 40702;
// Belongs to the army run 40651 to 40654, although it stands among the prisoner codes.
inline constexpr int32_t kArmyQueryRallyStatus = 40654;
inline constexpr int32_t kPrisonerQuery = 40703;
inline constexpr int32_t kQuestQuery = 40801;
inline constexpr int32_t kQuestComplete = 40802;
// Events share one run with quests: 40801 and 40802 are quests, 40803 and 40804 events.
inline constexpr int32_t kEventQuery = 40803;
inline constexpr int32_t kEventReward = 40804;

// Leaf screens' queries.
inline constexpr int32_t kQueryContact = 40153;
// Continues the prisoner run after kPrisonerQuery (40703), just as kQueryContact (40153) continues
// the contact run after 40152.
inline constexpr int32_t kPrisonerSelfQuery = 40704;
inline constexpr int32_t kPrisonerRescue = 40705;
inline constexpr int32_t kNobleTitleQuery = 40751;

// Pushes.
inline constexpr int32_t kNotifyChat = 51000;
inline constexpr int32_t kNotifyNoticeGroup = 51001;
inline constexpr int32_t kNotifyOrderComplete = 51002;
// 51003 is left out above this line. It is the push, not the request kPendingOrderHelp (40509).
inline constexpr int32_t kNotifyOrderHelp = 51004;
inline constexpr int32_t kNotifyOrderChange = 51005;
// Jumps from 51005 to 51013. The notify decoder also handles push classes, such as shutdown and
// rename, that have no constant in this list.
inline constexpr int32_t kNotifyHeroCaptured = 51013;
inline constexpr int32_t kNotifyHeroReleased = 51014;
inline constexpr int32_t kNotifyHeroExecuted = 51015;
inline constexpr int32_t kNotifyHeroExp = 51018;
inline constexpr int32_t kNotifyQuestStatus = 51019;

}  // namespace MessageId

// Error codes of failed replies.
namespace MessageError {

// An error code has meaning only together with the request that failed, since some numbers serve
// several cases. Names with equal values also cannot both be case labels in one switch.
inline constexpr int32_t kUnknown = 20004;
inline constexpr int32_t kNewList = 20005;
inline constexpr int32_t kQueueFull = 20008;
inline constexpr int32_t kMissing = 20009;
// 20010 has three names: a reply carrying it means a bad password, a rally that has left or a
// missing item, depending on what was asked.
inline constexpr int32_t kPassword = 20010;
inline constexpr int32_t kRallyOver = 20010;  // the same code, for a rally that has set off
inline constexpr int32_t kNoItem = 20010;  // the same code, for an item the request needs
inline constexpr int32_t kMaxLevel = 20011;
inline constexpr int32_t kNotEnough = 20013;
// 20014 is shared with kNoClearsLeft, so a test against kVersion is also true for a level that has
// no clears left.
inline constexpr int32_t kVersion = 20014;
inline constexpr int32_t kNoClearsLeft = 20014;  // the same code, for a level cleared its most times today
// 20019 has three names as well; compare it only where the request is known.
inline constexpr int32_t kNotCaptured = 20019;
inline constexpr int32_t kAlreadyDone = 20019;  // the same code, for a claim made before
inline constexpr int32_t kSettled = 20019;  // the same code, for a fight already reported
inline constexpr int32_t kGearInUse = 20023;
// Equal to kPrerequisite, so 20025 alone does not tell a missing alliance from an unmet level
// condition.
inline constexpr int32_t kNoAlliance = 20025;
inline constexpr int32_t kPrerequisite = 20025;  // the same code, for a level's prerequisites

}  // namespace MessageError
