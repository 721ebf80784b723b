#include "game/screens/city/CityArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine.h"
#include "game/data/DataTestSupport.h"

namespace city_art {

namespace {

using fixtures::Rgba;

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kSlate{38, 43, 56, 255};
constexpr Rgba kParchment{236, 224, 196, 255};
constexpr Rgba kPlate{58, 50, 44, 255};
constexpr Rgba kRow{50, 56, 70, 255};
constexpr Rgba kTitlePlate{70, 40, 36, 255};
constexpr Rgba kGoldEdge{168, 136, 80, 255};

// The 9-slice images' cap insets: the picture holds them with a margin.
struct Insets
{
    const char* name;
    int x, y, width, height;
};
constexpr Insets kInsets[] = {
    {"bg_empty", 1, 1, 1, 1},           {"bg_popup_1", 25, 25, 26, 15},    {"bg_popup_2", 6, 6, 16, 19},
    {"bg_table_item_0", 48, 0, 86, 89}, {"bg_table_item_1", 16, 16, 10, 15}, {"bg_table_item_6", 17, 16, 73, 27},
    {"bg_table_item_8", 48, 0, 86, 89},
    {"bg_text_0", 11, 11, 29, 29},      {"bg_text_4", 6, 5, 17, 15},       {"bg_text_7", 11, 11, 37, 37},
    {"bg_text_8", 15, 15, 65, 18},
};

// Parchment under the dark texts; every other panel and plate is dark under light texts.
constexpr const char* kLightPanels[] = {"bg_popup_10", "bg_popup_13", "bg_popup_14", "bg_table_item_0",
                                        "bg_table_item_7", "bg_table_item_8", "bg_text_3",
                                        "bg_text_4", "bg_tex_0", "bg_editbox_white"};

constexpr Rgba kButtons[] = {{62, 98, 58, 255},  {44, 82, 128, 255}, {128, 52, 46, 255},
                             {72, 74, 84, 255},  {106, 80, 34, 255}, {40, 100, 104, 255},
                             {92, 58, 110, 255}, {74, 94, 46, 255},  {120, 70, 40, 255}};
constexpr Rgba kQuality[] = {{130, 130, 136, 255}, {78, 160, 86, 255},  {70, 120, 200, 255},
                             {150, 90, 196, 255},  {222, 146, 48, 255}, {210, 70, 60, 255}};

bool startsWith(const std::string& name, const char* prefix)
{
    return name.compare(0, std::strlen(prefix), prefix) == 0;
}

bool contains(const std::string& name, const char* part)
{
    return name.find(part) != std::string::npos;
}

int trailingNumber(const std::string& name)
{
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    return digits < name.size() ? std::stoi(name.substr(digits)) : 0;
}

bool isLight(const std::string& name)
{
    return std::any_of(std::begin(kLightPanels), std::end(kLightPanels), [&](const char* light) { return name == light; });
}

const Insets* insetsOf(const std::string& name)
{
    for (const Insets& insets : kInsets) {
        if (name == insets.name) return &insets;
    }
    return nullptr;
}

// Sizes by role: panels 3:2, title plates 6:1, buttons and text plates 3:1, icons square.
void sizeOf(const std::string& name, int& width, int& height)
{
    if (const Insets* insets = insetsOf(name)) {
        const bool flat = startsWith(name, "bg_text") || startsWith(name, "bg_table");
        width = std::max(96, 2 * insets->x + insets->width);
        height = std::max(flat ? 32 : 64, 2 * insets->y + insets->height);
    } else if (name == "bg_0" || name == "bg_1" || name == "bg_2") {
        width = 960, height = 640;
    } else if (startsWith(name, "title_text_bg")) {
        width = 360, height = 60;
    } else if (startsWith(name, "title")) {
        width = 300, height = 100;
    } else if (name == "bg_text_17") {
        width = 44, height = 40;
    } else if (name == "bg_text_16") {
        width = 40, height = 64;
    } else if (name == "bg_text_1") {
        width = 240, height = 48;
    } else if (name == "bg_text_9") {
        width = 60, height = 48;
    } else if (name == "bar_bg_1" || name == "bar_blue_1") {
        width = 90, height = 32;
    } else if (startsWith(name, "bg_popup")) {
        width = 240, height = 160;
    } else if (startsWith(name, "bg_button") || startsWith(name, "bg_text") || startsWith(name, "bg_editbox") ||
               startsWith(name, "bg_tab_")) {
        width = 144, height = 48;
    } else if (startsWith(name, "bg_table_item") || startsWith(name, "border_table")) {
        width = 192, height = 48;
    } else if (startsWith(name, "bar_thumb")) {
        width = 24, height = 24;
    } else if (startsWith(name, "bar_")) {
        width = 160, height = 16;
    } else if (name == "line_white_h") {
        width = 64, height = 16;
    } else if (name == "line_white_v") {
        width = 16, height = 64;
    } else if (startsWith(name, "line_") && name.size() > 2 && name.compare(name.size() - 2, 2, "_v") == 0) {
        width = 4, height = 64;
    } else if (startsWith(name, "line_")) {
        width = 64, height = 4;
    } else if (startsWith(name, "border_")) {
        width = 480, height = 16;
    } else if (name == "text_starving") {
        width = 96, height = 112;
    } else if (startsWith(name, "text_")) {
        width = 192, height = 48;
    } else {
        width = 64, height = 64;
    }
}

Picture filled(int width, int height, Rgba colour)
{
    return Picture{width, height, fixtures::solid(width, height, colour)};
}

// A disc of the colour centred at (cx, cy) in fractions of the picture, on a clear ground.
Picture disc(int width, int height, Rgba colour, float cx, float cy, float radius)
{
    Picture picture = filled(width, height, kClear);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = (x + 0.5f) / width - cx;
            const float dy = (y + 0.5f) / height - cy;
            if (dx * dx + dy * dy <= radius * radius) picture.pixels[static_cast<size_t>(y * width + x)] = colour;
        }
    }
    return picture;
}

