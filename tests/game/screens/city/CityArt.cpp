#include "game/screens/city/CityArt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine.h"
#include "game/data/DataTestSupport.h"
#include "support/SourceTree.h"

namespace city_art {

namespace {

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

std::string themedPng(const std::string& name)
{
    const std::string theme = SourceTree::placeholderArt();
    std::ifstream file(theme + name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(theme.empty() || bytes.empty()) << "the generated theme has no " << name;
    return bytes;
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
