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
#include "game/screens/common/ThemeInPlace.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "screens/GameScreens.h"
#include "support/ScreenSnapshot.h"

// The hero area's screens on a plain game screen, with the game's areas registered as the
// application registers them, a player with a hero, and the generated theme drawing every picture.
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
        // The city fixture's flat pictures go: the generated theme draws them all.
        putThemeInPlace(data->bundle.home.file("data/brennmar/"));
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
