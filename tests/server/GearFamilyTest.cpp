/*
 * Drives a started server with gear requests (forging, wearing, breaking, changing runes, setting
 * and merging gems, asking where a material drops) and compares both the error code and what the
 * client's Player holds afterwards. The steps of a table mostly share one player, so a row's
 * expected stocks include the effects of the rows above it, and reordering rows changes the right
 * answers. Money, items and hero level are set up by editing the stored database between two
 * logins. Some tests then restart the server to see that the outcome was stored and not just held
 * in memory.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "SocketServerTest.h"
#include "core/CCArray.h"
#include "data/campaign/Level.h"
#include "data/gear/Gear.h"
#include "data/gear/GearCraft.h"
#include "data/gear/GearCraftData.h"
#include "data/gear/GearData.h"
#include "data/items/Item.h"
#include "model/Hero.h"
#include "model/campaign/CampaignData.h"
#include "model/campaign/LevelData.h"
#include "protocol/campaign/ProtocolQueryObtain.h"
#include "protocol/gear/ProtocolGearBreak.h"
#include "protocol/gear/ProtocolGearEmbed.h"
#include "protocol/gear/ProtocolGearEmbedGem.h"
#include "protocol/gear/ProtocolGearForge.h"
#include "protocol/gear/ProtocolGearRemoveGem.h"
#include "protocol/gear/ProtocolGearUse.h"
#include "protocol/gear/ProtocolGemMerge.h"

namespace {

// Sample crafts: 1 weapon (1 000 silver), 2 armor (2 000), 3 helmet (4 000), ten a
// forging; essence costs 0,10,20,40,80 and weights 50,30,12,6,2 for the five qualities, at most
// 100 essence. A new player holds 20 of each craft, 100 gear essence and 1000 rune essence. Armor
// needs the stronghold at level 3; tier 1 runes cost 100 to change.
class GearFamilyTest : public SocketServerTest
{
protected:
    // Registers a player and gives it silver, items and its hero's level in the stored database,
    // as if earned.
    Player* enterWith(const std::string& user, int64_t silver, const std::vector<std::pair<int32_t, int32_t>>& items = {},
                      int32_t heroLevel = 1)
    {
        // The first login serves to create the player and learn its id. The rows are edited while
        // the server is stopped, and the restarted server then reads them. Callers must use the
        // Player of the second login, which is the one returned here, and must check it for null.
        start();
        Player* player = logIn(channelRegister(user));
        if (player == nullptr) return nullptr;
        const int64_t id = player->getPlayerId();
        stop();
        sqlite3* db = nullptr;
        // Fatal ASSERT macros need a function returning void, so this helper records failures with
        // EXPECT and carries on.
        EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        std::string sql = "UPDATE players SET silver = " + std::to_string(silver) + " WHERE id = " + std::to_string(id) + ";";
        sql += "UPDATE heroes SET level = " + std::to_string(heroLevel) + " WHERE player = " + std::to_string(id) + ";";
        for (const auto& [item, count] : items)
            sql += "INSERT INTO items (player, item, count) VALUES (" + std::to_string(id) + ", " + std::to_string(item) +
                   ", " + std::to_string(count) + ");";
        // The statements run in turn and stop at the first that fails, so one bad row leaves the
        // later ones undone. An UPDATE that matches no row still gives SQLITE_OK; a wrong id would
        // show up later, in the values the player logs in with.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        start();
        return logIn(channelLogin(user));
    }

    // Forges and returns the result and error code, with the new piece (null on a refusal).
    std::pair<int32_t, GearData*> forge(int32_t craft, int32_t essence, int32_t* lacking = nullptr)
    {
        auto* request = new ProtocolGearForge(craft, essence);
        EXPECT_TRUE(exchange(request, Wire().i32(40351).i32(craft).i32(essence)));
        // Success becomes 0 and a refusal its error code, so that one number can be compared in
        // the tables. Everything needed from the request is read before its release.
        const int32_t error = request->getResult() == 0 ? 0 : request->getErrorCode();
        GearData* gear = request->getGear();
        if (lacking != nullptr) *lacking = request->getLackingId();
        request->release();
        return {error, gear};
    }

    // Takes over the caller's reference: pass a freshly created request and do not touch it
    // afterwards. The bytes are the request's code followed by its fields in wire order.
    template <typename Request>
    int32_t send(Request* request, const Wire& bytes)
    {
        EXPECT_TRUE(exchange(request, bytes));
        const int32_t error = request->getResult() == 0 ? 0 : request->getErrorCode();
        request->release();
        return error;
    }

    static int32_t crafts(Player* player, int32_t craft)
    {
        // A craft without an entry counts as 0, the same as an entry that has run out.
        GearCraftData* held = player->getGearCraft(craft);
        return held != nullptr ? held->getCount() : 0;
    }
};

TEST_F(GearFamilyTest, ForgingPaysAndDrawsTheQualityFromTheWeightsAndIsKeptAcrossARestart)
{
    ASSERT_FALSE(data.failed);
    // 6000 silver and 20 armor crafts pay for two coats: silver goes 6000, 4000, 2000 and crafts
    // 20, 10, 0. The 2000 left are then too little for a helmet at 4000, which gives the silver
    // refusal its case.
    Player* player = enterWith("forge", 6000);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(crafts(player, 2), 20);
    EXPECT_EQ(player->getGearEssence(), 100);

    const struct
    {
        const char* name;
        int32_t craft;
        int32_t essence;
        int32_t error;
        int32_t lacking;
        // One more than the number of quality costs the essence reaches. With 0 essence only the
        // cost 0 is reached, so the draw starts at 2; with 70 the costs 0, 10, 20 and 40 are
        // reached, so just 5 remains.
        int32_t lowestQuality;  // of the forged piece
        int32_t armorCrafts;    // held after it
        int32_t essenceLeft;
        int64_t silver;
    } cases[] = {
        // Without essence the cheapest quality, whose cost is 0, is already passed.
        {"plain", 2, 0, 0, 0, 2, 10, 100, 6000 - 2000},
        // 70 essence carries the piece past all qualities but the best.
        {"special", 2, 70, 0, 0, 5, 0, 30, 6000 - 4000},
        {"no materials left", 2, 0, 20013, 800600, 0, 0, 30, 6000 - 4000},
        {"more essence than held", 1, 50, 20013, 800012, 0, 0, 30, 6000 - 4000},
        {"more essence than the craft takes", 3, 101, 20004, 0, 0, 0, 30, 6000 - 4000},
        {"silver short", 3, 0, 20013, 800002, 0, 0, 30, 6000 - 4000},
        {"an unknown craft", 99, 0, 20004, 0, 0, 0, 30, 6000 - 4000},
    };
    // The row with 101 essence is short of silver and of essence as well, yet expects 20004: the
    // craft's limit is checked ahead of what the player holds.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = player->getGears()->count();
        int32_t lacking = -1;
        const auto [error, gear] = forge(c.craft, c.essence, &lacking);
        EXPECT_EQ(error, c.error);
        if (c.error == 0) {
            ASSERT_NE(gear, nullptr);
            ASSERT_NE(gear->getGear(), nullptr);
            EXPECT_EQ(gear->getGear()->getType(), 1);
            // The quality is drawn at random, so a range is checked, except at 70 essence, where
            // both bounds are 5.
            EXPECT_GE(gear->getQuality(), c.lowestQuality);
            EXPECT_LE(gear->getQuality(), 5);
            EXPECT_EQ(player->getGears()->count(), before + 1);
        } else {
            EXPECT_EQ(player->getGears()->count(), before);
        }
        // The missing material is compared for this error alone; the 0 in the other rows is a
        // filler and not an expectation.
        if (c.error == 20013) {
            EXPECT_EQ(lacking, c.lacking);
        }
        EXPECT_EQ(crafts(player, 2), c.armorCrafts);
        EXPECT_EQ(player->getGearEssence(), c.essenceLeft);
        EXPECT_EQ(player->getSilver(), c.silver);
    }

    // After the restart the old Player is stale, so the variable is set again from a new login
    // before anything is read.
    stop();
    start();
    player = logIn(channelLogin("forge"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getGears()->count(), 2U);
    EXPECT_EQ(crafts(player, 2), 0);
    EXPECT_EQ(crafts(player, 3), 20);
    EXPECT_EQ(player->getGearEssence(), 30);
    // The second piece forged is the one made with 70 essence, so index 1 also shows that the
    // stored order of the pieces is kept.
    EXPECT_EQ(static_cast<GearData*>(player->getGears()->objectAtIndex(1))->getQuality(), 5);
}

// Two swords at ten crafts each use up all 20 sword crafts, so the table starts at 0 and the 5
// that come back from breaking stand out. The silver does not fit in 32 bits.
TEST_F(GearFamilyTest, WearingBreakingAndRunesFollowTheRules)
{
    ASSERT_FALSE(data.failed);
    // A hero of level 2, whom the level 7 sword fits.
    Player* player = enterWith("wear", 20000000000, {}, 2);
    ASSERT_NE(player, nullptr);
    // Two swords, then a coat of armor the stronghold is too low for.
    const int32_t first = forge(1, 0).second->getId();
    const int32_t second = forge(1, 0).second->getId();
    const int32_t armor = forge(2, 0).second->getId();
    auto use = [&](int32_t id, int32_t action) {
        // Pieces are named by id and looked up at each use, because breaking one removes it from
        // the player and a kept pointer could outlive it.
        GearData* gear = player->getGear(id);
        if (gear == nullptr) {
            // A piece the server never gave: the client's request names it all the same.
            gear = new GearData();
            gear->setId(id);
            // Gives up this function's reference to the pool, so the stand-alone piece needs no
            // release of its own after the request is done.
            gear->autorelease();
        }
        return send(new ProtocolGearUse(gear, action), Wire().i32(40355).i32(id).i32(action));
    };
    auto breakDown = [&](int32_t id) {
        // The bytes carry just the id; the second constructor argument has no field of its own
        // here.
        return send(new ProtocolGearBreak(id, 0), Wire().i32(40352).i32(id));
    };
    const struct
    {
        const char* name;
        // Each step is a closure run inside the loop, not while the table is built, so it acts on
        // the state left by the row before.
        std::function<int32_t()> step;
        int32_t error;
        std::vector<int32_t> worn;
        int32_t swordCrafts;
    } cases[] = {
        {"put on the first sword", [&] { return use(first, 1); }, 0, {first}, 0},
        {"the second takes its place", [&] { return use(second, 1); }, 0, {second}, 0},
        {"armor above the stronghold", [&] { return use(armor, 1); }, 20013, {second}, 0},
        {"a worn piece is not broken", [&] { return breakDown(second); }, 20023, {second}, 0},
        {"taken off", [&] { return use(second, 0); }, 0, {}, 0},
        {"broken into half its materials", [&] { return breakDown(second); }, 0, {}, 5},
        {"gone already", [&] { return breakDown(second); }, 20019, {}, 5},
        {"a piece never owned", [&] { return use(77, 1); }, 20004, {}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole gear list is scanned after the step, so a first sword still marked as worn
        // after the second took its place would show as an extra id.
        EXPECT_EQ(c.step(), c.error);
        std::vector<int32_t> worn;
        for (unsigned int i = 0; i < player->getGears()->count(); ++i) {
            auto* gear = static_cast<GearData*>(player->getGears()->objectAtIndex(i));
            if (gear->isEquipped()) worn.push_back(gear->getId());
        }
        EXPECT_EQ(worn, c.worn);
        EXPECT_EQ(crafts(player, 1), c.swordCrafts);
    }
    EXPECT_EQ(player->getGear(second), nullptr);

    // A forged piece comes with a rune; changing it costs the tier's rune essence.
    GearData* sword = player->getGear(first);
    ASSERT_NE(sword->getRune(), nullptr);
    // Rune essence goes from 1000 to 900 for this one change. The new rune is checked for presence
    // only and is not compared with the old one; the unknown piece below must leave the 900 as
    // they are.
    EXPECT_EQ(send(new ProtocolGearEmbed(first, 0), Wire().i32(40354).i32(first)), 0);
    EXPECT_EQ(player->getRuneEssence(), 900);
    EXPECT_NE(player->getGear(first)->getRune(), nullptr);
    EXPECT_EQ(send(new ProtocolGearEmbed(77, 0), Wire().i32(40354).i32(77)), 20004);
    EXPECT_EQ(player->getRuneEssence(), 900);
}

// The sample sword is of level 7 and the bundle's alias 5: its wearer's hero is of level 2 at least.
TEST_F(GearFamilyTest, APieceAboveTheHerosLevelIsNotPutOn)
{
    ASSERT_FALSE(data.failed);
    // The two rows sit on either side of the limit: level 1 is refused and level 2 passes.
    const struct
    {
        int32_t heroLevel;
        int32_t error;
        bool worn;
    } cases[] = {{1, 20025, false}, {2, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroLevel);
        // The database outlives a restart, so each case registers a user of its own.
        const std::string user = "level" + std::to_string(c.heroLevel);
        Player* player = enterWith(user, 1000000, {}, c.heroLevel);
        ASSERT_NE(player, nullptr);
        // Makes sure the level written to the database reached the client; otherwise the error
        // below would be judged against the wrong level.
        ASSERT_EQ(player->getHero()->getLevel(), c.heroLevel);
        const int32_t sword = forge(1, 0).second->getId();
        EXPECT_EQ(send(new ProtocolGearUse(player->getGear(sword), 1), Wire().i32(40355).i32(sword).i32(1)), c.error);
        EXPECT_EQ(player->getGear(sword)->isEquipped(), c.worn);
        // As the file keeps it.
        stop();
        start();
        player = logIn(channelLogin(user));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->getGear(sword)->isEquipped(), c.worn);
        // The next round's enterWith begins with start(), so no server may be left running here.
        stop();
    }
}

TEST_F(GearFamilyTest, GemsGoIntoSocketsComeBackToTheBagAndMerge)
{
    ASSERT_FALSE(data.failed);
    // Three 2002 gems are enough for a merge by number, so the refusal in the last row can come
    // only from there being no higher level.
    Player* player = enterWith("gems", 1000000, {{2000, 4}, {2002, 3}});
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getItemCount(2000), 4);
    const int32_t id = forge(2, 0).second->getId();
    auto embed = [&](int32_t slot, int32_t gem) {
        return send(new ProtocolGearEmbedGem(id, slot, gem), Wire().i32(40359).i32(id).i32(slot).i32(gem));
    };
    auto remove = [&](int32_t slot) {
        return send(new ProtocolGearRemoveGem(id, slot, 0), Wire().i32(40360).i32(id).i32(slot));
    };
    auto merge = [&](int32_t gem) { return send(new ProtocolGemMerge(gem), Wire().i32(40551).i32(gem)); };
    auto gemIn = [&](size_t slot) {
        Item* gem = player->getGear(id)->getGems().at(slot);
        // An empty socket holds a null gem, which is turned into 0 to fit the table.
        return gem != nullptr ? gem->getId() : 0;
    };
    const struct
    {
        const char* name;
        std::function<int32_t()> step;
        int32_t error;
        int32_t slot0;
        // Follows the bag: 4 at first, 3 with one gem in the socket, 4 once it is taken out, and 1
        // after a merge uses up three and adds one 2001.
        int32_t held2000;
        int32_t held2001;
    } cases[] = {
        {"embedded", [&] { return embed(0, 2000); }, 0, 2000, 3, 0},
        {"into a taken socket", [&] { return embed(0, 2000); }, 20019, 2000, 3, 0},
        {"beyond the sockets", [&] { return embed(3, 2000); }, 20004, 2000, 3, 0},
        {"a gem not held", [&] { return embed(1, 2001); }, 20013, 2000, 3, 0},
        {"not a gem", [&] { return embed(1, 1101); }, 20004, 2000, 3, 0},
        {"a piece with gems is not broken", [&] { return send(new ProtocolGearBreak(id, 0), Wire().i32(40352).i32(id)); },
         20010, 2000, 3, 0},
        {"taken out", [&] { return remove(0); }, 0, 0, 4, 0},
        {"out of an empty socket", [&] { return remove(0); }, 20019, 0, 4, 0},
        {"three merged into the next level", [&] { return merge(2000); }, 0, 0, 1, 1},
        {"too few to merge", [&] { return merge(2000); }, 20013, 0, 1, 1},
        {"nothing above the top level", [&] { return merge(2002); }, 20004, 0, 1, 1},
    };
    // The refusal to break the piece depends on the gem still being in socket 0, so that row has
    // to stay between embedding and taking out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.step(), c.error);
        EXPECT_EQ(gemIn(0), c.slot0);
        EXPECT_EQ(player->getItemCount(2000), c.held2000);
        EXPECT_EQ(player->getItemCount(2001), c.held2001);
    }
    EXPECT_EQ(player->getItemCount(2002), 3);
}

TEST_F(GearFamilyTest, ObtainNamesTheLevelsWhoseFloorsHoldTheMaterial)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("obtain")), nullptr);
    // Craft 6 is found on no level, which still counts as success: the result is 0 and the level
    // list is present but empty.
    const struct
    {
        int32_t craft;
        std::vector<int32_t> levels;
    } cases[] = {{2, {102}}, {3, {202}}, {6, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.craft);
        auto* query = new ProtocolQueryObtain(3, c.craft);
        EXPECT_TRUE(exchange(query, Wire().i32(40358).i32(3).i32(c.craft)));
        ASSERT_EQ(query->getResult(), 0);
        ASSERT_NE(query->getCampaignData(), nullptr);
        std::vector<int32_t> levels;
        CCArray* found = query->getCampaignData()->getLevels();
        for (unsigned int i = 0; i < found->count(); ++i)
            levels.push_back(static_cast<LevelData*>(found->objectAtIndex(i))->getLevel()->getId());
        // Compares the ids in order as well as in number.
        EXPECT_EQ(levels, c.levels);
        query->release();
    }
}

TEST_F(GearFamilyTest, ShortAndHostileFieldsGetNoAnswerButACleanOne)
{
    ASSERT_FALSE(data.failed);
    start();
    ASSERT_NE(logIn(channelRegister("hostile")), nullptr);
    // Sends each code without any fields. All of them go over one logged-in connection, so a reply
    // to the next code also shows that the short request before it did not end the session.
    for (int32_t code : {40351, 40352, 40354, 40355, 40358, 40359, 40360, 40551}) {
        SCOPED_TRACE(code);
        const std::optional<WireBytes> reply = client->exchange(Wire().i32(code).bytes());
        ASSERT_TRUE(reply.has_value());
        // The request's fields ran short: the failure reply.
        ASSERT_GE(reply->size(), 8U);
        // The reply starts with a 32-bit word, then the result, so the result is at offset 4 and
        // at least 8 bytes must be there to read it.
        EXPECT_NE(readBigEndian32(reply->data() + 4), 0U);
    }
    // Here the fields are complete but the piece id and the slot are negative. The reply must be
    // exactly result 1 with error 20004.
    const std::optional<WireBytes> hostile =
        client->exchange(Wire().i32(40359).i32(-1).i32(INT32_MIN).i32(2000).bytes());
    ASSERT_TRUE(hostile.has_value());
    EXPECT_EQ(*hostile, Wire().i32(0).i32(1).i32(20004).bytes());
}

}  // namespace
