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

// The wonder and noble-title screens on a game screen with the areas registered, and the wonder's
// records as the server sends them.
class WonderScreenTest : public SettingsScreenTest
{
public:
    // A player's short summary as the server sends it.
    static Wire summary(int64_t id, const std::string& name)
    {
        return Wire().i64(id).i32(0).str(name).str("").i32(0).i32(1).i32(2).i32(0).i32(0).i32(0);
    }

protected:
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
