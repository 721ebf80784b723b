#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine.h"
#include "platform/linux/LinuxMp3Reader.h"
#include "support/GLTestContext.h"
#include "support/SourceTree.h"

namespace {

const std::string kArt = BRENNMAR_PLACEHOLDER_ART;

// The generated art as the engine loads it; every cache it fills is emptied again.
class PlaceholderArtTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        // The texture size limit comes from the context.
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    }
    void TearDown() override
    {
        FNTConfigRemoveCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCPoolManager::sharedPoolManager()->finalize();
        CCTextureCache::purgeSharedTextureCache();
        CCShaderCache::purgeSharedShaderCache();
        CCConfiguration::purgeConfiguration();
        CCFileUtils::purgeFileUtils();
        GLTest::TearDown();
    }

    static std::string path(const std::string& name) { return kArt + name; }

    // The sheet's frames of these pictures, all on one texture, each as large as the picture's own
    // file (trimmed frames: their untrimmed size) and inside the sheet; the sheet, or null.
    static CCTexture2D* framesOfOneSheet(std::initializer_list<const char*> names)
    {
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        CCTexture2D* sheet = nullptr;
        for (const char* name : names) {
            SCOPED_TRACE(name);
            CCSpriteFrame* frame = frames->spriteFrameByName(name);
            EXPECT_NE(frame, nullptr);
            if (frame == nullptr) return nullptr;
            if (sheet == nullptr) sheet = frame->getTexture();
            EXPECT_EQ(frame->getTexture(), sheet);
            CCTexture2D* own = CCTextureCache::sharedTextureCache()->addImage(path(name).c_str());
            EXPECT_NE(own, nullptr);
            if (own == nullptr) return nullptr;
            EXPECT_EQ(frame->getOriginalSize().width, static_cast<float>(own->getPixelsWide()));
            EXPECT_EQ(frame->getOriginalSize().height, static_cast<float>(own->getPixelsHigh()));
            EXPECT_LE(frame->getRect().getMaxX(), static_cast<float>(sheet->getPixelsWide()));
            EXPECT_LE(frame->getRect().getMaxY(), static_cast<float>(sheet->getPixelsHigh()));
        }
        return sheet;
    }

    static CCSize pixelsOf(const std::string& name)
    {
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path(name).c_str());
        EXPECT_NE(texture, nullptr) << name;
        return texture != nullptr ? CCSize(static_cast<float>(texture->getPixelsWide()),
                                           static_cast<float>(texture->getPixelsHigh()))
                                  : CCSize();
    }

    static std::string readText(const std::string& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PlaceholderArtTest, ImagesLoadWithPlausibleShapesAndRoomForTheirInsets)
{
    struct Case
    {
        const char* name;
        float minAspect, maxAspect;  // width / height
        unsigned int minWidth, minHeight;
    };
    const Case cases[] = {
        {"tag_gold.png", 1.0f, 1.0f, 32, 32},         // icon
        {"bg_button_1.png", 2.5f, 3.5f, 48, 16},      // button
        {"bg_button_5.png", 1.9f, 2.1f, 96, 40},      // a tab off a panel's right edge, inside the window
        {"title_text_bg_1.png", 5.5f, 6.5f, 240, 40},  // title plate, wide enough for a title
        {"title_gem_merchant.png", 2.5f, 3.5f, 240, 80},  // title set as art, hung at a sixth of the window
        {"bg_text_1.png", 9.0f, 10.0f, 240, 40},      // a row's name plate, long enough for an alliance with its count
        {"bg_text_9.png", 1.0f, 1.5f, 48, 40},        // the level badge before it
        {"bg_text_16.png", 0.5f, 0.8f, 32, 48},       // the hero badge's upright VIP plate
        {"bar_bg_1.png", 2.5f, 3.0f, 64, 24},         // the hero badge's bar, right of the portrait
        {"tag_wing.png", 2.0f, 3.0f, 160, 64},        // the broadcast's wings, a line of news wide
        {"bg_popup_2.png", 1.4f, 1.6f, 23, 26},       // 9-slice (6, 6, 16, 19)
        {"bg_table_item_6.png", 1.0f, 8.0f, 91, 44},  // 9-slice (17, 16, 73, 27)
        {"bg_table_item_0.png", 1.5f, 2.5f, 182, 89},  // rows' 9-slice (48, 0, 86, 89): no fixed bottom
        {"bg_table_item_8.png", 1.5f, 2.5f, 182, 89},  // locked and done rows, the same insets
        {"bg_popup_7.png", 1.0f, 2.0f, 124, 124},     // 9-slice (48, 48, 75, 75)
        {"academy.png", 0.8f, 1.4f, 128, 128},        // named by the buildings' data
        {"text_starving.png", 0.6f, 1.0f, 64, 80},    // the farm's stamp, left of the figures' names
        {"mface_12.png", 1.0f, 1.0f, 32, 32},         // portraits up to the data's maximum
        {"face_alliance_8.png", 1.0f, 1.0f, 32, 32},  // alliance crests up to the data's maximum
        {"bg_table_item_3.png", 1.0f, 1.0f, 44, 44},  // a check-in day's square tile, 9-slice (7, 7, 30, 30)
        {"text_claim_reward.png", 1.0f, 1.5f, 96, 64},  // a done row's stamp, clear of the rewards beside it
        {"bg_text_15.png", 5.0f, 7.0f, 240, 40},      // the start-up status plate, a status line long
        {"bar_bg_border_0.png", 1.0f, 2.0f, 16, 16},  // a start-up bar's short end cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path(c.name).c_str());
        ASSERT_NE(texture, nullptr);
        const float aspect =
            static_cast<float>(texture->getPixelsWide()) / static_cast<float>(texture->getPixelsHigh());
        EXPECT_GE(aspect, c.minAspect);
        EXPECT_LE(aspect, c.maxAspect);
        EXPECT_GE(texture->getPixelsWide(), c.minWidth);
        EXPECT_GE(texture->getPixelsHigh(), c.minHeight);
    }
}

