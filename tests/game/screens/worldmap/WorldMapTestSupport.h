#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/Patience.h"
#include "support/PlayerHero.h"
#include "core/CCArray.h"
#include "core/CCDictionary.h"
#include "core/CCString.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/GameData.h"
#include "data/map/MapLairCache.h"
#include "data/troops/TroopCache.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScrollView.h"
#include "game/screens/common/ThemeInPlace.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "model/map/WorldMap.h"
#include "protocol/map/ProtocolMapPlayerQuery.h"
#include "protocol/map/ProtocolMapTeleport.h"
#include "wire/WireFrames.h"
#include "model/map/WorldMapItem.h"
#include "scene/CCSpriteFrameCache.h"
#include "screens/main/GameHooks.h"
#include "screens/worldmap/AttackPreparePopupLayer.h"
#include "screens/worldmap/MapItemSavePopupLayer.h"
#include "screens/worldmap/RallyOptionPopupLayer.h"
#include "screens/worldmap/WorldMapBackgroundContainer.h"
#include "screens/worldmap/WorldMapBackgroundLayer.h"
#include "screens/worldmap/WorldMapItemSprite.h"
#include "screens/worldmap/WorldMapMainLayer.h"
#include "screens/worldmap/WorldMapViewport.h"

// Map records as the server sends them.
namespace MapRecords {

// A player's short summary with the flag code and the city's row and column.
inline Wire owner(int64_t id, const std::string& name, int32_t cityRow = 1, int32_t cityColumn = 2,
                  const std::string& flag = "red")
{
    return Wire().i64(id).i32(0).str(name).str(flag).i32(0).i32(cityRow).i32(cityColumn).i32(0).i32(0).i32(0);
}

inline Wire city(int32_t row, int32_t column, const Wire& who, int64_t protection = 0)
{
    return Wire().i32(0).i32(row).i32(column).i32(4).add(who).i64(protection).i64(0);
}

inline Wire site(int32_t row, int32_t column, int64_t amount, int32_t property = 800001)
{
    return Wire().i32(1).i32(row).i32(column).i32(2).i32(property).i64(amount);
}

inline Wire lair(int32_t row, int32_t column, int32_t lairId)
{
    return Wire().i32(2).i32(row).i32(column).i32(1).i32(lairId).i32(0);
}

inline Wire camp(int32_t row, int32_t column, const Wire& who)
{
    return Wire().i32(3).i32(row).i32(column).i32(1).add(who).i32(77);
}

struct March
{
    int32_t orderId = 1;
    int32_t kind = 2;
    int32_t sourceRow = 50;
    int32_t sourceColumn = 50;
    int32_t targetRow = 55;
    int32_t targetColumn = 55;
    int64_t rally = 0;
    int64_t move = 10000;
    int64_t stay = 10000;
    int64_t back = 10000;
    int32_t stage = 2;
    int64_t load = 0;
    int64_t elapsed = 0;
    int64_t ownerId = 42;
    int32_t homeRow = 50;
    int32_t homeColumn = 50;
};

inline Wire march(const March& m)
{
    const int64_t duration = m.rally + m.move + m.stay + m.back;
    Wire wire;
    wire.i32(3).i32(m.orderId).i64(duration - m.elapsed).i64(duration).i32(0);
    wire.i32(m.kind).i32(m.sourceRow).i32(m.sourceColumn).i32(m.targetRow).i32(m.targetColumn);
    wire.i64(m.rally).i64(m.move).i64(m.stay).i64(m.back).i32(m.stage).i64(m.load).i32(-1);
    return wire.add(owner(m.ownerId, m.ownerId == 42 ? "Me" : "Rival", m.homeRow, m.homeColumn));
}

// A map reply's fields: every item in the first of nine blocks, then the marches.
inline Wire cells(const std::vector<Wire>& items, const std::vector<Wire>& marches = {})
{
    Wire wire;
    wire.i32(static_cast<int32_t>(items.size()));
    for (const Wire& item : items) wire.add(item);
    for (int block = 1; block < 9; ++block) wire.i32(0);
    wire.i32(static_cast<int32_t>(marches.size()));
    for (const Wire& m : marches) wire.add(m);
    return wire;
}

}  // namespace MapRecords

// The player the map serves: its record counts as read.
class LoadedPlayer : public Player
{
public:
    bool isLoaded() const override { return loaded; }
    bool loaded = true;
};

// A world of 995 cells a side seen through 3 x 3 blocks of 10 cells, a block 1.2 stages wide and
// high (a cell 0.12 of the stage). The player (id 42) lives at row 57, column 57.
// Harvest opens at stronghold level 5, lairs at 6 and the gem shop at 7.
class WorldMapScreenTest : public CityPopupTest
{
protected:
    static constexpr float kCellWidth = kWidth * 0.12f;
    static constexpr float kCellHeight = kHeight * 0.12f;

    // The map's own size and query window, in place of the bundle's.
    static std::vector<std::pair<std::string, std::string>> mapConstants()
    {
        return {{"world_map_size", "995"},
                {"world_map_tile_size", "10"},
                {"world_map_query_tile_row_count", "3"},
                {"world_map_query_tile_column_count", "3"}};
    }

