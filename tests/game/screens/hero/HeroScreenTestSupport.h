#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/StringResCache.h"
#include "framework/ui/BrennmarPopupLayer.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIPopupLayer.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "screens/GameScreens.h"
#include "support/ScreenSnapshot.h"

// The hero area's screens on a plain game screen, with the game's areas registered as the
// application registers them, a player with a hero, and placeholder art for every image they draw.
class HeroScreenTest : public CityPopupTest
{
protected:
    void SetUp() override
    {
        CityPopupTest::SetUp();
        if (HasFatalFailure()) return;
        registerWatchedGameScreens();
        Player* player = Player::sharedPlayer();
        Hero* hero = Hero::create();
        hero->setId(3);
        hero->setLevel(10);
        player->setHero(hero);
        hero->release();
        player->setName(CCString::create("Ada"));
        player->setGold(500);
        // The art in the shapes of the game's theme, over the city fixture's flat plates.
        for (const char* image : {"bg_button_3.png", "bg_button_5.png", "bg_button_6.png", "bg_button_7.png",
                                  "bg_text_1.png", "bg_text_9.png", "bg_text_10.png", "bg_text_11.png", "bg_text_13.png"})
            redraw(image, 48, 16, kBlue);
        for (const char* image :
             {"frame_quality_0.png", "frame_face.png", "frame_face_prisoner.png", "tag_vip.png", "tag_white_circle.png",
              "tag_locked.png", "face_weapon.png", "face_armor.png", "face_helmet.png", "face_boot.png",
              "face_necklace.png", "face_ring.png", "face_mask.png", "face_mask_full.png", "hero_skill_1.png",
              "hero_skill_2.png", "hero_skill_3.png", "bg_hero_skill_0.png", "bg_item_1.png", "bg_item_2.png",
              "bg_item_3.png", "bg_item_4.png", "bg_item_5.png", "bg_item_6.png", "bg_item_7.png", "bg_item_11.png",
              "mface_3.png", "frame_mask.png", "frame_mask_red.png", "button_close.png", "button_help.png"})
            redraw(image, 32, 32, kBlue);
        // The item detail's panel is light, under brown text.
        redraw("bg_popup_14.png", 48, 32, fixtures::Rgba{214, 204, 184, 255});
        // The dark panels as the theme draws them: the red of a short price is made to be read on them.
        for (const char* image : {"bg_popup_1.png", "bg_popup_2.png", "bg_popup_25.png"})
            city_art::load(data->bundle, image);
        redraw("bg_text_14.png", 48, 26, kSlate);
        redraw("title_text_bg_1.png", 72, 12, kBlue);
        redraw("title_text_bg_3.png", 72, 12, kBlue);
        // The theme's list rows are light.
        redraw("bg_table_item_0.png", 32, 32, fixtures::Rgba{214, 204, 184, 255});
        redraw("bar_bg_3.png", 40, 4, kBlue);
        redraw("bar_purple.png", 40, 4, kBlue);
        redraw("line_white_h.png", 32, 2, kBlue);
        redraw("line_white_v.png", 2, 32, kBlue);
        redraw("bg_empty.png", 48, 32, fixtures::Rgba{0, 0, 0, 0});
        redraw("char_map_red.png", 340, 52, kBlue);
    }

    // An image of the size in place of whatever the cache held under its name.
    void redraw(const std::string& name, int width, int height, fixtures::Rgba colour)
    {
        CCTextureCache::sharedTextureCache()->removeTextureForKey(name.c_str());
        placeholder(name, width, height, colour);
    }

    static Hero* hero() { return Player::sharedPlayer()->getHero(); }

    // Sets the player's items: pairs of id and count.
    static void setItems(const std::vector<std::pair<int32_t, int32_t>>& items)
    {
        Wire list = Wire().i32(static_cast<int32_t>(items.size()));
        for (const auto& [id, count] : items) list.i32(id).i32(count);
        MISocketBuffer* buffer = list.buffer();
        Player::sharedPlayer()->readItems(buffer);
        buffer->release();
    }

    // Shows the popup made by the seam and lets it open.
    template <typename Popup>
    Popup* open(const char* seam, int32_t value = 0, CCObject* object = nullptr)
    {
        EXPECT_TRUE(ScreenSeams::showPopup(seam, value, object)) << seam;
        settle();
        return shown<Popup>();
    }

    // The topmost open popup of the type on the current screen (not one closing), or null.
    template <typename Popup>
    static Popup* shown()
    {
        MIMainLayer* layer = MIMainLayer::getCurrentMainLayer();
        CCArray* children = layer != nullptr ? layer->getChildren() : nullptr;
        Popup* top = nullptr;
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            auto* popup = dynamic_cast<Popup*>(children->objectAtIndex(i));
            if (popup != nullptr && popup->isVisible() && !popup->isClosing() &&
                (top == nullptr || popup->getZOrder() >= top->getZOrder()))
                top = popup;
        }
        return top;
    }

    // Closes the popup and waits until it has left.
    void closePopup(BrennmarPopupLayer* popup)
    {
        if (popup == nullptr) return;
        // What shows below a popup that just closed is looked over before this one goes too.
        settle();
        popup->onCloseButton();
        settle();
        settle();
    }

    // Answers the message box with the tag as its button would.
    void answerBox(int button, int tag)
    {
        removeMessageBoxes(screen);
        screen->handleMessageResult(button, tag, nullptr);
    }

    void snapshot(const std::string& name)
    {
        settle();
        writeScreenSnapshot(name);
    }
};