TEST_F(PlaceholderArtTest, SpriteSheetHoldsTheNamedFramesAndParticlesLoad)
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(path("building_ani_res.plist").c_str());
    for (const char* name : {"construction_0.png", "construction_2.png", "big_smoke_0.png",
                             "big_smoke_18.png", "academy_smoke_0.png", "academy_smoke_5.png",
                             // The troops' walks and the scouts' march from the data's patterns.
                             "swordsman_walk_0.png", "spike_trap_walk_3.png", "scout_march_0.png",
                             "scout_march_3.png"}) {
        CCSpriteFrame* frame = frames->spriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_GT(frame->getRect().size.width, 0) << name;
    }
    EXPECT_EQ(frames->spriteFrameByName("big_smoke_19.png"), nullptr);
    EXPECT_EQ(frames->spriteFrameByName("construction_3.png"), nullptr);
    EXPECT_EQ(frames->spriteFrameByName("swordsman_walk_4.png"), nullptr);
    EXPECT_EQ(frames->spriteFrameByName("scout_march_4.png"), nullptr);

    CCParticleSystemQuad* spark = CCParticleSystemQuad::create(path("spark.plist").c_str());
    ASSERT_NE(spark, nullptr);
    EXPECT_NE(spark->getTexture(), nullptr);
}