// The colour in a band across the picture (rows and columns as fractions), clear elsewhere.
Picture band(int width, int height, Rgba colour, float left, float right, float top, float bottom)
{
    Picture picture = filled(width, height, kClear);
    for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y) {
        for (int x = static_cast<int>(left * width); x < static_cast<int>(right * width); ++x)
            picture.pixels[static_cast<size_t>(y * width + x)] = colour;
    }
    return picture;
}

// A frame of the colour around a clear middle, the edge that share of the width.
Picture frame(int width, int height, Rgba colour, float edge)
{
    const int e = std::max(1, static_cast<int>(edge * width));
    Picture picture = filled(width, height, colour);
    for (int y = e; y < height - e; ++y) {
        for (int x = e; x < width - e; ++x) picture.pixels[static_cast<size_t>(y * width + x)] = kClear;
    }
    return picture;
}

// The theme's letters, 3 x 5 cells row by row.
const char* themeGlyph(char c)
{
    static const char* const letters[] = {
        "010101111101101", "110101110101110", "011100100100011", "110101101101110", "111100110100111",
        "111100110100100", "011100101101011", "101101111101101", "111010010010111", "001001001101010",
        "101101110101101", "100100100100111", "101111111101101", "110101101101101", "010101101101010",
        "110101110100100", "010101101110011", "110101110101101", "011100010001110", "111010010010010",
        "101101101101111", "101101101101010", "101101111111101", "101101010101101", "101101010010010",
        "111001010100111"};
    if (c >= 'a' && c <= 'z') return letters[c - 'a'];
    if (c >= 'A' && c <= 'Z') return letters[c - 'A'];
    return nullptr;
}

void drawLetters(Picture& picture, int x, int y, const std::string& text, int scale, Rgba colour)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char* glyph = themeGlyph(text[i]);
        for (int cell = 0; glyph != nullptr && cell < 15; ++cell) {
            if (glyph[cell] != '1') continue;
            const int left = x + (static_cast<int>(i) * 4 + cell % 3) * scale;
            const int top = y + (cell / 3) * scale;
            for (int py = std::max(top, 0); py < std::min(top + scale, picture.height); ++py) {
                for (int px = std::max(left, 0); px < std::min(left + scale, picture.width); ++px)
                    picture.pixels[static_cast<size_t>(py * picture.width + px)] = colour;
            }
        }
    }
}

