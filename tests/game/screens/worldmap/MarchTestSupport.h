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
#include "screens/main/GameHooks.h"
#include "support/ScreenSnapshot.h"

// The march and army screens over the map, with the player's troops.
class MarchScreenTest : public MapItemPopupTest
{
protected:
    void TearDown() override
    {
        for (CCObject* object : m_kept) object->release();
        m_kept.clear();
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