TEST_F(PlaceholderArtTest, FightSheetsHoldEveryFrameOfTheirEffects)
{
    // The fight loads all eleven; its effects run frames 0 to count - 1 and stop playing when the
    // first is missing.
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = 0; i <= 10; ++i) {
        const std::string sheet = path("level_combat_" + std::to_string(i) + ".plist");
        ASSERT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(sheet)) << sheet;
    }
    struct Effect
    {
        const char* sheet;
        const char* first;
        const char* last;
        const char* pastLast;
    };
    const Effect effects[] = {
        {"level_combat_0.plist", "banish_0.png", "banish_9.png", "banish_10.png"},
        {"level_combat_0.plist", "ice_0.png", "ice_27.png", "ice_28.png"},
        {"level_combat_0.plist", "fire_ball_0.png", "fire_ball_9.png", "fire_ball_10.png"},
        {"level_combat_0.plist", "fire_ball_explode_0.png", "fire_ball_explode_11.png", "fire_ball_explode_12.png"},
        {"level_combat_1.plist", "ressurect_0.png", "ressurect_15.png", "ressurect_16.png"},
        {"level_combat_2.plist", "fog_0.png", "fog_6.png", "fog_7.png"},
        {"level_combat_3.plist", "power_down_0.png", "power_down_12.png", "power_down_13.png"},
        {"level_combat_4.plist", "armor_break_0.png", "armor_break_7.png", "armor_break_8.png"},
        {"level_combat_6.plist", "magic_missle_0.png", "magic_missle_6.png", "magic_missle_7.png"},
        {"level_combat_6.plist", "melee_weapon_0.png", "melee_weapon_9.png", "melee_weapon_10.png"},
        {"level_combat_6.plist", "arrow_0.png", "arrow_6.png", "arrow_7.png"},
        {"level_combat_7.plist", "feeble_0.png", "feeble_18.png", "feeble_19.png"},
        {"level_combat_8.plist", "tile_break_0_0.png", "tile_break_0_3.png", "tile_break_0_4.png"},
        {"level_combat_8.plist", "tile_break_1_0.png", "tile_break_1_3.png", "tile_break_1_4.png"},
    };
    for (const Effect& effect : effects) frames->addSpriteFramesWithFile(path(effect.sheet).c_str());
    for (const Effect& effect : effects) {
        SCOPED_TRACE(effect.first);
        CCSpriteFrame* first = frames->spriteFrameByName(effect.first);
        CCSpriteFrame* last = frames->spriteFrameByName(effect.last);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(frames->spriteFrameByName(effect.pastLast), nullptr);
        // One picture size through the effect (a frame is packed trimmed to what shows of it), each
        // frame its own part of the sheet's texture.
        EXPECT_GT(first->getOriginalSize().width, 8);
        EXPECT_EQ(first->getOriginalSize().width, last->getOriginalSize().width);
        EXPECT_EQ(first->getOriginalSize().height, last->getOriginalSize().height);
        EXPECT_FALSE(first->getRect().equalsToRect(last->getRect()));
        ASSERT_NE(first->getTexture(), nullptr);
        EXPECT_EQ(first->getTexture(), last->getTexture());
        EXPECT_LE(first->getRect().origin.x + first->getRect().size.width,
                  static_cast<float>(first->getTexture()->getPixelsWide()));
        EXPECT_LE(last->getRect().origin.y + last->getRect().size.height,
                  static_cast<float>(last->getTexture()->getPixelsHigh()));
    }
    // Effects of one kind share a sheet, so the fight draws them together.
    EXPECT_EQ(frames->spriteFrameByName("banish_0.png")->getTexture(),
              frames->spriteFrameByName("blaze_0.png")->getTexture());
    // The big effects are drawn bigger than the small ones.
    EXPECT_GT(frames->spriteFrameByName("banish_0.png")->getOriginalSize().width,
              2 * frames->spriteFrameByName("fog_0.png")->getOriginalSize().width);
    // The fire ball bursts wider than it flies.
    EXPECT_GT(frames->spriteFrameByName("fire_ball_explode_0.png")->getOriginalSize().width,
              2 * frames->spriteFrameByName("fire_ball_0.png")->getOriginalSize().width);
}

TEST_F(PlaceholderArtTest, OneFightSheetHoldsTheFloorsPicturesAsTheirOwnFilesShowThem)
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(path("level_combat_5.plist").c_str());
    // An enemy with its frame and marks, drops, projectiles, a portrait.
    EXPECT_NE(framesOfOneSheet({"frame_wood.png", "frame_icon.png", "tag_aim.png", "tag_cooldown.png", "tag_armor.png",
                                "tag_monster_mage.png", "tag_red_cross.png", "tag_crown.png", "portal_normal.png",
                                "portal_exit_core.png", "tag_mana.png", "scroll_5.png", "weapon_0.png",
                                "take_curse_damage.png", "enemy_1.png"}),
              nullptr);
    // Neighbours on the sheet do not overlap.
    const CCRect a = frames->spriteFrameByName("frame_wood.png")->getRect();
    const CCRect b = frames->spriteFrameByName("frame_icon.png")->getRect();
    const bool overlap = a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
                         b.getMinY() < a.getMaxY();
    EXPECT_FALSE(overlap);
}