// A word set as art, as the theme letters it: gold letters over a dark shadow, clear between.
Picture letteredWord(int width, int height, const std::string& word)
{
    Picture picture = filled(width, height, kClear);
    const int count = std::max<int>(1, static_cast<int>(word.size()));
    const int scale = std::max(1, std::min((width - 4) / (4 * count), (height - 4) / 6));
    const int left = (width - (count * 4 * scale - scale)) / 2;
    const int top = (height - 5 * scale) / 2;
    drawLetters(picture, left + scale / 2 + 1, top + scale / 2 + 1, word, scale, Rgba{40, 24, 10, 255});
    drawLetters(picture, left, top, word, scale, Rgba{246, 206, 96, 255});
    return picture;
}

// The colour an icon's sign is drawn in.
Rgba signOf(const std::string& word)
{
    const struct
    {
        const char* key;
        Rgba colour;
    } signs[] = {{"gold", {232, 186, 52, 255}}, {"food", {120, 176, 70, 255}},  {"ore", {132, 136, 150, 255}},
                 {"silver", {200, 206, 216, 255}}, {"energy", {90, 170, 230, 255}}, {"plus", {110, 200, 90, 255}},
                 {"arrow", {236, 196, 80, 255}},   {"pointer", {236, 196, 80, 255}}};
    for (const auto& sign : signs) {
        if (contains(word, sign.key)) return sign.colour;
    }
    return Rgba{120, 120, 132, 255};
}

Picture draw(const std::string& name)
{
    int w = 0, h = 0;
    sizeOf(name, w, h);
    if (name == "bg_empty") return filled(w, h, kClear);
    if (name == "bg_0" || name == "bg_1" || name == "bg_2") return filled(w, h, Rgba{36, 44, 60, 255});
    if (startsWith(name, "title_text_bg")) return filled(w, h, kTitlePlate);
    // A title set as art: a ribbon across the middle, clear above and below.
    if (startsWith(name, "title")) return band(w, h, kTitlePlate, 0, 1, 0.24f, 0.76f);
    if (startsWith(name, "bg_button")) return filled(w, h, kButtons[trailingNumber(name) % 9]);
    if (startsWith(name, "bg_tab_")) return filled(w, h, contains(name, "brown") ? Rgba{104, 78, 50, 255} : Rgba{70, 72, 80, 255});
    if (startsWith(name, "bg_popup")) return filled(w, h, isLight(name) ? kParchment : kSlate);
    if (startsWith(name, "bg_table_item") || startsWith(name, "bg_mail") || startsWith(name, "border_table"))
        return filled(w, h, isLight(name) ? kParchment : kRow);
    if (startsWith(name, "bg_gift_quality") || startsWith(name, "bg_item")) {
        const Rgba quality = kQuality[trailingNumber(name) % 6];
        return filled(w, h, Rgba{static_cast<uint8_t>(quality.r * 45 / 100), static_cast<uint8_t>(quality.g * 45 / 100),
                                 static_cast<uint8_t>(quality.b * 45 / 100), 255});
    }
    if (name == "bg_text_17") return filled(w, h, Rgba{92, 58, 36, 255});
    if (name == "bg_red_circle") return disc(w, h, Rgba{200, 52, 44, 255}, 0.5f, 0.5f, 0.49f);
    if (name == "bg_yellow_circle_glow" || contains(name, "_effect_")) return disc(w, h, Rgba{255, 220, 120, 110}, 0.5f, 0.5f, 0.49f);
    if (startsWith(name, "bg_")) return filled(w, h, isLight(name) ? kParchment : kPlate);
    if (startsWith(name, "bar_thumb")) return disc(w, h, Rgba{236, 200, 110, 255}, 0.5f, 0.5f, 0.5f);
    if (startsWith(name, "bar_bg")) return filled(w, h, Rgba{24, 24, 30, 255});
    if (startsWith(name, "bar_")) {
        if (contains(name, "blue")) return filled(w, h, Rgba{64, 128, 214, 255});
        if (contains(name, "green")) return filled(w, h, Rgba{72, 170, 84, 255});
        if (contains(name, "purple")) return filled(w, h, Rgba{140, 84, 196, 255});
        return filled(w, h, Rgba{200, 160, 60, 255});
    }
    // A tree's connectors: a thin line down the middle; its junction a dot where they meet.
    if (name == "line_white_h") return band(w, h, Rgba{236, 236, 236, 255}, 0, 1, 0.375f, 0.625f);
    if (name == "line_white_v") return band(w, h, Rgba{236, 236, 236, 255}, 0.375f, 0.625f, 0, 1);
    if (name == "tag_white_circle") return disc(w, h, Rgba{236, 236, 236, 255}, 0.5f, 0.5f, 0.25f);
    if (startsWith(name, "line_")) return filled(w, h, Rgba{236, 236, 236, 255});
    if (startsWith(name, "border_")) return filled(w, h, Rgba{50, 40, 32, 255});
    if (startsWith(name, "frame_mask")) return filled(w, h, Rgba{255, 255, 255, 255});
    if (startsWith(name, "frame_quality")) return frame(w, h, kQuality[trailingNumber(name) % 6], 5.0f / 64);
    if (startsWith(name, "frame_")) return frame(w, h, kGoldEdge, 5.0f / 64);
    if (startsWith(name, "face_")) return filled(w, h, Rgba{60, 64, 78, 255});
    if (startsWith(name, "buble_")) return band(w, h, Rgba{250, 244, 228, 255}, 0.05f, 0.95f, 0.05f, 0.75f);
    if (startsWith(name, "button_"))
        return disc(w, h, name == "button_close" ? Rgba{124, 50, 44, 255} : Rgba{60, 70, 92, 255}, 0.5f, 0.5f, 0.49f);
    // A word set as art: its letters, shadowed, on a clear ground.
    // The starving stamp: a dark red plate.
    if (name == "text_starving") return filled(w, h, Rgba{62, 24, 22, 255});
    if (startsWith(name, "text_")) return letteredWord(w, h, name.substr(5));
    // Icons, items, troops and researches: a sign in the middle of a clear ground.
    return disc(w, h, signOf(name), 0.5f, 0.42f, 0.3f);
}

