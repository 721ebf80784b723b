#include <gtest/gtest.h>

#include "data/map/MapLairCache.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "screens/worldmap/ArmyListPopupLayer.h"
#include "screens/worldmap/MapItemPlayerPopupLayer.h"
#include "screens/worldmap/MapItemPopupLayer.h"
#include "screens/worldmap/WorldMapForegroundLayer.h"

using namespace MapRecords;

namespace {

// The map with the real areas' popups, as the launch registers them.
class WorldMapItemSpriteTest : public MapItemPopupTest
{
protected:
    // The cell or army popup on the map as "<class> <row>,<column>" (the army list's: "<class>
    // <city flag>"), which then closes; "" when none is shown.
    std::string shownCellPopup()
    {
        BrennmarPopupLayer* shown = nullptr;
        std::string name;
        if (auto* cell = shownPopup<MapItemPopupLayer>()) {
            WorldMapItem* item = cell->getMapItem();
            name = className(cell) + " " + std::to_string(item->getRow()) + "," + std::to_string(item->getColumn());
            shown = cell;
        } else if (auto* armies = shownPopup<ArmyListPopupLayer>()) {
            name = className(armies) + " " + std::to_string(armies->getCityFlag());
            shown = armies;
        }
        if (shown != nullptr) {
            shown->onCloseButton();
            settle();
        }
        return name;
    }
};

TEST_F(WorldMapItemSpriteTest, ATapOnACellOpensItsPopupAsksForItsOwnerOrSaysWhyNot)
{
    struct Case
    {
        const char* what;
        int32_t row, column;
        int32_t stronghold;
        std::string popup;   // empty: none
        int32_t request;     // the request the tap sends, or 0
        std::string toast;   // the text key, or "locked" for an unlock condition
    };
    const Case cases[] = {
        {"vacant land", 57, 54, 1, "MapItemEmptyLandPopupLayer 57,54", 0, ""},
        {"site", 56, 55, 5, "MapItemResourcePopupLayer 56,55", 0, ""},
        {"site, harvest locked", 56, 55, 4, "", 0, "locked"},
        {"lair", 58, 56, 6, "MapItemLairPopupLayer 58,56", 0, ""},
        {"lair, lairs locked", 58, 56, 5, "", 0, "locked"},
        {"first lair, gem shop locked", 58, 58, 6, "", 0, "locked"},
        {"first lair", 58, 58, 7, "MapItemLairPopupLayer 58,58", 0, ""},
        // The army list asks for the player's armies as it opens.
        {"own camp", 59, 58, 1, "ArmyListPopupLayer 0", 40651, ""},
        {"other camp", 59, 59, 1, "", 40606, ""},
        {"own city", 57, 57, 1, "", 0, "this_is_your_city"},
        {"other city", 55, 58, 1, "", 40606, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setBuildingLevel(0, c.stronghold);
        enterMap(cells({city(57, 57, owner(42, "Me")), city(55, 58, owner(7, "Alice")), site(56, 55, 900),
                         lair(58, 56, 2), lair(58, 58, 1), camp(59, 58, owner(42, "Me")),
                         camp(59, 59, owner(7, "Alice"))}));
        const size_t before = server.frames().size();
        WorldMapItemSprite* sprite = spriteAt(c.row, c.column);
        ASSERT_NE(sprite, nullptr);
        tapOn(sprite);
        tick();
        if (c.request == 40606) {
            // The owner is asked for; a refusal opens nothing.
            waitForFrames(before + 1);
            EXPECT_EQ(codesAfter(before), std::vector<int32_t>{40606});
            server.errorReply(server.frames()[before].serial, 20009);
            waitForReply();
        } else if (c.request != 0) {
            waitForFrames(before + 1);
            EXPECT_EQ(codesAfter(before), std::vector<int32_t>{c.request});
            answer(server.frames()[before], Wire().i32(0).i32(0).i32(0));
        } else {
            for (int i = 0; i < 2; ++i) pumpOnce();
            EXPECT_TRUE(codesAfter(before).empty());
        }
        if (c.toast == "locked") {
            EXPECT_NE(toastText().find("Requires"), std::string::npos) << toastText();
        } else if (!c.toast.empty()) {
            EXPECT_EQ(toastText(), text(c.toast.c_str()));
        }
        settle();
        EXPECT_EQ(shownCellPopup(), c.popup);
    }
}

TEST_F(WorldMapItemSpriteTest, TheOwnersSummaryOpensTheCityOrCampPopup)
{
    enterMap(cells({city(55, 58, owner(7, "Alice")), camp(59, 59, owner(7, "Alice"))}));
    std::vector<std::string> popups;
    for (const auto& [row, column] : {std::pair<int32_t, int32_t>{55, 58}, {59, 59}}) {
        const size_t before = server.frames().size();
        tapOn(spriteAt(row, column));
        waitForFrames(before + 1);
        // Alliance name, power, cooldown end.
        answer(server.frames()[before], owner(7, "Alice").str("Wolves").i64(12345).i64(0));
        settle();
        if (auto* shown = shownPopup<MapItemPlayerPopupLayer>()) {
            ASSERT_NE(shown->getOwner(), nullptr);
            EXPECT_EQ(shown->getOwner()->getPlayerId(), 7);
            EXPECT_TRUE(showsText(shown, "Alice")) << testing::PrintToString(textsBelow(shown));
        }
        popups.push_back(shownCellPopup());
    }
    EXPECT_EQ(popups, (std::vector<std::string>{"MapItemCityPopupLayer 55,58", "MapItemCampPopupLayer 59,59"}));
}

TEST_F(WorldMapItemSpriteTest, ACityShowsItsOwnerLevelAndShieldWhileProtected)
{
    enterMap(cells({city(55, 58, owner(7, "Alice"), 2500), site(56, 55, 900)}));
    WorldMapItemSprite* city = spriteAt(55, 58);
    ASSERT_NE(city, nullptr);
    EXPECT_STREQ(city->getOwnerText(), "Alice");
    EXPECT_NE(city->getNamePlate(), nullptr);
    EXPECT_TRUE(city->getLevelBadge()->isVisible());
    EXPECT_TRUE(city->getShield()->isVisible());
    // The protection ends; the next second's tick takes the shield away.
    for (int i = 0; i < 12; ++i) pumpOnce();
    EXPECT_FALSE(city->getShield()->isVisible());
    // A site has no owner plate.
    WorldMapItemSprite* site = spriteAt(56, 55);
    EXPECT_EQ(site->getNamePlate(), nullptr);
    EXPECT_FALSE(site->getShield()->isVisible());
}

// A "map_lair.xml" brought by a download may name a lair whose picture no loaded sheet holds: its
// cell shows no picture (not the city every sprite starts with) and keeps its level.
TEST_F(WorldMapItemSpriteTest, ALairWhosePictureNoSheetHoldsShowsNoPicture)
{
    std::string lairs = SampleBundle::sampleFile("map_lair.xml");
    const std::string end = "</map_lairs>";
    ASSERT_NE(lairs.find(end), std::string::npos);
    lairs.insert(lairs.find(end), "  <map_lair id=\"3\" name_res_id=\"lair_goblin_camp\" description_res_id="
                                  "\"lair_goblin_camp_desc\" image=\"lair_new_art.png\" clear_times_max=\"2\"/>\n");
    data->bundle.download("map_lair.xml", lairs);
    MapLairCache::sharedMapLairCache()->unload();
    ASSERT_EQ(MapLairCache::sharedMapLairCache()->load(), 1);
    ASSERT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("lair_new_art.png"), nullptr);
    enterMap(cells({site(56, 55, 900), lair(58, 56, 3)}));
    WorldMapItemSprite* fresh = spriteAt(58, 56);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_FALSE(fresh->getCellImage()->isVisible());
    EXPECT_TRUE(fresh->getLevelBadge()->isVisible());
}

// With the map's size and window as the game ships them, a site is drawn as a picture the
// player can see and tap, not as a dot: its image covers a good part of its cell on screen.
TEST_F(WorldMapItemSpriteTest, TheShippedMapDrawsACellAsAPictureNotADot)
{
    ASSERT_NO_FATAL_FAILURE(setConstants({}));
    GameData* data = GameData::sharedGameData();
    const int blocks = data->getWorldMapQueryTileRowCount() * data->getWorldMapQueryTileColumnCount();
    ASSERT_GT(blocks, 0);
    // The site in the first block, every other block empty, no marches.
    Wire reply = Wire().i32(1).add(site(57, 58, 900));
    for (int block = 1; block < blocks; ++block) reply.i32(0);
    reply.i32(0);
    enterMap(reply);
    map->getForegroundLayer()->setVisible(false);
    WorldMapItemSprite* sprite = spriteAt(57, 58);
    ASSERT_NE(sprite, nullptr);
    CCSprite* picture = sprite->getCellImage();
    const CCPoint low = picture->convertToWorldSpace(CCPoint(0, 0));
    const CCPoint high = picture->convertToWorldSpace(
        CCPoint(picture->getContentSize().width, picture->getContentSize().height));
    EXPECT_GE(high.x - low.x, kWidth / 12.0f) << "a cell " << high.x - low.x << " points wide";
    EXPECT_GE(high.y - low.y, kHeight / 12.0f) << "a cell " << high.y - low.y << " points high";
    // Read back from the screen, the picture is there across its cell, not only at a point.
    const auto drawn = [&](float fx, float fy) {
        return gl->readPixel(static_cast<int>(low.x + (high.x - low.x) * fx),
                             static_cast<int>(low.y + (high.y - low.y) * fy));
    };
    tick();
    const std::vector<GLPixel> shown = {drawn(0.3f, 0.4f), drawn(0.7f, 0.6f), drawn(0.5f, 0.5f)};
    picture->setVisible(false);
    tick();
    const std::vector<GLPixel> bare = {drawn(0.3f, 0.4f), drawn(0.7f, 0.6f), drawn(0.5f, 0.5f)};
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_NE(shown[i], bare[i]) << "point " << i;
}

}  // namespace
