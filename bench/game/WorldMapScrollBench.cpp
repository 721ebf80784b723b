// The world map scrolled a few points every frame across its window of cells, every cell holding
// a site or a city and 50 marches on their way, beside a bare sprite batch node drawing as many
// sprites in the same run: the map should keep at least 0.9 of the batch's frame rate (checked in
// optimised builds), and a frame whose cells in sight stay the same must not allocate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCFileUtils.h"
#include "core/CCPoolManager.h"
#include "core/CCScheduler.h"
#include "core/CCString.h"
#include "core/math/kmGLMatrix.h"
#include "data/GameData.h"
#include "data/troops/TroopCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/ui/MIScrollView.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/map/WorldMap.h"
#include "platform/CCGL.h"
#include "scene/CCNode.h"
#include "scene/CCSpriteFrameCache.h"
#include "screens/worldmap/WorldMapBackgroundContainer.h"
#include "screens/worldmap/WorldMapBackgroundLayer.h"
#include "screens/worldmap/WorldMapViewport.h"

#include "../ScrollingTableBench.h"
#include "BareBatch.h"
#include "GameBenchSupport.h"
#include "SolidArt.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kMapWindowSize = benchgl::kWindowSize;
constexpr int kMarches = 50;
constexpr int64_t kPlayerId = 42;
// Far longer than the run: every march stays on its first leg.
constexpr int64_t kMarchMillis = 1000000000;
constexpr float kFrameSeconds = 1.0f / 60;
// Points scrolled every frame, across and down.
constexpr float kStepX = 3;
constexpr float kStepY = 2;

using GameBench::Writer;

