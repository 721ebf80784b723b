/*
 * Checks the item counts a player holds, first in memory and then through a save and load of the
 * store.
 */
#include <gtest/gtest.h>

#include <limits>

#include "items/ServerItems.h"
#include "service/ServerStore.h"

namespace {

TEST(ServerItemsTest, TakesOnlyWhatIsHeldAndNeverGoesBelowZero)
{
    ServerItems items;
    items.add(7, 3);
    // Adding zero or a negative amount changes nothing, so the count stays 3.
    items.add(7, 0);
    items.add(7, -5);
    EXPECT_EQ(items.count(7), 3);

    // Asking for 4 of 3 is refused whole, not filled in part.
    EXPECT_FALSE(items.take(7, 4));
    EXPECT_EQ(items.count(7), 3);
    EXPECT_FALSE(items.take(7, -1));
    EXPECT_FALSE(items.take(8, 1));
    // Taking none succeeds even for an item never held.
    EXPECT_TRUE(items.take(8, 0));

    EXPECT_TRUE(items.take(7, 2));
    EXPECT_EQ(items.count(7), 1);
    EXPECT_TRUE(items.take(7, 1));
    EXPECT_EQ(items.count(7), 0);
    EXPECT_TRUE(items.all().empty()) << "a used-up item leaves no row of zero";

    items.add(9, std::numeric_limits<int64_t>::max());
    items.add(9, 10);
    EXPECT_EQ(items.count(9), std::numeric_limits<int64_t>::max()) << "counts stop at the top, never wrap";
}

TEST(ServerItemsTest, ItemsAreSavedWithTheirPlayerAndReplacedWhole)
{
    // An in-memory SQLite database, so the test leaves no file.
    ServerStore store(":memory:");
    ASSERT_TRUE(store.ok()) << store.error();
    ServerPlayer player;
    player.id = 1;
    player.username = "u";
    player.items.add(1001, 5);
    player.items.add(2002, 1);
    ASSERT_TRUE(store.save(player));
    ASSERT_TRUE(player.items.take(2002, 1));
    // The second save must also remove the stored row of 2002, which the player no longer has.
    ASSERT_TRUE(store.save(player));

    const std::vector<ServerPlayer> loaded = store.load();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].items.all(), player.items.all());
    EXPECT_EQ(loaded[0].items.count(1001), 5);
    EXPECT_EQ(loaded[0].items.count(2002), 0);
}

}  // namespace
