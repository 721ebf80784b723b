#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "service/ServerStore.h"
#include "support/TemporaryFolder.h"

namespace {

// Counts what SQLite compiles: the authorizer is asked at each prepare, never at a step.
int countCompile(void* count, int, const char*, const char*, const char*, const char*)
{
    ++*static_cast<int*>(count);
    return SQLITE_OK;
}

// A change to every table family the store writes itself or hands to the families' stores.
void changeEverything(ServerPlayer& p, int32_t round)
{
    p.food += round;
    p.buildings = {{1, round}, {2, 1}};
    p.researches = {{round, 1}};
    p.orders = {{round, 0, 1, 2, 1000 * round, 500}};
    p.troops = {{round, 10, 1}};
    p.map.bookmarks = {{"camp " + std::to_string(round), round, round + 1}};
    p.settings.checkIns = round;
    p.campaign.levels[round].stars = 2;
    p.campaign.chests[round] = 1;
    p.items.add(round, 3);
    p.hero.skills[round] = 1;
    p.gear.gearEssence = round;
    p.gear.crafts[round] = 1;
    p.shop.bought[round] = 1;
    p.allianceHelp.asked = {{round, {7}}};
}

// Every save prepares its statements once: later saves, alone or as units of a pass, run the kept
// ones and write what they should.
TEST(StoreStatementTest, SavesAfterTheFirstCompileNoStatementAndStillWriteEveryFamily)
{
    TemporaryFolder folder;
    const std::string path = folder.file("players.sqlite");
    ServerPlayer player;
    {
        ServerStore store(path);
        ASSERT_TRUE(store.ok()) << store.error();
        // Set before the first saves: setting it expires every statement prepared until then.
        int compiled = 0;
        sqlite3_set_authorizer(store.database(), countCompile, &compiled);
        player.id = 1;
        player.username = "kept";
        changeEverything(player, 1);
        ASSERT_TRUE(store.save(player));
        store.beginPass();
        changeEverything(player, 2);
        ASSERT_TRUE(store.save(player));
        ASSERT_TRUE(store.endPass());

        compiled = 0;
        changeEverything(player, 3);
        EXPECT_TRUE(store.save(player));
        store.beginPass();
        changeEverything(player, 4);
        EXPECT_TRUE(store.save(player));
        EXPECT_TRUE(store.endPass());
        sqlite3_set_authorizer(store.database(), nullptr, nullptr);
        EXPECT_EQ(compiled, 0);
    }
    ServerStore reopened(path);
    const std::vector<ServerPlayer> saved = reopened.load();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0] == player);
}

}  // namespace
