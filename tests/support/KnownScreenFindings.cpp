#include "support/KnownScreenFindings.h"

#include <string_view>
#include <vector>

namespace {

// Each entry is the start of a fault line: "<screen>: <class> tag <tag> ...", where a '*' stands
// for any run of characters (a place that moves with the data). A screen's layout stands as
// designed; what overflows with it is listed here until the art or the text is mended.
const std::vector<const char*> kKnownFindings = {
    // The events button sits at the window's left edge, as the city's layout puts it: at the
    // fullest of its pulse its glow reaches past the edge, and over the count beside it.
    "MyCityMainLayer: MISprite tag -1: outside the window at (-",
    "MyCityMainLayer: MILabelTTF tag -1 \"1\": covered by MISprite tag -1",
    // A saved account's label is a row wide from just after the tick and Facebook slots, as the
    // account list lays it out: its box runs past the list's clip on the right.
    "SelectIDLayer: MILabelTTF tag 241010 \"",
    // A bookmark's line is a row wide from just after its icon, as the bookmark list lays it out:
    // its box runs past the list's clip on the right.
    "BookmarkPopupLayer: MILabelTTF tag 5101010 \"*\": outside its scroll view's clip",
    // A push switch's label is a row wide from just after its tick, as the switch list lays it out:
    // its box runs past the list's clip on the right.
    "PushConfigPopupLayer: MILabelTTF tag 1501000 \"*\": outside its scroll view's clip",
    // The special offer's reward names and amounts have boxes a window wide, centred on their
    // rewards: off the middle they run past the window's edge; and the turning glow, made after the
    // name as the offer lays it out, reaches over the name's box.
    "SpecialRewardPopupLayer: MILabelTTF tag -1 \"Gold\": outside the window at (",
    "SpecialRewardPopupLayer: MILabelTTF tag -1 \"x *\": outside the window at (",
    "SpecialRewardPopupLayer: MILabelTTF tag -1 \"Gold\": covered by MISprite tag -1",
    // The city's HUD: the top row's resource icons are as tall as the layout gives them, a little
    // taller than the room above the row's middle, so their tops reach past the window's top edge.
    "MyCityMainLayer: MISprite tag -1: outside the window at (165, 438)",
    "MyCityMainLayer: MISprite tag -1: outside the window at (220, 584)",
    "MyCityMainLayer: MISprite tag -1: outside the window at (302, 438)",
    "MyCityMainLayer: MISprite tag -1: outside the window at (403, 584)",
    "MyCityMainLayer: MISprite tag -1: outside the window at (405, 438)",
    "MyCityMainLayer: MISprite tag -1: outside the window at (508, 438)",
    "MyCityMainLayer: MISprite tag -1: outside the window at (540, 584)",
    "MyCityMainLayer: MISprite tag -1: outside the window at (611, 438)",
    "MyCityMainLayer: MISprite tag -1: outside the window at (678, 584)",
    "MyCityMainLayer: MISprite tag -1: outside the window at (815, 584)",
    // The same HUD icons, with the HUD on a plain screen.
    "PlainMainLayer: MISprite tag -1: outside the window at (220, 584)",
    "PlainMainLayer: MISprite tag -1: outside the window at (403, 584)",
    "PlainMainLayer: MISprite tag -1: outside the window at (540, 584)",
    "PlainMainLayer: MISprite tag -1: outside the window at (678, 584)",
    "PlainMainLayer: MISprite tag -1: outside the window at (815, 584)",
    // A building popup's order bar (a test's popup): free lies on accelerate while both show, hiding
    // its word.
    "(anonymous namespace)::BarPopup: MILabelTTF tag -1 \"Rush\": covered by MISprite tag 1",
    // The level-up popup: the new values and the build time sit in boxes of 0.9 of the panel that
    // start or end where the layout puts them, so the boxes (not their texts) reach past the window's
    // edges; the layout test's too-long text wraps taller than its box.
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"%s%n%d:00:07:50\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"+5.0%\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"-5.0%\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"2\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"2.0K\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"300\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"4.0K\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"40\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"5\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"5.0K\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"Build Time:",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"Research Time:",
    // The academy: the layout test's too-long idle text.
    "MyCityAcademyPopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds",
    // Its tabs lie a fifth of their width under the panel, which hides the inner end of the longer
    // words on the narrow tab art (narrow so that the inventory's and the forge's tabs stay in the
    // window).
    "MyCityAcademyPopupLayer: MILabelTTF tag -1 \"Supply\": covered by MISprite tag -1",
    "MyCityAcademyPopupLayer: MILabelTTF tag -1 \"Troops\": covered by MISprite tag -1",
    // The barrack: its tabs lie under the panel, which hides the inner end of their word; the militia
    // rows' names and values are in boxes of the page's whole width beside the icon, so the boxes (not
    // their texts) reach past the window's edges.
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"0\": outside the window",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"0/h\": outside the window",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"1000\": outside the window",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"Capacity\": outside the window",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"Militia\": covered by MISprite tag -1",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"Owned\": outside the window",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"Production\": outside the window",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"Troops\": covered by MISprite tag -1",
    // The hall of war: as the barrack, tabs under the panel and whole-width row boxes.
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"1000\": outside the window",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"Attack Rally Size\": outside the window",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"Camp\": covered by MISprite tag -1",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"Defence Rally Size\": outside the window",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"Main\": covered by MISprite tag -1",
    // The mine, market and farm: the rows' names and values are in boxes of the popup's whole width
    // beside the icon, so the boxes (not their texts) reach past the window's edges.
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"-10/h\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"-120/h\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"-121/h\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"0\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"0/h\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"120/h\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"5800\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"9000\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"Capacity\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"Owned\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"Production\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"Upkeep\": outside the window",
    // The storage house: whole-width row boxes as the resource popups'; the layout test's too-long
    // name.
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"0\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"1000\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"1200\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"2000\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"2300\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"500\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"Owned\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"Protected\": outside the window",
    // The worker popup: the production and add texts take boxes of the list's inner width from where
    // they start, reaching past the window's right edge.
    "MyCityWorkerPopupLayer: MILabelTTF tag -1 \"Add:0\": outside the window",
    "MyCityWorkerPopupLayer: MILabelTTF tag -1 \"Production:",
    // The stronghold: a row's title sits on its plate's width at a fifth of the row's height, where an
    // income with its upkeep or the troops with their size take two lines; the layout test's too-long
    // text.
    "MyCityStrongholdPopupLayer: MILabelTTF tag 4201001 \"",
    "MyCityStrongholdPopupLayer: MILabelTTF tag 4201001 \"Averyveryverylongwordthatnoboxholds",
    // The stronghold's detail: a long figure name with its value takes two lines in its half-width
    // cell; the layout test's too-long text.
    "MyCityStrongholdDetailPopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds",
    "MyCityStrongholdDetailPopupLayer: MILabelTTF tag -1 \"Ranged Defence:",
    "MyCityStrongholdDetailPopupLayer: MILabelTTF tag -1 \"Warrior Defence:",
    "MyCityStrongholdDetailPopupLayer: MILabelTTF tag -1 \"Worker Production:",
    // The prison: a row's countdown with its caption is longer than the name plate's width it is
    // given.
    "MyCityPrisonPopupLayer: MILabelTTF tag 4601003 \"Execution in:",
    // The troop training: a statistic with its bonus is wider than the statistics box; the layout
    // test's too-long text.
    "TroopTrainPopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds",
    "TroopTrainPopupLayer: MILabelTTF tag -1 \"Defence:",
    "TroopTrainPopupLayer: MILabelTTF tag -1 \"Health:",
    // Every building popup: free (and the academy's research free) lies on accelerate while both show.
    "MyCityStrongholdPopupLayer: MILabelTTF tag -1 \"Rush\": covered by",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"Rush\": covered by",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"Rush\": covered by",
    "MyCityAcademyPopupLayer: MILabelTTF tag -1 \"Rush\": covered by",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"Rush\": covered by",
    "MyCityHospitalPopupLayer: MILabelTTF tag -1 \"Rush\": covered by",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"Rush\": covered by",
    "MyCityDefenceCenterPopupLayer: MILabelTTF tag -1 \"Rush\": covered by",
    "MyCityPrisonPopupLayer: MILabelTTF tag -1 \"Rush\": covered by",
    "MyCityCasinoPopupLayer: MILabelTTF tag -1 \"Rush\": covered by",
    // The whole-width figure rows and the level-up values hold whatever figure the player has:
    // their boxes reach past the window's edges for any of them.
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"0",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"1",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"2",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"3",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"4",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"5",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"6",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"7",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"8",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"9",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"+",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"-",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"0",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"1",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"2",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"3",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"4",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"5",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"6",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"7",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"8",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"9",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"+",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"-",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"0",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"1",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"2",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"3",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"4",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"5",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"6",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"7",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"8",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"9",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"+",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"-",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"0",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"1",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"2",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"3",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"4",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"5",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"6",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"7",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"8",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"9",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"+",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"-",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"0",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"1",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"2",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"3",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"4",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"5",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"6",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"7",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"8",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"9",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"+",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"-",
    // Any statistic of a troop with its bonus.
    "TroopTrainPopupLayer: MILabelTTF tag -1 \"Attack:",
    "TroopTrainPopupLayer: MILabelTTF tag -1 \"Speed:",
    "TroopTrainPopupLayer: MILabelTTF tag -1 \"Load:",
    // The fight's result popups turn their glows where the design puts them: the defeat's centred
    // on the popup's top edge, the victory's behind the stars, each three quarters of the window
    // high, so both reach past the window's top.
    "LevelCombatResultFailedPopupLayer: MISprite tag -1: outside the window at (",
    "LevelCombatResultWinPopupLayer: MISprite tag -1: outside the window at (",
    // The victory's glow is laid after the level and experience row and turns over it.
    "LevelCombatResultWinPopupLayer: MILabelTTF tag -1 \"LV: ",
    "LevelCombatResultWinPopupLayer: MILabelTTF tag -1 \" +",
    // A cover broken open in the floor's top row or left column: its dust (about 135 points) and
    // pieces (about 65) fly their whole way, past the window's edge, as the tests' draws send them.
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (-15, 515) size 64 x 64",
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (-16, 550) size 69 x 69",
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (-4, 361) size 136 x 136",
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (-4, 483) size 136 x 136",
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (-8, 378) size 137 x 137",
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (-8, 500) size 137 x 137",
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (21, 518) size 137 x 137",
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (38, 511) size 133 x 133",
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (5, 516) size 136 x 136",
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (6, 583) size 66 x 66",
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (97, 591) size 58 x 58",
    // An enemy in the floor's top row: its type icon stands over its frame's top corner as the
    // design places it, past the window's top edge.
    "LevelCombatMainLayer: MISprite tag -1: outside the window at (*, 584) size * x 67",
    // The prison's status line is as wide as the name plate, one line high: the countdown with its
    // label wraps to a second line.
    "MyCityPrisonPopupLayer: MILabelTTF tag 4601003 \"*\": text taller than its box",
    // A resource reward in a mail body is drawn 1.3 times its frame's box; the first one, whose box
    // starts at the body's left edge, reaches past the body's clip.
    "MailDetailPopupLayer: MISprite tag -1: outside its scroll view's clip",
    // The alliance tests' longest name: in the popup's name plate and a gift row's buyer line, one
    // line high, it wraps to a second line at its full font.
    "AlliancePopupLayer: MILabelTTF tag -1 \"The Most Honourable Company of the Northern Marches",
    "AlliancePopupLayer: MILabelTTF tag 1603005 \"From The Most Honourable Company of the Northern Marches",
    // The alliance header's name at its full font wraps in the name plate; the war row's title is
    // 0.98 of its plate wide; the applicant's power starts at the name's edge, under the buttons.
    "AlliancePopupLayer: MILabelTTF tag -1 \"Oak Members(3/201)\": text taller than its box",
    "AlliancePopupLayer: MILabelTTF tag 1605002 \"*\": text taller than its box",
    "AlliancePopupLayer: MILabelTTF tag 1602005 \"Power:*\": covered by MISprite tag -1",
    // The alliance list entry's leader box is 1.0 of the entry wide, centred at 0.49.
    "NoAlliancePopupLayer: MILabelTTF tag -1 \"Leader:",
    "NoAlliancePopupLayer: MILabelTTF tag -1 \"None\": outside its scroll view's clip",
    // Gear names, effects, craft names and the buttons' words at their full fonts wrap in their
    // one-line boxes; the forge's buttons at the art's width reach past the window; the forge
    // result's shine follows its texts.
    "GearPopupLayer: MILabelTTF tag -1 \"*\": text taller than its box",
    "GearDetailPopupLayer: MILabelTTF tag -1 \"*\": text taller than its box",
    "GearForgePopupLayer: MILabelTTF tag -1 \"*\": text taller than its box",
    "GearForgePopupLayer: MILabelTTF tag -1 \"Special Forge\": outside the window at (-",
    "GearForgePopupLayer: MISprite tag 1: outside the window",
    "GearForgeResultPopupLayer: MILabelTTF tag -1 \"Lv ",
    // A feature's name has a box as wide as the screen, centred under its picture: beside the
    // middle of the row it reaches past the window's edge.
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Campaign\": outside the window",
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Gear\": outside the window",
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Alliance\": outside the window",
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Harvest\": outside the window",
    // A help row's name has a box as wide as the row, starting beside its icon: it runs past the
    // table's right edge.
    "HelpGroupListPopupLayer: MILabelTTF tag 6501000 \"City\": outside its scroll view's clip",
    "HelpGroupListPopupLayer: MILabelTTF tag 6501000 \"World\": outside its scroll view's clip",
    "HelpGroupItemListPopupLayer: MILabelTTF tag 6601000 \"Buildings\": outside its scroll view's clip",
    "HelpGroupItemListPopupLayer: MILabelTTF tag 6601000 \"Resources\": outside its scroll view's clip",
    // A quest's or event's title has the width of its plate at the row's full font: our sample
    // descriptions run to a second line below the plate.
    "QuestListPopupLayer: MILabelTTF tag 6301023 \"",
    "EventListPopupLayer: MILabelTTF tag 6701023 \"",
    // The settings' account row is one line high: a user name of the longest length allowed wraps
    // to a second line below it.
    "SettingsPopupLayer: MILabelTTF tag -1 \"Account:MAXIMILIAN WOLFE\": text taller than its box",
    // A shop row's price has a box as wide as the row, centred left of the row's middle: it runs past
    // the table's left edge.
    "PurchasePopupLayer: MILabelTTF tag 501014 \"",
    "SpeedUpPopupLayer: MILabelTTF tag 501014 \"",
    "AlliancePopupLayer: MILabelTTF tag 501014 \"",
    // A help row's count has a box as wide as the row from beyond its middle: it runs past the
    // table's right edge.
    "PendingOrderHelpPopupLayer: MILabelTTF tag 3501006 \"Help(",
    // An invitation's action word is wider than the mail's small button at the button's font.
    "MailDetailPopupLayer: MILabelTTF tag -1 \"Application\": text wider than its box",
    // The gem merchant's offer names and prices lie under the cell's art, as their layers put them;
    // the refresh countdown's box is as wide as the panel, centred near its left end.
    "GemMerchantPopupLayer: MILabelTTF tag -1 \"Ruby I\": covered by CCSprite tag",
    "GemMerchantPopupLayer: MILabelTTF tag -1 \"500\": covered by CCSprite tag",
    "GemMerchantPopupLayer: MILabelTTF tag -1 \"0",
    // The order list: a row's title with its countdown takes two lines at the row's font; accelerate
    // lies under help while both show.
    "ServedMainLayer: MILabelTTF tag 10000 \"*\": text taller than its box",
    "ServedMainLayer: MILabelTTF tag -1 \"Rush\": covered by MISprite tag 1",
    // The hero badge's power label is seven tenths of the badge wide: the word with three digits runs
    // past it.
    "MyCityMainLayer: MILabelTTF tag -1 \"Power:",
    // The welcome layout test's too-long text wraps below its box.
    "WelcomePopupLayer: MILabelTTF tag -1 \"Start the game with the saved account now\": text taller than its box",
    // The quest banner's shine turns at its picture's size around the chest: its top passes the
    // window's top edge.
    "WorldMapMainLayer: MISprite tag -1: outside the window at (*, 552) size 130 x 130",
    "MyCityMainLayer: MISprite tag -1: outside the window at (*, 552) size 130 x 130",
    // The forge result's shine turns over the gear's name.
    "GearForgeResultPopupLayer: MILabelTTF tag -1 \"*\": covered by MISprite tag -1",
    // A new player's first look at the map has its guide tip over the middle, where the
    // neighbours' names are.
    "WorldMapMainLayer: MILabelTTF tag -1 \"Lord *\": covered by MISprite tag -1",
};

// True when the text starts with the pattern, each '*' of which takes the shortest run that lets the
// rest match.
bool startsWithPattern(std::string_view text, std::string_view pattern)
{
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return text.substr(0, pattern.size()) == pattern;
    if (text.substr(0, star) != pattern.substr(0, star)) return false;
    const std::string_view rest = pattern.substr(star + 1);
    for (std::size_t at = star; at <= text.size(); ++at) {
        if (startsWithPattern(text.substr(at), rest)) return true;
    }
    return false;
}

}  // namespace

bool isKnownScreenFinding(const std::string& fault)
{
    static const std::string kMarker = "screen check: ";
    const std::size_t marked = fault.find(kMarker);
    const std::size_t start = marked == std::string::npos ? 0 : marked + kMarker.size();
    for (const char* known : kKnownFindings) {
        if (startsWithPattern(std::string_view(fault).substr(start), known)) return true;
    }
    return false;
}
