#pragma once

#include <string>

#include "core/CCArray.h"
#include "data/city/Wonder.h"
#include "data/city/WonderTitleData.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "game/screens/other/SettingsScreenTestSupport.h"
#include "model/Player.h"

// The wonder and noble-title screens on a game screen with the areas registered, the wonder's
// records as the server sends them and the art the screens draw with.
class WonderScreenTest : public SettingsScreenTest
{
public:
    // A player's short summary as the server sends it.
    static Wire summary(int64_t id, const std::string& name)
    {
        return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(1).i32(2).i32(0).i32(0).i32(0);
    }

protected:
    void SetUp() override
    {
        SettingsScreenTest::SetUp();
        if (HasFatalFailure()) return;
        const struct
        {
            const char* name;
            int w, h;
            fixtures::Rgba colour;
        } images[] = {
            {"bg_popup_27.png", 96, 80, {100, 80, 60, 255}},    {"bg_title_king.png", 16, 16, {220, 180, 40, 255}},
            {"bg_red_circle.png", 8, 8, {220, 30, 30, 255}},     {"bg_text_10.png", 48, 8, {60, 40, 20, 255}},
            {"bg_text_1.png", 48, 8, {60, 40, 20, 255}},         {"frame_face.png", 16, 16, {230, 230, 230, 80}},
            {"bg_table_item_0.png", 48, 16, {236, 226, 204, 255}}, {"prestige_1.png", 16, 16, {160, 120, 60, 255}},
            {"prestige_2.png", 16, 16, {180, 140, 60, 255}},     {"prestige_3.png", 16, 16, {200, 160, 60, 255}},
            {"title_marshal.png", 16, 16, {160, 60, 60, 255}},   {"title_treasurer.png", 16, 16, {60, 160, 60, 255}},
            {"title_fool.png", 16, 16, {60, 60, 160, 255}},      {"bg_army_status_attack_wonder.png", 16, 16, {200, 60, 60, 255}},
            {"bg_army_status_attack_city.png", 16, 16, {200, 60, 60, 255}},
        };
        for (const auto& image : images) loadArt(image.name, image.w, image.h, image.colour);
    }

    // Autoreleased.
    static Player* summaryPlayer(int64_t id, const std::string& name)
    {
        MISocketBuffer* buffer = summary(id, name).buffer();
        Player* player = Player::createSummary(buffer);
        buffer->release();
        // Held by the popup it is handed to; the pool lets the test's reference go.
        if (player != nullptr) player->autorelease();
        return player;
    }

    // The wonder's state record: vacant, or held by the alliance with Rex (id 9) as king; then
    // the enemy count, the tax flag and the milliseconds of control and truce left (-1 none).
    static Wire vacantWonder(int64_t truceLeft = -1)
    {
        return Wire().i32(0).i32(0).i32(0).i64(0).i64(truceLeft);
    }
    static Wire heldWonder(int32_t enemies, bool tax, int64_t controlLeft, int64_t truceLeft)
    {
        return Wire().i32(1).str("Wolves").i32(1).add(summary(9, "Rex")).i32(12).i32(enemies).i32(tax ? 1 : 0)
            .i64(controlLeft).i64(truceLeft);
    }
    // Autoreleased.
    static Wonder* wonderOf(const Wire& record)
    {
        auto* wonder = new Wonder();
        MISocketBuffer* buffer = record.buffer();
        EXPECT_TRUE(wonder->readFromBuffer(buffer));
        buffer->release();
        wonder->autorelease();
        return wonder;
    }

    // A title as the title list carries it, held by the player or by nobody. Autoreleased.
    static WonderTitleData* titleOf(int32_t id, int64_t holderId = -1, const std::string& holder = "")
    {
        Wire record;
        if (holderId == -1) {
            record.i32(0);
        } else {
            record.i32(1).add(summary(holderId, holder));
        }
        record.i32(id);
        auto* title = new WonderTitleData();
        MISocketBuffer* buffer = record.buffer();
        EXPECT_TRUE(title->readFromBuffer(buffer));
        buffer->release();
        title->autorelease();
        return title;
    }

    void pressButton(ButtonLabelTTF* button)
    {
        ASSERT_NE(button, nullptr);
        press(button->getMenuItem());
    }

    static bool shows(CCNode* node, const std::string& text)
    {
        for (const std::string& shown : visibleTexts(node))
            if (shown == text) return true;
        return false;
    }
};
