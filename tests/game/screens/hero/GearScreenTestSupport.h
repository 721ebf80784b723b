#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/gear/GearCraftData.h"
#include "data/gear/GearData.h"
#include "framework/ui/CostSprite.h"
#include "game/screens/hero/HeroScreenTestSupport.h"

// The gear screens over the sample gear (gem_max 3, five qualities; kinds 1-6 one per type,
// crafts 1-6 one per type, ten a forging) with the art they draw.
class GearScreenTest : public HeroScreenTest
{
protected:
    struct Piece
    {
        int32_t id;
        int32_t gear;
        int32_t quality = 1;
        int32_t rune = -1;
        bool equipped = false;
        std::vector<int32_t> gems = {0, 0, 0};
    };

    void SetUp() override
    {
        HeroScreenTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* image :
             {"gear_1.png", "gear_2.png", "gear_3.png", "gear_4.png", "gear_5.png", "gear_6.png", "gear_craft_1.png",
              "gear_craft_2.png", "gear_craft_3.png", "gear_craft_4.png", "gear_craft_5.png", "gear_craft_6.png",
              "frame_quality_1.png", "frame_quality_2.png", "frame_quality_3.png", "frame_quality_4.png",
              "frame_dark.png", "face_unknown.png", "tag_equipped.png", "campaign_skill_1.png", "campaign_skill_2.png",
              "tag_star_light.png", "tag_star_gray.png", "tag_star_dark.png", "tag_gear_essence.png", "tag_plus.png",
              "shine_orange.png"})
            redraw(image, 32, 32, kBlue);
        for (const char* image : {"text_level.png", "bg_button_1.png", "bg_button_2.png"}) redraw(image, 48, 16, kBlue);
        redraw("bg_text_0.png", 48, 32, kSlate);
        // Light under the brown texts set on them.
        for (const char* image : {"bg_text_18.png", "bg_table_item_1.png"})
            redraw(image, 48, 32, fixtures::Rgba{214, 204, 184, 255});
        redraw("bar_green.png", 40, 4, kBlue);
        redraw("bar_thumb_0.png", 8, 8, kBlue);
        redraw("char_map_white_frame.png", 17 * 13, 22, kBlue);
        redraw("char_map_white_frame_cross.png", 16, 22, kBlue);
        // Enough to pay for a forging and a rune, so that costs show in their usual colour.
        CostSprite::setSource({[](int32_t) -> int64_t { return 1000000; }, [](int32_t) { return std::string(); }, nullptr});
    }

    void TearDown() override
    {
        CostSprite::setSource({});
        HeroScreenTest::TearDown();
    }

    // The player's gear as a login brings it.
    static void setGears(const std::vector<Piece>& pieces)
    {
        Wire list = Wire().i32(static_cast<int32_t>(pieces.size()));
        for (const Piece& p : pieces) {
            list.i32(p.id);
            for (int32_t gem : p.gems) list.i32(gem);
            list.i32(p.gear).i32(p.quality).i32(p.rune).i32(p.equipped ? 1 : 0);
        }
        MISocketBuffer* buffer = list.buffer();
        Player::sharedPlayer()->readGears(buffer);
        buffer->release();
    }

    // Pairs of craft id and count.
    static void setCrafts(const std::vector<std::pair<int32_t, int32_t>>& crafts)
    {
        Player::sharedPlayer()->getGearCrafts()->removeAllObjects();
        Wire list = Wire().i32(static_cast<int32_t>(crafts.size()));
        for (const auto& [id, count] : crafts) list.i32(id).i32(count);
        MISocketBuffer* buffer = list.buffer();
        Player::sharedPlayer()->readGearCrafts(buffer);
        buffer->release();
    }

    static Wire pieceRecord(const Piece& p)
    {
        Wire record = Wire().i32(p.id);
        for (int32_t gem : p.gems) record.i32(gem);
        return record.i32(p.gear).i32(p.quality).i32(p.rune).i32(p.equipped ? 1 : 0);
    }

    static GearData* gear(int32_t id) { return Player::sharedPlayer()->getGear(id); }

    bool played(const std::string& effect) const
    {
        return std::find(facade->effects.begin(), facade->effects.end(), effect) != facade->effects.end();
    }
};