// The floor's tiles cover it edge to edge: alone on a sheet they leave no clear texel, so the
// sheet is opaque and the fight draws them without blending.
TEST_F(PlaceholderArtTest, TheFloorsTilesFillAnOpaqueSheetOfTheirOwn)
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path("level_combat_9.plist").c_str());
    CCTexture2D* sheet =
        framesOfOneSheet({"tile_0_lower_0.png", "tile_0_upper_2.png", "tile_1_lower_1.png", "tile_1_upper_0.png"});
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isOpaque());
}

TEST_F(PlaceholderArtTest, TheMapSheetHoldsTheCellsAndTheirMarks)
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(path("world_map.plist").c_str());
    // A cell's pictures (sites, camps, lairs, vacant land, the protection dome over a city) fill a
    // cell, which is half as wide again as it is high; the marks on a cell are square.
    const struct
    {
        const char* name;
        float aspect;
    } cases[] = {{"map_item_city_0.png", 1.5f},     {"map_item_farm_0.png", 1.5f},   {"map_item_market_0.png", 1.5f},
                 {"map_item_mine_0.png", 1.5f},     {"map_item_self_camp_0.png", 1.5f},
                 {"map_item_other_camp_0.png", 1.5f}, {"map_item_empty_land.png", 1.5f},
                 {"lair_goblin_camp.png", 1.5f},    {"lair_dragon_nest.png", 1.5f},  {"map_city_anti_attack.png", 1.5f},
                 {"map_city_anti_scout.png", 1},    {"map_city_anti_scout_glow.png", 1}, {"tag_shield_red.png", 1},
                 {"flag_red.png", 1},               {"tag_gear_0.png", 1},           {"trail_0.png", 1},
                 {"trail_1.png", 1},                {"battle_0.png", 1},             {"battle_7.png", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCSpriteFrame* frame = frames->spriteFrameByName(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_FLOAT_EQ(frame->getOriginalSize().width / frame->getOriginalSize().height, c.aspect);
    }
    // The dome lets the city under it show.
    CCImage dome;
    ASSERT_TRUE(dome.initWithImageFile(path("map_city_anti_attack.png").c_str(), CCImage::kFmtPng));
    ASSERT_TRUE(dome.hasAlpha());
    const int centre = (dome.getHeight() / 2 * dome.getWidth() + dome.getWidth() / 2) * 4 + 3;
    EXPECT_LT(dome.getData()[centre], 128);
}

TEST_F(PlaceholderArtTest, CharacterMapsCarryTheirDigitsAsBitmapFontAndAtlas)
{
    CCLabelBMFont* font = CCLabelBMFont::create("-0123456789", path("char_map_white_frame.fnt").c_str());
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->getChildren(), nullptr);
    EXPECT_EQ(font->getChildren()->count(), 11u);
    EXPECT_FLOAT_EQ(font->getContentSize().width, 11 * 17.0f);

    // As the labels cut them: items of these sizes from '-' (13 characters) or from '0' (10); an
    // image of other sizes shows pieces of two digits in each cell.
    struct Map
    {
        const char* name;
        unsigned int itemWidth, itemHeight, items;
    };
    const Map maps[] = {
        {"char_map_white_frame.png", 17, 22, 13}, {"char_map_teal_frame.png", 14, 17, 13},
        {"char_map_gold.png", 26, 34, 13},        {"char_map_red_bold.png", 22, 28, 13},
        {"char_map_blue.png", 42, 52, 10},        {"char_map_red.png", 34, 52, 10},
    };
    for (const Map& map : maps) {
        SCOPED_TRACE(map.name);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path(map.name).c_str());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelsWide(), map.items * map.itemWidth);
        EXPECT_EQ(texture->getPixelsHigh(), map.itemHeight);
    }
}