// The sample constants with a window of 3 x 3 blocks of 10 cells, read from a folder searched
// first; the search paths and the sample constants come back when the run ends.
class SmallWindowConstants
{
public:
    // Each step that fails returns early and leaves m_loaded false, which the benchmark checks.
    // The search path is changed only after m_folder is set, so an empty m_folder tells the
    // destructor that there is nothing to undo.
    SmallWindowConstants()
    {
        GameBench::loadTables();
        std::ifstream in(std::string(BRENNMAR_SAMPLE_RESOURCES) + "gamedata.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string constants = text.str();
        for (const auto& [name, value] : {std::pair<std::string, std::string>{"world_map_size", "995"},
                                          {"world_map_tile_size", "10"},
                                          {"world_map_query_tile_row_count", "3"},
                                          {"world_map_query_tile_column_count", "3"}}) {
            // The leading space and the =" keep the name from matching inside a longer one. The
            // value begins name.size() + 3 characters on, past the space, the equals sign and the
            // quote: 22 for world_map_tile_size, whose name has 19. It is then replaced up to the
            // closing quote.
            const size_t at = constants.find(" " + name + "=\"");
            if (at == std::string::npos) return;
            const size_t from = at + name.size() + 3;
            constants.replace(from, constants.find('"', from) - from, value);
        }
        // mkdtemp writes the chosen name over the X characters, so it needs a writable array, not
        // a string literal.
        char folder[] = "/tmp/worldmap-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        m_folder = folder;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before load() reads it.
        std::ofstream(m_folder + "/gamedata.xml") << constants;
        m_paths = CCFileUtils::sharedFileUtils()->getSearchPaths();
        std::vector<std::string> paths = m_paths;
        paths.insert(paths.begin(), m_folder + "/");
        CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
        // Names found before were found in the sample folder.
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        m_loaded = GameData::sharedGameData()->load() == 1 && GameData::sharedGameData()->getWorldMapTileSize() == 10;
    }
    ~SmallWindowConstants()
    {
        if (m_folder.empty()) return;
        // The file goes first, because a folder can only be removed when empty. Paths and cached
        // names are put back before load(), since a cached name could still point into the removed
        // folder.
        std::remove((m_folder + "/gamedata.xml").c_str());
        std::remove(m_folder.c_str());
        CCFileUtils::sharedFileUtils()->setSearchPaths(m_paths);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        GameData::sharedGameData()->load();
    }
    SmallWindowConstants(const SmallWindowConstants&) = delete;
    SmallWindowConstants& operator=(const SmallWindowConstants&) = delete;

    bool loaded() const { return m_loaded; }

private:
    std::string m_folder;
    std::vector<std::string> m_paths;
    bool m_loaded = false;
};

// Returns the writer so that the caller can go on with the same chain, as the city cells do. The
// player's own id is named Me; id 1003 becomes Rival 1003.
Writer& owner(Writer& w, int64_t id, int32_t row, int32_t column)
{
    return w.i64(id).i32(0).str(id == kPlayerId ? "Me" : "Rival " + std::to_string(id)).str("red").i32(0).i32(row)
        .i32(column).i32(0).i32(0).i32(0);
}

// The map reply: every cell of the window a site, every seventh a city, then the marches between
// cells spread over the window, every other one the player's own (those draw their trails).
std::vector<uint8_t> fullWindowReply(const WorldMap* window)
{
    const int32_t rows = window->getRowCount();
    const int32_t columns = window->getColumnCount();
    const int32_t top = window->getViewRow();
    const int32_t left = window->getViewColumn();
    Writer w;
    w.i32(rows * columns);
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            if ((r * columns + c) % 7 == 0) {
                w.i32(0).i32(top + r).i32(left + c).i32(4);
                // The city owners cycle through ids 1000 to 1004: cells 0, 7, 14, 21 and 28 get
                // 1000, 1002, 1004, 1001 and 1003. None is the player.
                owner(w, 1000 + (r * columns + c) % 5, top + r, left + c).i64(0).i64(0);
            } else {
                w.i32(1).i32(top + r).i32(left + c).i32(2).i32(800001).i64(5000);
            }
        }
    }
    for (int block = 1; block < 9; ++block) w.i32(0);
    w.i32(kMarches);
    for (int32_t m = 0; m < kMarches; ++m) {
        // Adding 2 and taking the remainder by rows - 4 keeps both ends at least two cells inside
        // the window: rows 2 to 27 of 30. March 1 goes from row 9, column 13 to row 20, column 22.
        // Before the remainder, source and target rows differ by 6 * m + 5, which is odd, so with
        // an even row count no march ends in the row it started from.
        const int32_t sourceRow = top + 2 + (m * 7) % (rows - 4);
        const int32_t sourceColumn = left + 2 + (m * 11) % (columns - 4);
        const int32_t targetRow = top + 2 + (m * 13 + 5) % (rows - 4);
        const int32_t targetColumn = left + 2 + (m * 17 + 3) % (columns - 4);
        // Even marches are the player's, 25 of the 50; the others belong to ids 2001, 2003 and so
        // on up to 2049.
        const int64_t id = m % 2 == 0 ? kPlayerId : 2000 + m;
        w.i32(3).i32(m + 1).i64(3 * kMarchMillis).i64(3 * kMarchMillis).i32(0);
        w.i32(1).i32(sourceRow).i32(sourceColumn).i32(targetRow).i32(targetColumn);
        w.i64(0).i64(kMarchMillis).i64(kMarchMillis).i64(kMarchMillis).i32(1).i64(0).i32(-1);
        owner(w, id, sourceRow, sourceColumn);
    }
    return w.bytes;
}

