#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "SocketServerTest.h"
#include "core/CCArray.h"
#include "data/troops/TroopCache.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapItem.h"
#include "model/map/WorldMapItemCamp.h"
#include "model/map/WorldMapItemCity.h"
#include "protocol/army/TroopParam.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "protocol/troops/ProtocolBuildingTrainTroop.h"

// Requests about the world map against the local server: the window as the client reads it and
// the cells in it the tests aim at. Objects the helpers make live as long as the test.
class MapServerTest : public SocketServerTest
{
protected:
    ~MapServerTest() override
    {
        for (CCObject* object : m_held) object->release();
    }

    template <class T>
    T* held(T* object)
    {
        m_held.push_back(object);
        return object;
    }

    // The window around a place after a map query; null when the reply did not read whole.
    WorldMap* window(int32_t row, int32_t column)
    {
        WorldMap* map = held(WorldMap::create());
        auto* query = new ProtocolMapQuery(map, row, column);
        const bool read = exchange(query, Wire().i32(40601).i32(row).i32(column));
        const bool ok = read && query->getResult() == 0;
        query->release();
        return ok ? map : nullptr;
    }

    // The cell of a type nearest to a place that passes the test; null when the window has none.
    template <class T = WorldMapItem, class Test>
    T* nearest(WorldMap* map, int32_t type, int32_t row, int32_t column, Test test)
    {
        T* best = nullptr;
        int64_t bestDistance = 0;
        for (int32_t r = map->getOriginRow(); r < map->getOriginRow() + map->getRowCount(); ++r) {
            for (int32_t c = map->getOriginColumn(); c < map->getOriginColumn() + map->getColumnCount(); ++c) {
                auto* item = dynamic_cast<T*>(map->getItem(r, c));
                if (item == nullptr || item->getType() != type || !test(item)) continue;
                const int64_t distance = std::abs(int64_t{r} - row) + std::abs(int64_t{c} - column);
                if (best == nullptr || distance < bestDistance) {
                    best = item;
                    bestDistance = distance;
                }
            }
        }
        return best;
    }
    template <class T = WorldMapItem>
    T* nearest(WorldMap* map, int32_t type, int32_t row, int32_t column)
    {
        return nearest<T>(map, type, row, column, [](T*) { return true; });
    }

    // A target of each march kind near the player's city: the nearest site, lair, city of someone
    // else's and camp, and land a little way off; null where the window has none.
    struct Targets
    {
        WorldMapItem* site = nullptr;
        WorldMapItem* lair = nullptr;
        WorldMapItemCity* city = nullptr;
        WorldMapItemCamp* camp = nullptr;
        WorldMapItem* land = nullptr;
        bool all() const { return site && lair && city && camp && land; }
    };
    Targets targetsNear(WorldMap* map, Player* player)
    {
        const int32_t row = player->getCityY();
        const int32_t column = player->getCityX();
        const int64_t self = player->getPlayerId();
        Targets targets;
        targets.site = nearest(map, 1, row, column);
        targets.lair = nearest(map, 2, row, column);
        targets.city = nearest<WorldMapItemCity>(map, 0, row, column,
                                                 [&](WorldMapItemCity* c) { return c->getOwner()->getPlayerId() != self; });
        targets.camp = nearest<WorldMapItemCamp>(map, 3, row, column);
        targets.land = nearest(map, -1, row + 2, column + 2);
        return targets;
    }

    // A troop list of one kind, as the march preparation builds it.
    CCArray* troops(int32_t troop, int32_t count)
    {
        CCArray* list = held(new CCArray());
        auto* param = new TroopParam(TroopCache::sharedTroopCache()->getTroop(troop), count);
        list->addObject(param);
        param->release();
        return list;
    }

    // Trains swordsmen (troop 1) in the city, the client's player paying as the server says.
    void trainSwordsmen(int32_t count)
    {
        auto* train = new ProtocolBuildingTrainTroop(1, count);
        EXPECT_TRUE(exchange(train, Wire().i32(40512).i32(1).i32(count)));
        EXPECT_EQ(train->getResult(), 0);
        train->release();
    }

    // Lets the player have `more` armies out at once than his city allows, by a boost of the
    // march count that outlasts the test: for tests of several armies out together.
    void allowMoreMarches(int64_t playerId, int32_t more) { boost(playerId, kMarchCountEffect, more); }
    // Lets the player's marches take `times` as many troops as his city allows, by a boost of the
    // troop size that outlasts the test: for tests of armies larger than a new city's.
    void allowLargerMarches(int64_t playerId, int32_t times) { boost(playerId, kTroopSizeEffect, (times - 1) * 1000); }

    // Lets the server's clock run on and wakes its loop, so that what fell due is pushed.
    std::vector<WireBytes> runClock(int64_t ms)
    {
        serverNow += ms;
        client->pushes().clear();
        EXPECT_TRUE(client->exchange(Wire().i32(40603).bytes()).has_value());
        // A keep-alive's reply comes from a later pass than every push of the one that woke.
        EXPECT_TRUE(client->exchange(Wire().i32(0).bytes()).has_value());
        std::vector<WireBytes> pushes = std::exchange(client->pushes(), {});
        return pushes;
    }

    // Puts the session's player into the open sample alliance (id 1): only allies join a rally
    // or garrison a city.
    static bool joinOpenAlliance(ServerSocketClient& via)
    {
        const std::optional<WireBytes> joined = via.exchange(Wire().i32(40303).i64(1).bytes());
        return joined.has_value() && joined->size() >= 12 && readBigEndian32(joined->data() + 4) == 0 &&
               readBigEndian32(joined->data() + 8) == 1;
    }

    // Opens a slot of a rally for any member, with the rally item (a War Horn) given to the
    // session's player first: a member's army joins a rally only into an open slot.
    void openRallySlot(int64_t opener, const Wire& rallyAt, ServerSocketClient* via = nullptr, int32_t slot = 0)
    {
        service().player(static_cast<size_t>(service().findPlayerId(opener))).items.add(kRallyItem, 1);
        const std::optional<WireBytes> unlocked =
            (via != nullptr ? via : client.get())->exchange(Wire().i32(40321).add(rallyAt).i32(slot).i32(0).bytes());
        ASSERT_TRUE(unlocked.has_value());
        ASSERT_GE(unlocked->size(), 8u);
        EXPECT_EQ(readBigEndian32(unlocked->data() + 4), 0);
    }

private:
    static constexpr int32_t kRallyItem = 3000;
    static constexpr int32_t kTroopSizeEffect = 28;
    static constexpr int32_t kMarchCountEffect = 48;
    static constexpr int64_t kBoostLasts = 365LL * 86400000;

    void boost(int64_t playerId, int32_t effect, int32_t value)
    {
        ServerPlayer& player = service().player(static_cast<size_t>(service().findPlayerId(playerId)));
        player.hero.boosts.push_back({effect, value, serverNow.load() + kBoostLasts});
    }

    std::vector<CCObject*> m_held;
};