    void SetUp() override
    {
        CityPopupTest::SetUp();
        if (HasFatalFailure()) return;
        // The city fixture's flat pictures go: the generated theme draws the map and its popups.
        putThemeInPlace(data->bundle.home.file("data/brennmar/"));
        setConstants(mapConstants());
        if (HasFatalFailure()) return;
        data->bundle.download(
            "feature_unlock.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<feature_unlock share_stronghold_level=\"99\" "
            "rate_stronghold_level=\"99\" bind_account_stronghold_level=\"99\">\n"
            "  <feature_unlock_level building_id=\"0\" level=\"5\">\n"
            "    <feature_unlock image=\"h.png\" name=\"Harvest\" feature=\"harvest\"/>\n"
            "  </feature_unlock_level>\n"
            "  <feature_unlock_level building_id=\"0\" level=\"6\">\n"
            "    <feature_unlock image=\"l.png\" name=\"Lair\" feature=\"lair\"/>\n"
            "  </feature_unlock_level>\n"
            "  <feature_unlock_level building_id=\"0\" level=\"7\">\n"
            "    <feature_unlock image=\"g.png\" name=\"Gems\" feature=\"gem_shop\"/>\n"
            "  </feature_unlock_level>\n"
            "</feature_unlock>\n");
        ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 1);
        auto* player = new LoadedPlayer();
        player->setPlayerId(42);
        player->setName(CCString::create("Me"));
        player->setCityY(57);
        player->setCityX(57);
        Player::setSharedPlayer(player);
        giveHero(player);
        player->release();
        setBuildingLevel(0, 10);
        // Every area's screens, the reward popup included, as the launch registers them.
        registerGameScreens();
    }

    void TearDown() override
    {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CityPopupTest::TearDown();
    }

    // The map filled with the reply around the cell, on stage.
    WorldMapMainLayer* enterMap(const Wire& reply, int32_t row = 57, int32_t column = 57)
    {
        WorldMap* window = WorldMap::create();
        window->setFocusRow(row);
        window->setFocusColumn(column);
        window->setViewRow(window->getAlignedOriginRow(row));
        window->setViewColumn(window->getAlignedOriginColumn(column));
        window->setOriginRow(window->getViewRow());
        window->setOriginColumn(window->getViewColumn());
        MISocketBuffer* buffer = reply.buffer();
        EXPECT_TRUE(window->readFromBuffer(buffer));
        buffer->release();
        MI::sharedMI()->replaceMainLayer(WorldMapMainLayer::create(window), nullptr);
        window->release();
        // Through the loading screen, whose length follows the map's art: a fixed count of
        // frames would not cover it.
        untilScreenEntered();
        for (int i = 0; i < 60; ++i) tick();
        map = dynamic_cast<WorldMapMainLayer*>(MIMainLayer::getCurrentMainLayer());
        EXPECT_NE(map, nullptr);
        return map;
    }

    WorldMapBackgroundLayer* background() const { return map->getBackgroundLayer(); }
    WorldMapBackgroundContainer* container() const { return background()->getContainer(); }
    WorldMap* mapWindow() const { return map->getWorldMap(); }

    // Scrolls the view so that the cell is at the centre (clamped to the container).
    void scrollTo(int32_t row, int32_t column)
    {
        const WorldMapViewport& view = background()->getViewport();
        background()->getScrollView()->setContentOffset(
            CCPoint(view.offsetXForColumn(column), view.offsetYForRow(row)), false);
    }

    // The in-use sprites' cells, with a failure for each cell bound twice or bound out of view,
    // and for each cell in view with an item but no sprite.
    void expectOneSpritePerCellInView()
    {
        const WorldMapViewport::Range range =
            background()->getViewport().visibleRange(background()->getScrollView()->getContentOffset());
        std::set<std::pair<int32_t, int32_t>> bound;
        CCArray* inUse = container()->getItemSprites();
        for (unsigned int i = 0; i < inUse->count(); ++i) {
            auto* sprite = static_cast<WorldMapItemSprite*>(inUse->objectAtIndex(i));
            const std::pair<int32_t, int32_t> cell{sprite->getRow(), sprite->getColumn()};
            EXPECT_TRUE(bound.insert(cell).second) << "bound twice: " << cell.first << "," << cell.second;
            EXPECT_TRUE(sprite->isVisible());
            EXPECT_TRUE(cell.first >= range.firstRow && cell.first <= range.lastRow &&
                        cell.second >= range.firstColumn && cell.second <= range.lastColumn)
                << "out of view: " << cell.first << "," << cell.second;
        }
        for (int32_t r = range.firstRow; r <= range.lastRow; ++r) {
            for (int32_t c = range.firstColumn; c <= range.lastColumn; ++c) {
                if (mapWindow()->getItem(r, c) != nullptr) {
                    EXPECT_EQ(bound.count({r, c}), 1u) << "no sprite: " << r << "," << c;
                }
            }
        }
        CCArray* pool = container()->getFreeItemSprites();
        for (unsigned int i = 0; i < pool->count(); ++i)
            EXPECT_FALSE(static_cast<CCNode*>(pool->objectAtIndex(i))->isVisible());
    }

    WorldMapItemSprite* spriteAt(int32_t row, int32_t column) const
    {
        CCArray* inUse = container()->getItemSprites();
        for (unsigned int i = 0; i < inUse->count(); ++i) {
            auto* sprite = static_cast<WorldMapItemSprite*>(inUse->objectAtIndex(i));
            if (sprite->getRow() == row && sprite->getColumn() == column) return sprite;
        }
        return nullptr;
    }

    // The map query frames the server received after `before` frames.
    std::vector<LoopbackServer::Frame> queryFramesAfter(size_t before) const
    {
        std::vector<LoopbackServer::Frame> queries;
        const std::vector<LoopbackServer::Frame> sent = server.frames();
        for (size_t i = before; i < sent.size(); ++i) {
            if (sent[i].code == 40601) queries.push_back(sent[i]);
        }
        return queries;
    }

    // The map queries the server received after `before` frames, as (row, column).
    std::vector<std::pair<int32_t, int32_t>> queriesAfter(size_t before) const
    {
        std::vector<std::pair<int32_t, int32_t>> queries;
        for (const LoopbackServer::Frame& frame : queryFramesAfter(before)) {
            if (frame.payload.size() < 12) continue;
            queries.emplace_back(readBigEndian32(frame.payload.data() + 4), readBigEndian32(frame.payload.data() + 8));
        }
        return queries;
    }

    // Answers each map query in flight with an empty window; a query reaches the server in its own
    // time, so each one is waited for, however slow the machine. How many were answered.
    size_t answerQueries(size_t before)
    {
        size_t answered = 0;
        while (background()->isQueryInFlight()) {
            std::vector<LoopbackServer::Frame> asked;
            const bool arrived = eventually([&] {
                asked = queryFramesAfter(before);
                return asked.size() > answered;
            });
            EXPECT_TRUE(arrived) << "a map query in flight never reached the server";
            if (!arrived) break;
            answer(asked[answered], MapRecords::cells({}));
            ++answered;
            settle();
        }
        return answered;
    }

    void waitForFrames(size_t count) { EXPECT_TRUE(server.waitForFrames(count, kPatience)); }

    WorldMapMainLayer* map = nullptr;
};

