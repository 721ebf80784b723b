#include <gtest/gtest.h>

#include "data/MapLair.h"
#include "framework/MISafeFormat.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "screens/worldmap/MapItemLairPopupLayer.h"

using namespace MapRecords;

namespace {

using MapItemLairPopupLayerTest = MapItemPopupTest;

}  // namespace

TEST_F(MapItemLairPopupLayerTest, CountsTheMonstersLeftAndTheAttacksAndOpensBookmarkAndAttack)
{
    MapLair* lair = MapLairCache::sharedMapLairCache()->getMapLair(2);
    ASSERT_NE(lair, nullptr);
    const int32_t most = lair->getClearTimesMax();
    Player::sharedPlayer()->setLairAttackTimes(3);
    // Untouched, and cleared as often as allowed.
    for (const int32_t cleared : {0, most}) {
        SCOPED_TRACE(cleared);
        opened.clear();
        enterMap(cells({city(57, 57, owner(42, "Me")), Wire().i32(2).i32(58).i32(56).i32(4).i32(2).i32(cleared)}));
        MapItemLairPopupLayer* popup = nullptr;
        WorldMapItemSprite* sprite = spriteAt(58, 56);
        ASSERT_NE(sprite, nullptr);
        tapOn(sprite);
        settle();
        popup = shownPopup<MapItemLairPopupLayer>();
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(showsText(popup, safeFormat("%s Lv%d", lair->getName()->getCString(), 4)));
        EXPECT_TRUE(showsText(popup, "X:56 Y:58"));
        EXPECT_TRUE(showsText(popup, lair->getDescription()->getCString()));
        EXPECT_EQ(popup->getCountLabel()->getString(),
                  safeFormat("%s:%d/%d %s:%d", getString("monster"), most - cleared, most,
                             getString("challenge_times"), 3));
        tapButton(popup, "save");
        tapButton(popup, "attack_city");
        EXPECT_EQ(opened,
                  (std::vector<std::string>{"MapItemSavePopupLayer 0 58,56", "AttackPreparePopupLayer 7 58,56"}));
    }
}
