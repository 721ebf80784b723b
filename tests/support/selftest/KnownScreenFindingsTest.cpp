#include "support/KnownScreenFindings.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// The list lets through what it names and nothing beside it: a star covers a place that moves
// with the data and a hash a figure, not the rest of the line.
TEST(KnownScreenFindingsTest, AStarCoversOnlyThePlaceThatMoves)
{
    const struct {
        const char* line;
        bool known;
    } cases[] = {
        {"WorldMapMainLayer: MISprite tag -1: outside the window at (810, 554) size 126 x 126", true},
        {"Engine: screen check: WorldMapMainLayer: MISprite tag -1: outside the window at (700, 554) size 126 x 126",
         true},
        {"WorldMapMainLayer: MISprite tag -1: outside the window at (810, 100) size 126 x 126", false},
        {"WorldMapMainLayer: MISprite tag -1: outside the window at (716, 569) size 97 x 97", true},
        {"WorldMapMainLayer: MISprite tag -1: outside the window at (810, 554) size 64 x 64", false},
        {"GearForgeResultPopupLayer: MILabelTTF tag -1 \"Fine\u00a0Iron Sword\": covered by MISprite tag -1", true},
        {"GearForgeResultPopupLayer: MILabelTTF tag -1 \"Fine\u00a0Iron Sword\": text taller than its box", false},
        {"GearForgeResultPopupLayer: MILabelTTF tag -1 \"Epic\u00a0Iron Sword\": covered by MISprite tag -1", true},
        {"GearForgeResultPopupLayer: MILabelTTF tag -1 \"Fine\u00a0Chain Mail\": covered by MISprite tag -1", false},
        {"MyCityMainLayer: MISprite tag -1: outside the window at (-12, 300) size 90 x 90", true},
        {"MyCityMainLayer: MISprite tag -1: outside the window at (12, 300) size 90 x 90", false},
        // A '#' is a figure, nothing else.
        {"MyCityResourcePopupLayer: MILabelTTF tag -1 \"-120/h\": outside the window at (700, 80) size 900 x 20", true},
        {"MyCityResourcePopupLayer: MILabelTTF tag -1 \"Upkeep/h\": outside the window at (700, 80) size 900 x 20", false},
        {"MyCityResourcePopupLayer: MILabelTTF tag -1 \"-120/h\": text wider than its box", false},
        {"BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"2.0K\": outside the window at (700, 80) size 900 x 20", true},
        {"BuildingLevelUpPopupLayer: MILabelTTF tag -1 \"2.0K more\": outside the window at (700, 80) size 900 x 20",
         false},
    };
    for (const auto& c : cases) EXPECT_EQ(isKnownScreenFinding(c.line), c.known) << c.line;
}

// Each entry names its screen, its node and the fault's rule, and a label's text as more than a
// place that moves: none lets every fault of a label or of a screen pass.
TEST(KnownScreenFindingsTest, EachEntryNamesItsScreenItsFaultAndItsText)
{
    const std::string rule =
        "(outside the window|outside its scroll view's clip|text wider than its box|text taller than its box|"
        "covered by [A-Za-z:()_ ]+ tag (-?[0-9]+|#)|contrast )";
    const std::regex label("[A-Za-z:()_ ]+: MILabelTTF tag -?[0-9]+ \"[^\"]*[^*\"][^\"]*\": " + rule + ".*");
    const std::regex picture("[A-Za-z:()_ ]+: [A-Za-z]+ tag -?[0-9]+: (outside the window|outside its scroll view's clip) at .+");
    for (const char* entry : knownScreenFindings()) {
        EXPECT_TRUE(std::regex_match(entry, label) || std::regex_match(entry, picture)) << entry;
    }
}

}  // namespace
