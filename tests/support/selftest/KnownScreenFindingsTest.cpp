#include "support/KnownScreenFindings.h"

#include <gtest/gtest.h>

namespace {

// The list lets through what it names and nothing beside it: a star covers a place that moves
// with the data, not the rest of the line.
TEST(KnownScreenFindingsTest, AStarCoversOnlyThePlaceThatMoves)
{
    const struct {
        const char* line;
        bool known;
    } cases[] = {
        {"WorldMapMainLayer: MISprite tag -1: outside the window at (810, 552) size 130 x 130", true},
        {"Engine: screen check: WorldMapMainLayer: MISprite tag -1: outside the window at (700, 552) size 130 x 130",
         true},
        {"WorldMapMainLayer: MISprite tag -1: outside the window at (810, 100) size 130 x 130", false},
        {"WorldMapMainLayer: MISprite tag -1: outside the window at (810, 552) size 64 x 64", false},
        {"GearForgeResultPopupLayer: MILabelTTF tag -1 \"Fine Iron Sword\": covered by MISprite tag -1", true},
        {"GearForgeResultPopupLayer: MILabelTTF tag -1 \"Fine Iron Sword\": text taller than its box", false},
        {"MyCityMainLayer: MISprite tag -1: outside the window at (-12, 300) size 90 x 90", true},
        {"MyCityMainLayer: MISprite tag -1: outside the window at (12, 300) size 90 x 90", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isKnownScreenFinding(c.line), c.known) << c.line;
}

}  // namespace