TEST_F(PlaceholderArtTest, TheCitysBuildingsAreDrawnAtTheScaleTheirDataCountsIn)
{
    // The city sizes a building by its picture's share of "image_height_max" and its name plate by
    // "name_bg_height" of that height: 64 pixel buildings under a 256 maximum stood a quarter of
    // their height, with plates 7 pixels high.
    const std::string xml = readText(SourceTree::sampleResources() + "buildings.xml");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(xml, found, std::regex("image_height_max=\"(\\d+)\"")));
    const int heightMax = std::stoi(found[1]);
    ASSERT_TRUE(std::regex_search(xml, found, std::regex("name_bg_height=\"([0-9.]+)\"")));
    const float nameShare = std::stof(found[1]);
    const std::regex building("<building [^>]*\\bimage=\"([a-z_]+\\.png)\"[^>]*name_image=\"([a-z_]+\\.png)\"");
    int tallest = 0;
    int buildings = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), building); it != std::sregex_iterator(); ++it) {
        SCOPED_TRACE((*it)[1].str());
        ++buildings;
        const CCSize picture = pixelsOf((*it)[1]);
        EXPECT_LE(picture.height, heightMax);
        EXPECT_GE(picture.height, heightMax / 2);
        tallest = std::max(tallest, static_cast<int>(picture.height));
        // The plate is drawn at the buildings' scale.
        EXPECT_NEAR(pixelsOf((*it)[2]).height, nameShare * heightMax, 1.0f);
    }
    EXPECT_EQ(buildings, 13);
    EXPECT_EQ(tallest, heightMax);
}

TEST_F(PlaceholderArtTest, TableRowsArePlatesNotTabs)
{
    // "bg_tab" is the start of "bg_table_item" too: rows took the tabs' grey, under the rows'
    // dark green texts. The light rows are parchment.
    CCImage image;
    ASSERT_TRUE(image.initWithImageFile(path("bg_table_item_0.png").c_str(), CCImage::kFmtPng));
    const int width = image.getWidth();
    const unsigned char* centre = image.getData() + ((image.getHeight() / 2) * width + width / 2) * 4;
    EXPECT_GT(centre[0], 200);
    EXPECT_GT(centre[1], 200);
}

TEST_F(PlaceholderArtTest, AnItemNamedAfterAResourceIsNotDrawnAsTheResource)
{
    const auto pixels = [](const std::string& name) {
        CCImage image;
        EXPECT_TRUE(image.initWithImageFile(path(name).c_str(), CCImage::kFmtPng)) << name;
        const size_t size = static_cast<size_t>(image.getWidth()) * image.getHeight() * 4;
        return image.getData() != nullptr ? std::string(reinterpret_cast<const char*>(image.getData()), size) : std::string();
    };
    // A requirement of the item next to the resource's price must tell the two apart.
    for (const auto& [item, resource] : {std::pair{"tag_gold_hammer.png", "tag_gold.png"},
                                         std::pair{"tag_silver_medal.png", "tag_silver.png"}}) {
        SCOPED_TRACE(item);
        EXPECT_NE(pixels(item), pixels(resource));
    }
    // An amount of the resource keeps its sign.
    EXPECT_EQ(pixels("tag_gold_100.png"), pixels("tag_gold.png"));
}

TEST_F(PlaceholderArtTest, TitlesSetAsArtAreLetteredRibbonsClearAboveAndBelow)
{
    // Hung over a popup at a sixth of the window's height, a full-height plate was a large block
    // over the panel's first line, and carried no word.
    for (const char* name : {"title_gem_merchant.png", "title_blackjack.png", "title_alliance.png"}) {
        SCOPED_TRACE(name);
        CCImage image;
        ASSERT_TRUE(image.initWithImageFile(path(name).c_str(), CCImage::kFmtPng));
        const int width = image.getWidth();
        const int height = image.getHeight();
        auto pixel = [&](int x, int y) { return image.getData() + (y * width + x) * 4; };
        EXPECT_EQ(pixel(width / 2, height / 10)[3], 0);
        EXPECT_EQ(pixel(width / 2, height - 1 - height / 10)[3], 0);
        // Letters lighter than the ribbon across its middle row.
        int light = 0;
        for (int x = 0; x < width; ++x) light += pixel(x, height / 2)[0] > 200 ? 1 : 0;
        EXPECT_GT(light, width / 20);
    }
}

