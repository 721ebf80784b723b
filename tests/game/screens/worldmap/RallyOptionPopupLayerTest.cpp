/*
 * Checks the popup that offers rally durations as tiles and hands the choice to the march
 * preparation. A tile turns its duration in milliseconds into an icon and a text, and passes on
 * its position in the list, not the duration. The number of tiles follows the duration list in the
 * game constants, which one test replaces before entering the map.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/GameData.h"
#include "framework/MISafeFormat.h"
#include "game/screens/worldmap/MarchTestSupport.h"
#include "screens/worldmap/AttackPreparePopupLayer.h"
#include "screens/worldmap/RallyOptionItemSprite.h"
#include "screens/worldmap/RallyOptionPopupLayer.h"

using namespace MapRecords;

namespace {

class RallyOptionPopupLayerTest : public MarchScreenTest
{
protected:
    // The durations in the game constants (with the map's own), reloaded.
    void useDurations(const std::string& list)
    {
        std::vector<std::pair<std::string, std::string>> values = mapConstants();
        values.emplace_back("war_rally_duration", list);
        setConstants(values);
        // A fatal assertion inside setConstants returns from that call alone, so its failure has
        // to be noticed here before the constants are read.
        if (HasFatalFailure()) return;
        // The count is fixed, so a list passed in must hold exactly three durations.
        ASSERT_EQ(GameData::sharedGameData()->getWarRallyDurationCount(), 3);
    }

    // Picks the tiles out of the popup's direct children in child order; the tests rely on that
    // order matching the tile positions.
    static std::vector<RallyOptionItemSprite*> tiles(CCNode* popup)
    {
        std::vector<RallyOptionItemSprite*> found;
        CCArray* children = popup->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* tile = dynamic_cast<RallyOptionItemSprite*>(children->objectAtIndex(i))) found.push_back(tile);
        }
        return found;
    }
};

TEST_F(RallyOptionPopupLayerTest, ADurationShowsItsIconAndWholeHoursOrMinutes)
{
    struct Case
    {
        int64_t duration;
        const char* icon;
        std::string text;
    };
    const std::string rally = text("rally");
    // Below an hour the text counts minutes, from an hour on it counts hours, and both round down:
    // 3599999 is one millisecond short of an hour and reads 59 minutes, and 5400000, an hour and a
    // half, reads 1 hour.
    const Case cases[] = {
        {0, "bg_rally_duration_none.png", text("attack_immediately")},
        {1800000, "bg_rally_duration_minute.png", rally + " 30 " + text("minute")},
        {3599999, "bg_rally_duration_minute.png", rally + " 59 " + text("minute")},
        {3600000, "bg_rally_duration_hour.png", rally + " 1 " + text("hour")},
        {5400000, "bg_rally_duration_hour.png", rally + " 1 " + text("hour")},
        {7200000, "bg_rally_duration_hour.png", rally + " 2 " + text("hour")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        EXPECT_EQ(std::string(RallyOptionItemSprite::iconOf(c.duration)), c.icon);
        EXPECT_EQ(RallyOptionItemSprite::durationText(c.duration), c.text);
    }
}

TEST_F(RallyOptionPopupLayerTest, ATilePassesItsPositionToTheMarchPreparationInThePopupsPlace)
{
    enterMap(cells({city(57, 57, owner(42, "Me")), city(54, 53, owner(7, "Rival"))}));
    auto* popup = showOnMap(RallyOptionPopupLayer::create(AttackPreparePopupLayer::kAttackCity, mapWindow()->getItem(54, 53)));
    std::vector<RallyOptionItemSprite*> shown = tiles(popup);
    // The default duration list gives six tiles, so position 4 below is neither the first nor the
    // last.
    ASSERT_EQ(shown.size(), 6u);
    snapshot("rally-options");
    EXPECT_EQ(shown[4]->getIndex(), 4);
    tapOn(shown[4]);
    settle();
    // The preparation takes the popup's place instead of opening above it, so the rally popup must
    // be gone.
    EXPECT_EQ(shownPopup<RallyOptionPopupLayer>(), nullptr);
    auto* prepare = shownPopup<AttackPreparePopupLayer>();
    ASSERT_NE(prepare, nullptr);
    EXPECT_EQ(prepare->getKind(), AttackPreparePopupLayer::kAttackCity);
    EXPECT_EQ(prepare->getTarget(), mapWindow()->getItem(54, 53));
    // The extra value is the tapped tile's position, which has meaning only against the same
    // duration list.
    EXPECT_EQ(prepare->getExtra(), 4);
}

TEST_F(RallyOptionPopupLayerTest, AShortDurationListOffersOnlyTheTilesItHas)
{
    useDurations("0,600000,3600000");
    enterPlainMap();
    // The tiles come from the duration list alone, so the popup can be built here without a target
    // item.
    auto* popup = showOnMap(RallyOptionPopupLayer::create(AttackPreparePopupLayer::kAttackWonder, nullptr));
    std::vector<RallyOptionItemSprite*> shown = tiles(popup);
    ASSERT_EQ(shown.size(), 3u);
    // The last tile shows the last entry, 3600000, so the replaced list supplies the values as
    // well as the count.
    EXPECT_TRUE(showsText(shown[2], RallyOptionItemSprite::durationText(3600000)));
}

}  // namespace