// The map with its cell popups, which open the area's own bookmark and march preparation popups,
// with the game's hooks the launch installs (the march's prices read the player's holdings).
class MapItemPopupTest : public WorldMapScreenTest
{
protected:
    // Taps the popup's button; what opens on top, as shownOnTop() names it.
    std::string opensOnTop(CCNode* popup, const char* key)
    {
        tapButton(popup, key);
        settle();
        return shownOnTop();
    }

    // The bookmark, rally option or march preparation popup on the map as "<class> <march kind>
    // <row>,<column>" (the bookmark's kind is 0), which then closes; "" when none is shown.
    std::string shownOnTop()
    {
        const auto cell = [](CCObject* object) {
            auto* item = dynamic_cast<WorldMapItem*>(object);
            return item != nullptr ? std::to_string(item->getRow()) + "," + std::to_string(item->getColumn())
                                   : std::string("-");
        };
        std::string name;
        BrennmarPopupLayer* shown = nullptr;
        if (auto* save = shownPopup<MapItemSavePopupLayer>()) {
            name = "MapItemSavePopupLayer 0 " + cell(save->getMapItem());
            shown = save;
        } else if (auto* prepare = shownPopup<AttackPreparePopupLayer>()) {
            name = "AttackPreparePopupLayer " + std::to_string(prepare->getKind()) + " " + cell(prepare->getTarget());
            shown = prepare;
        } else if (auto* rally = shownPopup<RallyOptionPopupLayer>()) {
            name = "RallyOptionPopupLayer " + std::to_string(rally->getKind()) + " " + cell(rally->getTarget());
            shown = rally;
        }
        if (shown != nullptr) {
            shown->onCloseButton();
            settle();
        }
        return name;
    }

    // Taps the cell's sprite and lets the popup open; the popup with the tag on the map, or null.
    template <typename Popup>
    Popup* openPopup(int32_t row, int32_t column, int tag)
    {
        WorldMapItemSprite* sprite = spriteAt(row, column);
        EXPECT_NE(sprite, nullptr);
        if (sprite == nullptr) return nullptr;
        tapOn(sprite);
        settle();
        return dynamic_cast<Popup*>(map->getChildByTag(tag));
    }

    // The first popup of the class on the map, or null.
    template <typename Popup>
    Popup* shownPopup() const
    {
        CCArray* children = map->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* popup = dynamic_cast<Popup*>(children->objectAtIndex(i));
            if (popup != nullptr && !popup->isClosing()) return popup;
        }
        return nullptr;
    }

    // Answers the message box with the tag as its button would.
    void answerBox(int button, int tag)
    {
        removeMessageBoxes(map);
        map->handleMessageResult(button, tag, nullptr);
    }
};