TEST_F(PlaceholderArtTest, TheFightsFrameIsOpenOverItsFloorAndCoversTheRest)
{
    // Drawn above the floor at the window's height: the floor's six tiles must show through it.
    CCImage image;
    ASSERT_TRUE(image.initWithImageFile(path("bg_level_combat.png").c_str(), CCImage::kFmtPng));
    const int width = image.getWidth();
    const int height = image.getHeight();
    ASSERT_EQ(width * 2, height * 3);
    ASSERT_TRUE(image.hasAlpha());
    const unsigned char* data = image.getData();
    const auto alpha = [&](float x, float y) {
        const int column = static_cast<int>(x * static_cast<float>(width));
        const int row = static_cast<int>(y * static_cast<float>(height));
        return data[(row * width + column) * 4 + 3];
    };
    // The floor: from 2.5 % of the width, six tiles of 0.19 of the height, 0.95 high.
    const float floorRight = 0.025f + 6 * 0.19f * static_cast<float>(height) / static_cast<float>(width);
    for (const float x : {0.03f, 0.4f, floorRight - 0.01f}) {
        for (const float y : {0.04f, 0.5f, 0.96f}) EXPECT_EQ(alpha(x, y), 0) << x << ", " << y;
    }
    for (const float x : {0.01f, 0.88f, 0.99f}) EXPECT_EQ(alpha(x, 0.5f), 255) << x;
}

// A picture's pixels as RGBA rows, for looking at what is drawn where.
class Pixels
{
public:
    explicit Pixels(const std::string& file)
    {
        EXPECT_TRUE(m_image.initWithImageFile(file.c_str(), CCImage::kFmtPng)) << file;
        width = m_image.getData() != nullptr ? m_image.getWidth() : 0;
        height = m_image.getData() != nullptr ? m_image.getHeight() : 0;
    }
    const unsigned char* at(int x, int y) const { return m_image.getData() + (y * width + x) * 4; }
    bool ink(int x, int y) const { return at(x, y)[3] > 0; }
    // Opaque pixels of a column, or of the columns from x0 up to x1.
    int columnInk(int x) const
    {
        int count = 0;
        for (int y = 0; y < height; ++y) count += ink(x, y) ? 1 : 0;
        return count;
    }
    int inkBetween(int x0, int x1) const
    {
        int count = 0;
        for (int x = x0; x < x1; ++x) count += columnInk(x);
        return count;
    }

    int width = 0;
    int height = 0;

private:
    mutable CCImage m_image;
};

TEST_F(PlaceholderArtTest, TheArrowBetweenAnOldAndANewValuePointsOnToTheNew)
{
    // The level-up popups set it after the old value, before the new one.
    const Pixels arrow(path("tag_arrow_left.png"));
    ASSERT_GT(arrow.width, 0);
    int widest = 0;
    for (int x = 1; x < arrow.width; ++x) {
        if (arrow.columnInk(x) > arrow.columnInk(widest)) widest = x;
    }
    // The head outweighs the shaft on the right; its tip is the last inked column.
    EXPECT_GT(arrow.inkBetween(arrow.width / 2, arrow.width), arrow.inkBetween(0, arrow.width / 2));
    int last = arrow.width - 1;
    while (last > 0 && arrow.columnInk(last) == 0) --last;
    EXPECT_LT(arrow.columnInk(last), arrow.columnInk(widest) / 4);
}

TEST_F(PlaceholderArtTest, SaleTagsLeaveTheOfferTheyMarkInSight)
{
    // Laid over the offer's picture at the picture's own size: its middle stays clear.
    for (const char* name : {"tag_sale_off_10.png", "tag_sale_off_50.png", "tag_sale_off_90.png"}) {
        SCOPED_TRACE(name);
        const Pixels tag(path(name));
        ASSERT_GT(tag.width, 0);
        int covered = 0;
        for (int y = tag.height * 3 / 10; y < tag.height * 7 / 10; ++y) {
            for (int x = tag.width * 3 / 10; x < tag.width * 7 / 10; ++x) covered += tag.ink(x, y) ? 1 : 0;
        }
        EXPECT_EQ(covered, 0);
        EXPECT_GT(tag.inkBetween(0, tag.width), 0);
    }
}

TEST_F(PlaceholderArtTest, TheOrnamentBesideAPictureIsALineLeadingToItNotABracket)
{
    // Set left of a gem or a table, and mirrored on its right.
    const Pixels ornament(path("bg_tex_0.png"));
    ASSERT_GT(ornament.width, 0);
    EXPECT_GE(ornament.width, 2 * ornament.height);
    for (int x = 0; x < ornament.width; ++x) {
        EXPECT_FALSE(ornament.ink(x, 0)) << x;
        EXPECT_FALSE(ornament.ink(x, ornament.height - 1)) << x;
        // No upright stroke: a column holds at most a short mark.
        EXPECT_LT(ornament.columnInk(x), ornament.height * 2 / 3) << x;
    }
    // It swells toward the picture.
    EXPECT_GT(ornament.inkBetween(ornament.width / 2, ornament.width), ornament.inkBetween(0, ornament.width / 2));
}