// The pictures of the city's screens, the HUD over the city and the shared popup pieces.
constexpr const char* kCityArt[] = {
    "bar_bg_3", "bar_green", "bar_purple", "bar_thumb_0", "bg_button_2", "bg_button_5", "bg_button_6",
    "bg_button_7", "bg_empty", "bg_item_2900", "bg_item_3100", "bg_item_3300", "bg_item_3400", "bg_item_3500",
    "bg_popup_1", "bg_popup_10", "bg_popup_12", "bg_popup_13", "bg_popup_17", "bg_popup_18", "bg_popup_19",
    "bg_popup_2", "bg_popup_20", "bg_popup_21", "bg_popup_22", "bg_popup_24", "bg_popup_26", "bg_popup_28",
    "bg_red_circle", "bg_table_item_0", "bg_table_item_6", "bg_text_0", "bg_text_1", "bg_text_17", "bg_text_4", "bg_text_7",
    "bg_text_8", "bg_yellow_circle_glow", "border_screen_h", "border_table_lower", "border_table_upper",
    "button_chat", "button_city", "button_close", "button_help", "button_map", "button_up", "button_wait", "face_mask",
    "face_mask_2_line", "face_mask_full", "frame_face", "frame_quality_0", "line_gray", "line_white_h",
    "line_white_v", "tag_ally_help", "tag_army_normal", "tag_arrow_left", "tag_energy", "tag_event", "tag_farmer",
    "tag_food", "tag_gem_merchant", "tag_gold", "tag_merchant", "tag_militia", "tag_miner", "tag_officer",
    "tag_ore", "tag_plus", "tag_pointer", "tag_silver", "tag_waiting", "tag_white_circle", "tag_worker",
    "text_starving", "title_text_bg_1", "title_text_bg_3",
    // The sample troops and researches.
    "swordsman", "knight", "apprentice", "archer", "ram", "spike_trap", "research_warrior", "research_knight",
    "research_march", "research_siege", "research_spikes", "research_pits", "research_crops", "research_mining",
    "research_trade",
};

}  // namespace

Picture themed(const std::string& name)
{
    const size_t dot = name.rfind(".png");
    return draw(dot == std::string::npos ? name : name.substr(0, dot));
}

std::string themedPng(const std::string& name)
{
    const Picture picture = themed(name);
    return fixtures::pngBytes(picture.width, picture.height, picture.pixels, true);
}

void load(SampleBundle& bundle, const std::string& name)
{
    bundle.download(name, themedPng(name));
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    cache->removeTextureForKey(name.c_str());
    EXPECT_NE(cache->addImage(name.c_str()), nullptr) << name;
}

void loadCityArt(SampleBundle& bundle)
{
    for (const char* name : kCityArt) load(bundle, std::string(name) + ".png");
}

}  // namespace city_art