// The scrolled map of a full window, entered under a node of the benchmark window's size.
class MapScene
{
public:
    MapScene()
    {
        m_root = new CCNode();
        m_root->init();
        m_root->setContentSize(CCSize(kMapWindowSize, kMapWindowSize));
        WorldMap* window = WorldMap::createAround(57, 57);
        // The reply has to be built from this very window, because its cells are placed by the
        // window's own view row and column. It is read before the layer is made from the window.
        const std::vector<uint8_t> reply = fullWindowReply(window);
        MISocketBuffer* buffer = GameBench::bufferOf(reply);
        m_read = window->readFromBuffer(buffer);
        buffer->release();
        m_layer = WorldMapBackgroundLayer::create(window, m_root);
        window->release();
        // The director does not run this node as a scene, so the calls that start it are made by
        // hand; the destructor's onExit is their counterpart.
        m_root->onEnter();
        m_root->onEnterTransitionDidFinish();
        const WorldMapViewport& view = m_layer->getViewport();
        // Inside the band where the window stays put: half a block and a little from every edge.
        const float marginX = view.getContainerWidth() / 6 + 4;
        const float marginY = view.getContainerHeight() / 6 + 4;
        // A container 1800 points wide gives a margin of 304: the offset then runs from
        // kMapWindowSize - 1496 at the left to -304 at the right, and starts in the middle.
        m_left = -view.getContainerWidth() + kMapWindowSize + marginX;
        m_right = -marginX;
        m_bottom = -view.getContainerHeight() + kMapWindowSize + marginY;
        m_top = -marginY;
        m_offset = CCPoint((m_left + m_right) / 2, (m_bottom + m_top) / 2);
        m_layer->getScrollView()->setContentOffset(m_offset, false);
        CCPoolManager::sharedPoolManager()->pop();
    }
    ~MapScene()
    {
        m_root->onExit();
        m_root->release();
        CCPoolManager::sharedPoolManager()->pop();
    }
    MapScene(const MapScene&) = delete;
    MapScene& operator=(const MapScene&) = delete;

    // A step along a path that turns at the band's sides, the marches moved a frame on.
    void frame()
    {
        benchgl::setOrthographicProjection();
        step(m_offset.x, m_directionX, kStepX, m_left, m_right);
        step(m_offset.y, m_directionY, kStepY, m_bottom, m_top);
        m_layer->getScrollView()->setContentOffset(m_offset, false);
        // The scroll comes first, then the scheduler, then drawing, so what is drawn has both this
        // frame's offset and its scheduled updates.
        CCDirector::sharedDirector()->getScheduler()->update(kFrameSeconds);
        kmGLPushMatrix();
        m_root->visit();
        kmGLPopMatrix();
        // Emptied within the frame, so that freeing autoreleased objects belongs to the frame that
        // made them and nothing piles up over the run.
        CCPoolManager::sharedPoolManager()->pop();
    }

    bool read() const { return m_read; }
    WorldMapBackgroundLayer* layer() const { return m_layer; }
    WorldMapViewport::Range visibleRange() const
    {
        return m_layer->getViewport().visibleRange(m_layer->getScrollView()->getContentOffset());
    }

private:
    static void step(float& at, float& direction, float size, float low, float high)
    {
        // Turning back undoes the step that went too far and takes one the other way. With high at
        // -304, a step of 3 from -305 gives -302, which is past the side, so it becomes -308. The
        // result stays in the band as long as the band is wider than a step.
        at += direction * size;
        if (at > high || at < low) {
            direction = -direction;
            at += 2 * direction * size;
        }
    }

    CCNode* m_root = nullptr;
    WorldMapBackgroundLayer* m_layer = nullptr;
    bool m_read = false;
    CCPoint m_offset;
    float m_left = 0;
    float m_right = 0;
    float m_bottom = 0;
    float m_top = 0;
    float m_directionX = 1;
    float m_directionY = 1;
};

using scrollbench::timeFrame;

bool sameRange(const WorldMapViewport::Range& a, const WorldMapViewport::Range& b)
{
    return a.firstRow == b.firstRow && a.lastRow == b.lastRow && a.firstColumn == b.firstColumn &&
           a.lastColumn == b.lastColumn;
}