TEST_F(PlaceholderArtTest, TheCasinosTablesAreTablesOfTheirOwn)
{
    const Pixels normal(path("bg_casino_normal.png"));
    const Pixels advanced(path("bg_casino_advanced.png"));
    ASSERT_GT(normal.width, 0);
    ASSERT_EQ(advanced.width, normal.width);
    ASSERT_EQ(advanced.height, normal.height);
    for (const Pixels* table : {&normal, &advanced}) {
        // Felt in the middle, cards on it: a picture, not a plain plate.
        std::set<uint32_t> colours;
        int white = 0;
        for (int y = 0; y < table->height; ++y) {
            for (int x = 0; x < table->width; ++x) {
                const unsigned char* p = table->at(x, y);
                colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
                white += p[0] > 230 && p[1] > 230 && p[2] > 230 ? 1 : 0;
            }
        }
        EXPECT_GE(colours.size(), 6u);
        EXPECT_GT(white, table->width * table->height / 50);
    }
    // Told apart at a glance: the felt differs.
    const int fx = normal.width / 5, fy = normal.height / 5;
    EXPECT_NE(std::vector<unsigned char>(normal.at(fx, fy), normal.at(fx, fy) + 3),
              std::vector<unsigned char>(advanced.at(fx, fy), advanced.at(fx, fy) + 3));
}

TEST_F(PlaceholderArtTest, CardsAreTwoThirdsAsWideAsHigh)
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(path("poker.plist").c_str());
    for (const char* name : {"poker_back.png", "poker_front.png"}) {
        CCSpriteFrame* frame = frames->spriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_NEAR(frame->getOriginalSize().width / frame->getOriginalSize().height, 2.0f / 3.0f, 0.02f) << name;
    }
}

TEST_F(PlaceholderArtTest, TheAllianceMailButtonsWordIsLargeEnoughToRead)
{
    // The button is drawn at a twelfth of the window's height: letters under a fifth of its
    // picture come out a few pixels tall.
    const Pixels button(path("button_alliance_mail.png"));
    ASSERT_GT(button.width, 0);
    int rows = 0;
    for (int y = 0; y < button.height; ++y) {
        bool lettered = false;
        for (int x = 0; x < button.width && !lettered; ++x) {
            const unsigned char* p = button.at(x, y);
            lettered = p[0] == 246 && p[1] == 236 && p[2] == 210;  // the captions' colour
        }
        rows += lettered ? 1 : 0;
    }
    EXPECT_GE(rows, button.height / 5);
}

// The fight lights its stars by part over their grey selves: a lit star a little lighter than the
// grey one did not read as partly lit. Where both are drawn, the lit one is much the brighter.
TEST_F(PlaceholderArtTest, ALitStarStandsOutOverItsGreySelf)
{
    const Pixels lit(path("tag_star_light.png"));
    const Pixels grey(path("tag_star_gray.png"));
    ASSERT_GT(lit.width, 0);
    ASSERT_EQ(grey.width, lit.width);
    ASSERT_EQ(grey.height, lit.height);
    const auto luminance = [](const unsigned char* p) { return 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]; };
    double difference = 0;
    int shared = 0;
    for (int y = 0; y < lit.height; ++y) {
        for (int x = 0; x < lit.width; ++x) {
            if (lit.at(x, y)[3] < 255 || grey.at(x, y)[3] < 255) continue;
            difference += luminance(lit.at(x, y)) - luminance(grey.at(x, y));
            ++shared;
        }
    }
    ASSERT_GT(shared, lit.width * lit.height / 8);
    EXPECT_GT(difference / shared, 80.0);
}

