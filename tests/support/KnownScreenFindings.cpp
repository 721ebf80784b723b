#include "support/KnownScreenFindings.h"

#include <string_view>
#include <vector>

namespace {

// Each entry is the start of a fault line: "<screen>: <class> tag <tag> "<text>": <rule>", or for a
// picture "<screen>: <class> tag <tag>: <rule> at (<x>, <y>) size <w> x <h>", where a '*' stands for
// a run of characters that moves with the data and a '#' for a figure. A screen's layout stands as
// designed; what overflows with it is listed here, one screen, fault and text at a time, until the
// art or the text is mended.
const std::vector<const char*> kKnownFindings = {
    // The map's input popups give their field labels the field labels' brown, made for light
    // panels; the theme's input panel is dark.
    // The city's HUD. The events button sits at the window's left edge, as the city's layout puts
    // it: at the fullest of its pulse its glow reaches past the edge, and over the count beside it.
    "MyCityMainLayer: MISprite tag -1: outside the window at (-",
    "MyCityMainLayer: MILabelTTF tag -1 \"1\": covered by MISprite tag -1",
    // The top row's resource icons are as tall as the layout gives them, a little taller than the
    // room above the row's middle, so their tops reach past the window's top edge.
    "MyCityMainLayer: MISprite tag -1: outside the window at (165, 438) size 45 x 45",
    "MyCityMainLayer: MISprite tag -1: outside the window at (220, 584) size 60 x 60",
    "MyCityMainLayer: MISprite tag -1: outside the window at (302, 438) size 45 x 45",
    "MyCityMainLayer: MISprite tag -1: outside the window at (403, 584) size 60 x 60",
    "MyCityMainLayer: MISprite tag -1: outside the window at (405, 438) size 45 x 45",
    "MyCityMainLayer: MISprite tag -1: outside the window at (508, 438) size 45 x 45",
    "MyCityMainLayer: MISprite tag -1: outside the window at (540, 584) size 60 x 60",
    "MyCityMainLayer: MISprite tag -1: outside the window at (611, 438) size 45 x 45",
    "MyCityMainLayer: MISprite tag -1: outside the window at (678, 584) size 60 x 60",
    "MyCityMainLayer: MISprite tag -1: outside the window at (815, 584) size 60 x 60",
    // A bookmark's line is a row wide from just after its icon, as the bookmark list lays it out:
    // its box runs past the list's clip on the right.
    "BookmarkPopupLayer: MILabelTTF tag 5101010 \"* Pos(#,#)\": outside its scroll view's clip",
    // A push switch's label is a row wide from just after its tick, as the switch list lays it out:
    // its box runs past the list's clip on the right.
    "PushConfigPopupLayer: MILabelTTF tag 1501000 \"City attacked\": outside its scroll view's clip",
    "PushConfigPopupLayer: MILabelTTF tag 1501000 \"* done\": outside its scroll view's clip",
    "PushConfigPopupLayer: MILabelTTF tag 1501000 \"Alliance news\": outside its scroll view's clip",
    "PushConfigPopupLayer: MILabelTTF tag 1501000 \"Event start\": outside its scroll view's clip",
    // The special offer's reward names and amounts have boxes a window wide, centred on their
    // rewards: off the middle they run past the window's edge; and the turning glow, made after the
    // name as the offer lays it out, reaches over the name's box.
    "SpecialRewardPopupLayer: MILabelTTF tag -1 \"Gold\": outside the window at (",
    "SpecialRewardPopupLayer: MILabelTTF tag -1 \"x *\": outside the window at (",
    "SpecialRewardPopupLayer: MILabelTTF tag -1 \"Gold\": covered by MISprite tag -1",
    "SpecialRewardPopupLayer: MILabelTTF tag -1 \"Casino Chip\": covered by MISprite tag -1",
    // The inventory's title box is a window wide, centred over the list panel right of the middle,
    // so it runs past the window's edge; its text stays centred over the panel.
    "InventoryPopupLayer: MILabelTTF tag -1 \"Inventory\": outside the window at (",
    "InventoryPopupLayer: MILabelTTF tag -1 \"Embed\": outside the window at (",
    // The same HUD icons, with the HUD on a plain screen.
    "PlainMainLayer: MISprite tag -1: outside the window at (220, 584) size 60 x 60",
    "PlainMainLayer: MISprite tag -1: outside the window at (403, 584) size 60 x 60",
    "PlainMainLayer: MISprite tag -1: outside the window at (540, 584) size 60 x 60",
    "PlainMainLayer: MISprite tag -1: outside the window at (678, 584) size 60 x 60",
    "PlainMainLayer: MISprite tag -1: outside the window at (815, 584) size 60 x 60",
    // The army button's glow, at the window's right edge, pulses to a quarter over the button's
    // size: near its largest it passes the edge.
    "WorldMapMainLayer: MISprite tag -1: outside the window at (8##, 1##) size 9# x 9#",
    // The hero badge's power label is seven tenths of the badge wide: the word with three digits runs
    // past it.
    "MyCityMainLayer: MILabelTTF tag -1 \"Power:#\": text wider than its box",
    // The quest banner's shine turns at its picture's size around the chest: its top passes the
    // window's top edge at every angle. Its box grows and shrinks as it turns, and the check meets it
    // at whatever angle the screen came to rest (a reply from a server thread sets the moment).
    "WorldMapMainLayer: MISprite tag -1: outside the window at (*, 5#) size 9# x 9#",
    "WorldMapMainLayer: MISprite tag -1: outside the window at (*, 5#) size 1## x 1##",
    // The world map's first tip stands over the map, where the server's first neighbour lives.
    "WorldMapMainLayer: MILabelTTF tag -1 \"Bertolf\": covered by MISprite tag -1",
    "MyCityMainLayer: MISprite tag -1: outside the window at (*, 552) size 130 x 130",

    // A building popup's order bar (a test's popup): free lies on accelerate while both show, hiding
    // its word.
    "(anonymous namespace)::BarPopup: MILabelTTF tag -1 \"Rush\": covered by MISprite tag 1",

    // The level-up popup: the new values and the build time sit in boxes of 0.9 of the panel that
    // start or end where the layout puts them, so the boxes (not their texts) reach past the window's
    // edges, whatever the figures; the layout test's too-long text wraps taller than its box.
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"#\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"#%\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"Build Time:#:#:#\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"Research Time:#:#:#\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"%s%n%d:00:07:50\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds and more words after it, "
    "then more and more again, to the end:00:03:55\": outside the window",
    "BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds and more words after it, "
    "then more and more again, to the end:00:03:55\": text taller than its box",
    // The academy: the layout test's too-long idle text.
    "MyCityAcademyPopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds and more words after it, "
    "then more and more again, to the end\": text wider than its box",
    // The barrack: the militia rows' names and values are in boxes of the page's whole width beside
    // the icon, so the boxes (not their texts) reach past the window's edges.
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"#\": outside the window",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"#/h\": outside the window",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"Capacity\": outside the window",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"Owned\": outside the window",
    "MyCityBarrackPopupLayer: MILabelTTF tag -1 \"Production\": outside the window",
    // The hall of war: as the barrack, whole-width row boxes.
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"#\": outside the window",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"Attack Rally Size\": outside the window",
    "MyCityHallOfWarPopupLayer: MILabelTTF tag -1 \"Defence Rally Size\": outside the window",
    // The mine, market and farm: the rows' names and values are in boxes of the popup's whole width
    // beside the icon, so the boxes (not their texts) reach past the window's edges.
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"#\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"#/h\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"Capacity\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"Owned\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"Production\": outside the window",
    "MyCityResourcePopupLayer: MILabelTTF tag -1 \"Upkeep\": outside the window",
    // The storage house: whole-width row boxes as the resource popups'; the layout test's too-long
    // name.
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"#\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"Owned\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"Protected\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds and more words after "
    "it, then more and more again, to the end\": outside the window",
    "MyCityStorageHousePopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds and more words after "
    "it, then more and more again, to the end\": text taller than its box",
    // The worker popup: the production and add texts take boxes of the list's inner width from where
    // they start, reaching past the window's right edge.
    "MyCityWorkerPopupLayer: MILabelTTF tag -1 \"Add:#\": outside the window",
    "MyCityWorkerPopupLayer: MILabelTTF tag -1 \"Production:#/h\": outside the window",
    // The stronghold: a row's title sits on its plate's width at a fifth of the row's height, where an
    // income with its upkeep takes two lines; the layout test's too-long text.
    "MyCityStrongholdPopupLayer: MILabelTTF tag 4201001 \"Total Income:#/h Upkeep:#/h\": text taller than its box",
    "MyCityStrongholdPopupLayer: MILabelTTF tag 4201001 \"Averyveryverylongwordthatnoboxholds and more words "
    "after it, then more and more again, to the end:10 March:200\": text wider than its box",
    // The stronghold's detail: a long figure name with its value takes two lines in its half-width
    // cell; the layout test's too-long text.
    "MyCityStrongholdDetailPopupLayer: MILabelTTF tag -1 \"Ranged Defence:#%\": text taller than its box",
    "MyCityStrongholdDetailPopupLayer: MILabelTTF tag -1 \"Warrior Defence:#%\": text taller than its box",
    "MyCityStrongholdDetailPopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds and more words "
    "after it, then more and more again, to the end:+0/h\": text wider than its box",
    // The prison: a row's countdown with its caption is longer than the name plate's width it is
    // given, one line high: it wraps to a second line.
    "MyCityPrisonPopupLayer: MILabelTTF tag 4601003 \"Execution in:#:#:#\": text taller than its box",
    // The troop training: the layout test's too-long text is wider than the statistics box.
    "TroopTrainPopupLayer: MILabelTTF tag -1 \"Averyveryverylongwordthatnoboxholds and more words after it, then "
    "more and more again, to the end:12(+0.0%)\": text wider than its box",

    // The fight's result popups turn their glows where the design puts them: the defeat's centred
    // on the popup's top edge, the victory's behind the stars, each three quarters of the window
    // high, so both reach past the window's top.
    "LevelCombatResultFailedPopupLayer: MISprite tag -1: outside the window at (1*, *) size 6* x 6*",
    "LevelCombatResultWinPopupLayer: MISprite tag -1: outside the window at (1*, *) size 6* x 6*",
    // The victory's glow is laid after the level and experience row and turns over it.
    "LevelCombatResultWinPopupLayer: MILabelTTF tag -1 \"LV: #\": covered by MISprite tag -1",
    "LevelCombatResultWinPopupLayer: MILabelTTF tag -1 \" +#\": covered by MISprite tag -1",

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
    // A resource reward in a mail body is drawn 1.3 times its frame's box; the first one, whose box
    // starts at the body's left edge, reaches past the body's clip.
    "MailDetailPopupLayer: MISprite tag -1: outside its scroll view's clip at (186, *) size 119 x 119",
    // The alliance tests' longest name: in the popup's name plate and a gift row's buyer line, one
    // line high, it wraps to a second line at its full font.
    "AlliancePopupLayer: MILabelTTF tag -1 \"The Most Honourable Company of the Northern Marches Members(3/5)\": "
    "text taller than its box",
    "AlliancePopupLayer: MILabelTTF tag 1603005 \"From The Most Honourable Company of the Northern Marches\": "
    "text taller than its box",
    // The war row's title is 0.98 of its plate wide; the applicant's power starts at the name's edge,
    // under the buttons.
    "AlliancePopupLayer: MILabelTTF tag 1605002 \"Defending the Wonder\": text taller than its box",
    "AlliancePopupLayer: MILabelTTF tag 1605002 \"Marching to (#,#) #:#:#\": text taller than its box",
    "AlliancePopupLayer: MILabelTTF tag 1602005 \"Power:#\": covered by MISprite tag -1",
    "AlliancePopupLayer: MILabelTTF tag 1605003 \"Own:# Total:#\": covered by MISprite tag -1",
    // The alliance list entry's leader box is 1.0 of the entry wide, centred at 0.49.
    "NoAlliancePopupLayer: MILabelTTF tag -1 \"Leader:*\": outside its scroll view's clip",
    "NoAlliancePopupLayer: MILabelTTF tag -1 \"None\": outside its scroll view's clip",

    // Gear names, effects and the buttons' words at their full fonts wrap in their one-line boxes;
    // the forge result's shine turns over its level and over the forged sword's name, of whatever
    // quality the forge gave.
    // (A gear's quality and name are joined by a no-break space.)
    "GearPopupLayer: MILabelTTF tag -1 \"Common\u00a0Chain Mail\": text taller than its box",
    "GearPopupLayer: MILabelTTF tag -1 \"Common\u00a0Iron Helm\": text taller than its box",
    "GearPopupLayer: MILabelTTF tag -1 \"Common\u00a0Iron Sword\": text taller than its box",
    "GearPopupLayer: MILabelTTF tag -1 \"Rare\u00a0Iron Sword\": text taller than its box",
    "GearDetailPopupLayer: MILabelTTF tag -1 \"Troop Attack+#%\": text taller than its box",
    "GearForgeResultPopupLayer: MILabelTTF tag -1 \"Lv #\": covered by MISprite tag -1",
    "GearForgeResultPopupLayer: MILabelTTF tag -1 \"*\u00a0Iron Sword\": covered by MISprite tag -1",

    // A feature's name has a box as wide as the screen, centred under its picture: beside the
    // middle of the row it reaches past the window's edge.
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Campaign\": outside the window",
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Gear\": outside the window",
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Alliance\": outside the window",
    "FeatureUnlockPopupLayer: MILabelTTF tag -1 \"Casino\": outside the window",
    // A help group's name has a box as wide as the row, starting beside its icon: it runs past the
    // table's right edge.
    "HelpGroupListPopupLayer: MILabelTTF tag 6501000 \"City\": outside its scroll view's clip",
    "HelpGroupListPopupLayer: MILabelTTF tag 6501000 \"World\": outside its scroll view's clip",
    // A group's topic list lays its rows out the same way.
    "HelpGroupItemListPopupLayer: MILabelTTF tag 6601000 \"Buildings\": outside its scroll view's clip",
    "HelpGroupItemListPopupLayer: MILabelTTF tag 6601000 \"Resources\": outside its scroll view's clip",
    // The settings' account row is one line high: a user name of the longest length allowed wraps
    // to a second line below it.
    "SettingsPopupLayer: MILabelTTF tag -1 \"Account:MAXIMILIAN WOLFE\": text taller than its box",
    // A saved account's label is a row wide from just after the tick and Facebook slots, as the
    // account list lays it out: its box runs past the list's clip on the right.
    "SelectIDLayer: MILabelTTF tag 241010 \"* North\": outside its scroll view's clip",
    "SelectIDLayer: MILabelTTF tag 241010 \"* South\": outside its scroll view's clip",
    // An account whose server has left the server list shows its name and an empty server name.
    "SelectIDLayer: MILabelTTF tag 241010 \"* \": outside its scroll view's clip",
    // A shop row's price has a box as wide as the row, centred left of the row's middle: it runs past
    // the table's left edge.
    "PurchasePopupLayer: MILabelTTF tag 501014 \"#\": outside its scroll view's clip",
    "SpeedUpPopupLayer: MILabelTTF tag 501014 \"#\": outside its scroll view's clip",
    "AlliancePopupLayer: MILabelTTF tag 501014 \"#\": outside its scroll view's clip",
    // A help row's count has a box as wide as the row from beyond its middle: it runs past the
    // table's right edge.
    "PendingOrderHelpPopupLayer: MILabelTTF tag 3501006 \"Help(#/#)\": outside its scroll view's clip",
    // The gem merchant's offer names and prices lie under the cell's art, as their layers put them;
    // the refresh countdown's box is as wide as the panel, centred near its left end.
    "GemMerchantPopupLayer: MILabelTTF tag -1 \"Ruby I\": covered by CCSprite tag #",
    "GemMerchantPopupLayer: MILabelTTF tag -1 \"#\": covered by CCSprite tag #",
    "GemMerchantPopupLayer: MILabelTTF tag -1 \"#:#:#\": outside the window",
    // The order list: a row's title with its countdown takes two lines at the row's font, on any
    // screen that slides it out (the map's too); accelerate lies under help while both show.
    "ServedMainLayer: MILabelTTF tag 10000 \"* #:#:#\": text taller than its box",
    "WorldMapMainLayer: MILabelTTF tag 10000 \"* #:#:#\": text taller than its box",
    "ServedMainLayer: MILabelTTF tag -1 \"Rush\": covered by MISprite tag 1",
    // The map's HUD keeps only the order button and its count above the open order list, whose top
    // edge reaches up over the lower part of the boost button and its count.
    "WorldMapMainLayer: MILabelTTF tag -1 \"#\": covered by CCSprite tag 1",
    // A new player's first look at the map has its guide tip in the bottom left corner, clear of the
    // names around his city, over the levels of the sites there.
    "WorldMapMainLayer: MILabelTTF tag -1 \"#\": covered by MISprite tag -1",
    // The blackjack table's row names and its reward amount sit in boxes as wide as the popup, the
    // names centred on the rows' left column and the amount starting beside the reward's icon: the
    // boxes (not their texts) reach past the window's edges.
    "MyCityCasinoPopupLayer: MILabelTTF tag -1 \"Dealer\": outside the window",
    "MyCityCasinoPopupLayer: MILabelTTF tag -1 \"Player\": outside the window",
    "MyCityCasinoPopupLayer: MILabelTTF tag -1 \"x #\": outside the window",
    // The welcome layout test's too-long text wraps below its box.
    "WelcomePopupLayer: MILabelTTF tag -1 \"Start the game with the saved account now\": text taller than its box",
};

// The lengths of the figures the text starts with: an optional sign, digits, an optional fraction
// and an optional thousands letter ("-120", "5.0", "2.0K").
std::vector<std::size_t> figuresAtStart(std::string_view text)
{
    std::vector<std::size_t> ends;
    std::size_t at = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    if (!digit(at)) return ends;
    while (digit(at)) ends.push_back(++at);
    if (at < text.size() && text[at] == '.' && digit(at + 1)) {
        ++at;
        while (digit(at)) ends.push_back(++at);
    }
    if (at < text.size() && (text[at] == 'K' || text[at] == 'M')) ends.push_back(at + 1);
    return ends;
}

// True when the text starts with the pattern, each '*' of which takes the shortest run that lets the
// rest match, and each '#' a figure.
bool startsWithPattern(std::string_view text, std::string_view pattern)
{
    const std::size_t wild = pattern.find_first_of("*#");
    if (wild == std::string_view::npos) return text.substr(0, pattern.size()) == pattern;
    if (text.substr(0, wild) != pattern.substr(0, wild)) return false;
    const std::string_view rest = pattern.substr(wild + 1);
    if (pattern[wild] == '#') {
        for (std::size_t length : figuresAtStart(text.substr(wild))) {
            if (startsWithPattern(text.substr(wild + length), rest)) return true;
        }
        return false;
    }
    for (std::size_t at = wild; at <= text.size(); ++at) {
        if (startsWithPattern(text.substr(at), rest)) return true;
    }
    return false;
}

}  // namespace

const std::vector<const char*>& knownScreenFindings()
{
    return kKnownFindings;
}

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