// Empty when the map showed what it should; otherwise what went wrong.
std::string checkMap(MapScene& map, int32_t viewRow, int32_t viewColumn)
{
    // In the benchmark loop the last frame drawn is the batch's, so the map is drawn once more
    // before its pixels are read below.
    timeFrame(map);
    WorldMapBackgroundContainer* container = map.layer()->getContainer();
    WorldMap* window = map.layer()->getWorldMap();
    if (window->getViewRow() != viewRow || window->getViewColumn() != viewColumn)
        return "the scroll left the window";
    const WorldMapViewport::Range range = map.visibleRange();
    // Both ends of a range are in sight, hence the + 1: rows 4 to 9 and columns 2 to 11 make 6 *
    // 10 = 60 cells.
    const unsigned int cells =
        static_cast<unsigned int>((range.lastRow - range.firstRow + 1) * (range.lastColumn - range.firstColumn + 1));
    if (container->getItemSprites()->count() < cells)
        return "cells in view " + std::to_string(cells) + ", sprites " +
               std::to_string(container->getItemSprites()->count());
    if (container->getMarchSprites()->count() == 0) return "no march in view";
    if (container->getTrailSprites()->count() == 0) return "no trail drawn";
    unsigned char pixel[4] = {};
    glReadPixels(kMapWindowSize / 2, kMapWindowSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The clear colour is black, so black in the middle is taken to mean that no art covered it.
    // Alpha is left out, as the clear colour has 1 there.
    if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) return "nothing drawn";
    return {};
}