// A building's name plate carries the building's name as the game's texts give it, not its file's
// name: the storehouse's plate read "STORAGE HOUSE" under the name "Storehouse". The plate's
// letters are read back as runs of lettered columns, the wider gaps between them as word breaks.
TEST_F(PlaceholderArtTest, ABuildingsNamePlateIsLetteredWithTheBuildingsName)
{
    const std::string strings = readText(SourceTree::sampleResources() + "stringsRes.xml");
    const std::string xml = readText(SourceTree::sampleResources() + "buildings.xml");
    const std::regex building("<building [^>]*\\bname_res_id=\"([a-z_]+)\"[^>]*name_image=\"([a-z_]+\\.png)\"");
    int plates = 0;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), building); it != std::sregex_iterator(); ++it) {
        std::smatch text;
        ASSERT_TRUE(std::regex_search(strings, text, std::regex("<string name=\"" + (*it)[1].str() + "\">([^<]*)<")))
            << (*it)[1];
        const std::string name = text[1];
        SCOPED_TRACE((*it)[2].str() + " \"" + name + "\"");
        ++plates;
        const Pixels plate(path((*it)[2]));
        ASSERT_GT(plate.width, 0);
        // Columns holding the letters' colour, gathered into runs: one run a letter.
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < plate.width; ++x) {
            bool lettered = false;
            for (int y = 0; y < plate.height && !lettered; ++y) {
                const unsigned char* p = plate.at(x, y);
                lettered = p[0] == 246 && p[1] == 206 && p[2] == 96 && p[3] == 255;
            }
            if (!lettered) continue;
            if (!runs.empty() && runs.back().second == x) runs.back().second = x + 1;
            else runs.emplace_back(x, x + 1);
        }
        ASSERT_FALSE(runs.empty());
        int narrowest = plate.width;
        for (size_t i = 1; i < runs.size(); ++i) narrowest = std::min(narrowest, runs[i].first - runs[i - 1].second);
        int words = 1;
        for (size_t i = 1; i < runs.size(); ++i) words += runs[i].first - runs[i - 1].second > 2 * narrowest ? 1 : 0;
        const auto letters = static_cast<size_t>(std::count_if(name.begin(), name.end(), [](char c) { return c != ' '; }));
        EXPECT_EQ(runs.size(), letters);
        EXPECT_EQ(words, 1 + std::count(name.begin(), name.end(), ' '));
    }
    EXPECT_EQ(plates, 13);
}

// The hero badge lays its power plate under the bottom fifth of the face: the face's frame and
// masks leave it clear. A portrait is a face, with no number printed on it.
TEST_F(PlaceholderArtTest, FacesLeaveTheirBottomFifthClearAndCarryNoNumber)
{
    for (const char* name : {"frame_face.png", "frame_face_prisoner.png", "frame_mask.png", "frame_mask_red.png"}) {
        SCOPED_TRACE(name);
        const Pixels frame(path(name));
        ASSERT_GT(frame.width, 0);
        int covered = 0;
        for (int y = frame.height * 4 / 5 + 1; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) covered += frame.ink(x, y) ? 1 : 0;
        }
        EXPECT_EQ(covered, 0);
        EXPECT_GT(frame.inkBetween(0, frame.width), 0);
    }
    for (const char* name : {"mface_0.png", "mface_7.png", "mface_12.png"}) {
        SCOPED_TRACE(name);
        const Pixels face(path(name));
        ASSERT_GT(face.width, 0);
        int lettered = 0;
        for (int y = 0; y < face.height; ++y) {
            for (int x = 0; x < face.width; ++x) {
                const unsigned char* p = face.at(x, y);
                lettered += p[0] == 246 && p[1] == 236 && p[2] == 210 ? 1 : 0;  // the captions' colour
            }
        }
        EXPECT_EQ(lettered, 0);
    }
}

TEST_F(PlaceholderArtTest, SoundsAreShortAndSilent)
{
    for (const char* name : {"city.mp3", "common_button_click.mp3"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<LinuxMp3Reader> reader = LinuxMp3Reader::open(path(name));
        ASSERT_TRUE(reader);
        unsigned char samples[1 << 16];
        long total = 0;
        bool silent = true;
        for (long n; (n = reader->read(samples, sizeof samples)) > 0;) {
            total += n;
            for (long i = 0; i < n; ++i) silent = silent && samples[i] == 0;
        }
        EXPECT_GT(total, 0);
        EXPECT_LT(total, 44100L * 2 * 2);  // under a second
        EXPECT_TRUE(silent);
    }
}

}  // namespace
