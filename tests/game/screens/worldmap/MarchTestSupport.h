#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/CCArray.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "data/troops/TroopData.h"
#include "framework/ui/MIPopupLayer.h"
#include "framework/ui/ToastSprite.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "model/army/TroopArmy.h"
#include "screens/GameScreens.h"
#include "screens/main/GameHooks.h"
#include "screens/worldmap/WorldMapScreens.h"
#include "support/ScreenSnapshot.h"

// The march and army screens over the map: the real seams, the art they load and the player's
// troops.
class MarchScreenTest : public MapItemPopupTest
{
protected:
    void SetUp() override
    {
        MapItemPopupTest::SetUp();
        if (HasFatalFailure()) return;
        // The cell popups' fixture puts stand-ins on the seams this area serves itself; the other
        // areas serve what the march screens show of theirs (the army details' troop cells).
        registerGameScreens();
        // Prices read the player's holdings through the game's hooks, as in the application.
        installGameHooks();
        for (const char* image :
             {"bar_green.png", "bar_thumb_0.png", "bg_rally_duration_none.png",
              "bg_rally_duration_minute.png", "bg_rally_duration_hour.png", "bg_slot_locked.png",
              "bg_slot_unlocked.png", "bg_army_status_attack_lair.png", "bg_army_status_harvest.png",
              "bg_army_status_camp.png", "bg_army_status_attack_city.png"})
            placeholder(image, 32, 16, kGreen);
        // The theme's rows are light, under dark texts.
        CCTextureCache::sharedTextureCache()->removeTextureForKey("bg_table_item_0.png");
        placeholder("bg_table_item_0.png", 32, 16, fixtures::Rgba{235, 225, 200, 255});
        // Tabs are dark under their light texts.
        for (const char* tab : {"bg_button_5.png", "bg_button_6.png"}) placeholder(tab, 32, 16, fixtures::Rgba{40, 40, 90, 255});
        // A quality frame is a square ring around the picture in it.
        {
            std::vector<fixtures::Rgba> ring(32 * 32, fixtures::Rgba{0, 0, 0, 0});
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if (x < 3 || y < 3 || x > 28 || y > 28) ring[y * 32 + x] = fixtures::Rgba{200, 160, 40, 255};
            CCTextureCache::sharedTextureCache()->removeTextureForKey("frame_quality_0.png");
            data->bundle.download("frame_quality_0.png", fixtures::pngBytes(32, 32, ring, true));
            ASSERT_NE(CCTextureCache::sharedTextureCache()->addImage("frame_quality_0.png"), nullptr);
        }
        // Invisible buttons are invisible.
        CCTextureCache::sharedTextureCache()->removeTextureForKey("bg_empty.png");
        placeholder("bg_empty.png", 4, 4, fixtures::Rgba{0, 0, 0, 0});
        CCArray* troops = TroopCache::sharedTroopCache()->getTroops();
        for (unsigned int i = 0; i < troops->count(); ++i) {
            auto* troop = static_cast<Troop*>(troops->objectAtIndex(i));
            if (troop->getImage() == nullptr) continue;
            // Troop pictures are square.
            CCTextureCache::sharedTextureCache()->removeTextureForKey(troop->getImage()->getCString());
            placeholder(troop->getImage()->getCString(), 32, 32, kGreen);
        }
    }

    void TearDown() override
    {
        for (CCObject* object : m_kept) object->release();
        m_kept.clear();
        removeGameHooks();
        MapItemPopupTest::TearDown();
    }

    // A drawn frame, then the picture when snapshots are asked for.
    void snapshot(const std::string& name)
    {
        tick();
        writeScreenSnapshot(name);
    }

    // Kept alive until the test ends (frames drain the autorelease pool).
    template <typename Object>
    Object* keep(Object* object)
    {
        object->retain();
        m_kept.push_back(object);
        return object;
    }

    void hold(const std::vector<std::pair<int32_t, int32_t>>& troops)
    {
        for (const auto& [id, count] : troops) {
            auto* held = new TroopData();
            held->setTroop(TroopCache::sharedTroopCache()->getTroop(id));
            held->setCount(count);
            Player::sharedPlayer()->getTroops()->addObject(held);
            held->release();
        }
    }

    // The popup on the map, its appearance over.
    template <typename Popup>
    Popup* showOnMap(Popup* popup)
    {
        map->showPopup(popup);
        settle();
        return popup;
    }

    // The army record as the server sends it: amounts, location kind and its place.
    static Wire armyRecord(int32_t own, int32_t total, int32_t kind, const Wire& place = Wire())
    {
        return Wire().i32(own).i32(total).i32(kind).add(place);
    }

    // A new army read from the record, owned by the caller.
    static TroopArmy* army(const Wire& record)
    {
        TroopArmy* made = TroopArmy::create();
        MISocketBuffer* buffer = record.buffer();
        EXPECT_TRUE(made->readFromBuffer(buffer));
        buffer->release();
        return made;
    }

    void removeToasts()
    {
        CCNode* scene = director->getRunningScene();
        while (CCNode* toast = scene->getChildByTag(ToastSprite::kTag)) toast->removeFromParentAndCleanup(true);
    }

    std::vector<CCObject*> m_kept;

    // The map entered with the player's city and nothing else.
    void enterPlainMap() { enterMap(MapRecords::cells({MapRecords::city(57, 57, MapRecords::owner(42, "Me"))})); }
};