void BM_WorldMapScrolling(benchmark::State& state)
{
    const GameBench::ScopedFacade facade;
    benchgl::window().makeCurrent();
    // Static and never deleted, so the pointer given to the director stays valid after this
    // function returns.
    static scrollbench::BenchView* view = new scrollbench::BenchView();
    CCDirector::sharedDirector()->setOpenGLView(view);
    glClearColor(0, 0, 0, 1);
    SmallWindowConstants constants;
    if (!constants.loaded()) {
        state.SkipWithError("the map constants did not load");
        return;
    }
    // The signed-in player, with the hero its login brought.
    auto* player = new Player();
    player->setPlayerId(kPlayerId);
    player->setCityY(57);
    player->setCityX(57);
    Hero* hero = Hero::create();
    hero->setId(1);
    hero->setLevel(1);
    player->setHero(hero);
    hero->release();
    Player::setSharedPlayer(player);
    player->release();
    const unsigned char blue[4] = {40, 60, 160, 255};
    const unsigned char red[4] = {200, 60, 40, 255};
    const unsigned char green[4] = {40, 180, 60, 255};
    const unsigned char white[4] = {255, 255, 255, 255};
    const unsigned char clear[4] = {0, 0, 0, 0};
    SolidArt::texture("bg_5.png", 120, 80, blue);
    SolidArt::texture("bg_empty.png", 4, 4, clear);
    const unsigned char shade[4] = {0, 0, 0, 128};
    SolidArt::texture("bg_black_transparent.png", 8, 8, shade);
    SolidArt::texture("char_map_white_frame.png", 17 * 13, 22, white);
    SolidArt::frames({"map_item_city_0.png", "map_item_farm_0.png", "map_item_market_0.png", "map_item_mine_0.png",
                 "map_city_anti_attack.png", "map_city_anti_scout.png", "map_city_anti_scout_glow.png",
                 "tag_shield_red.png", "flag_red.png", "construction_0.png", "trail_0.png", "trail_1.png"},
                "worldmap_bench_cells.png", 60, 40, red);
    std::vector<std::string> walk;
    if (CCString* pattern = TroopCache::sharedTroopCache()->getScoutAnimation()) {
        // A pattern without a number names the one frame.
        walk.push_back(pattern->getCString());
        for (int i = 0; i < 4; ++i) walk.push_back(safeFormat(pattern->getCString(), i));
    }
    SolidArt::frames(walk, "worldmap_bench_troop.png", 40, 40, green);
    {
        // The inner block ends the scene before the shared player, the sprite frames and the
        // constants it was built on are taken away.
        MapScene map;
        if (!map.read()) {
            state.SkipWithError("the map reply was refused");
        } else {
            const int32_t viewRow = map.layer()->getWorldMap()->getViewRow();
            const int32_t viewColumn = map.layer()->getWorldMap()->getViewColumn();
            // Warm up over a whole back-and-forth, so that every cell sprite and label exists.
            for (int f = 0; f < 400; ++f) timeFrame(map);
            // Counted only after the warm-up, when the map has its sprites. The batch gets the
            // same number at the cell size, which makes the two frame rates comparable.
            const unsigned int sprites = BareBatch::visibleSprites(map.layer());
            const WorldMapViewport& viewport = map.layer()->getViewport();
            BareBatch batch(sprites, viewport.getCellWidth(), viewport.getCellHeight());
            for (int f = 0; f < 3; ++f) timeFrame(batch);

            double mapSeconds = 0;
            double batchSeconds = 0;
            size_t steadyFrames = 0;
            size_t steadyAllocations = 0;
            size_t crossingFrames = 0;
            size_t crossingAllocations = 0;
            // Map and batch frames alternate, so a change in the machine's speed during the run
            // falls on both and hardly moves the ratio.
            for (auto _ : state) {
                const WorldMapViewport::Range before = map.visibleRange();
                size_t allocations = 0;
                double seconds = 0;
                {
                    AllocationCounter counter;
                    seconds = timeFrame(map);
                    allocations = counter.count();
                }
                // A frame that changes the cells in sight may allocate, so its allocations are
                // kept apart and reported but not judged.
                if (sameRange(before, map.visibleRange())) {
                    ++steadyFrames;
                    steadyAllocations += allocations;
                } else {
                    ++crossingFrames;
                    crossingAllocations += allocations;
                }
                mapSeconds += seconds;
                batchSeconds += timeFrame(batch);
                state.SetIterationTime(seconds);
            }

            std::string error = checkMap(map, viewRow, viewColumn);
            // With no steady frame, the allocation check would pass without having tested
            // anything, and the average below would divide by zero.
            if (error.empty() && steadyFrames == 0) error = "no steady frame";
            if (error.empty() && steadyAllocations > 0)
                error = std::to_string(steadyAllocations) + " allocations in " + std::to_string(steadyFrames) +
                        " steady frames";
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
            } else {
                const double frames = static_cast<double>(state.iterations());
                state.counters["sprites"] = sprites;
                state.counters["map_fps"] = frames / mapSeconds;
                state.counters["batch_fps"] = frames / batchSeconds;
                // Both sides drew the same number of frames, so the ratio of the times is the
                // inverse ratio of the rates. 600 frames in 1.5 s for the map and 1.2 s for the
                // batch are 400 and 500 a second, a ratio of 0.8, which fails the check for 0.9.
                state.counters["map_to_batch"] = batchSeconds / mapSeconds;
                state.counters["allocations_per_steady_frame"] =
                    static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames);
                state.counters["allocations_per_crossing_frame"] =
                    crossingFrames > 0 ? static_cast<double>(crossingAllocations) / static_cast<double>(crossingFrames)
                                       : 0;
#ifdef NDEBUG
                if (batchSeconds / mapSeconds < 0.9) {
                    const std::string below = safeFormat(
                        "the map fell below 0.9 of the bare batch's frame rate (%.2f)", batchSeconds / mapSeconds);
                    state.SkipWithError(below.c_str());
                }
#endif
            }
        }
    }
    // The player and the sprite frames are shared by the whole process, so they are cleared here
    // for whatever runs next. The constants come back last, when their object is destroyed on
    // return.
    Player::setSharedPlayer(nullptr);
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCPoolManager::sharedPoolManager()->pop();
}
// The fixed 600 frames make the scroll path the same in every run, where the library would
// otherwise choose a count by speed. Manual time counts only the map's seconds given to
// SetIterationTime, not the batch's.
BENCHMARK(BM_WorldMapScrolling)->Iterations(600)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
