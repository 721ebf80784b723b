/*
 * Sends server pushes through a real loopback socket and checks what the main screen makes of
 * them: banner, popup, toast, refresh or changed player data. The fixture loads sample buildings
 * and feature unlocks and installs a player with a hero, because the reactions read names, levels
 * and totals from them. A test writes a framed push to the socket, pumps until the log shows that
 * the child was offered it, and compares the whole log. That log is shared by the recorders, so
 * its order is the order of the reactions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/features/FeatureUnlockLevel.h"
#include "framework/MISafeFormat.h"
#include "game/screens/main/MainLayerLoopbackTest.h"
#include "model/Hero.h"
#include "model/orders/PendingOrder.h"
#include "model/Player.h"
#include "protocol/push/ProtocolNotifyOrderHelp.h"
#include "game/model/WireRecords.h"

namespace {

constexpr int32_t kGold = 800000;

// The connected game screen with the sample buildings and feature unlocks, feature unlock popups
// recorded, and a current player whose hero is at level 1.
class BrennmarMainLayerPushTest : public MainLayerLoopbackTest
{
protected:
    void SetUp() override
    {
        MainLayerLoopbackTest::SetUp();
        if (HasFatalFailure()) return;
        // Both files have to be in the resource folder before the caches load them below.
        for (const char* file : {"buildings.xml", "feature_unlock.xml"})
            folders.resources.write(file, SampleBundle::sampleFile(file));
        ASSERT_EQ(BuildingCache::sharedBuildingCache()->load(), 1);
        ASSERT_EQ(FeatureUnlockCache::sharedFeatureUnlockCache()->load(), 1);
        // Records the building and the level, so the unlock of building 0 at level 3 reads
        // "feature unlock 0 3".
        ScreenSeams::setFeatureUnlockPopup([this](FeatureUnlockLevel* entry) {
            log.push_back("feature unlock " + std::to_string(entry->getBuildingId()) + " " +
                          std::to_string(entry->getLevel()));
        });
        Player* player = Player::create();
        Hero* hero = Hero::create();
        // The starting point for the hero pushes: a push with level 2 is a level-up, one with
        // level 1 is not.
        hero->setLevel(1);
        player->setHero(hero);
        // The player holds the hero now, so the reference that create left here is given up; the
        // same goes for the player once it is the shared one.
        hero->release();
        Player::setSharedPlayer(player);
        player->release();
    }

    void TearDown() override
    {
        // Player and caches are shared by the whole process and would otherwise carry over into
        // the next test.
        Player::setSharedPlayer(nullptr);
        FeatureUnlockCache::purgeSharedFeatureUnlockCache();
        BuildingCache::purgeSharedBuildingCache();
        MainLayerLoopbackTest::TearDown();
    }

    // The push as the server frames it: length, serial 0, the push marker, its code, its fields.
    void push(int32_t code, const Wire& fields)
    {
        const Wire payload = Wire().i32(1).i32(code).add(fields);
        // The length counts the serial's 4 bytes and the payload, but not itself. Fields of 16
        // bytes make a payload of 24 with marker and code, so the length says 28 and 32 bytes go
        // out.
        server.sendRaw(Wire().i32(static_cast<int32_t>(payload.size()) + 4).i32(0).add(payload).bytes());
    }

    // Pumps until the screen has offered the push to its child, then once more for what follows.
    bool pumpUntilOffered(int32_t code)
    {
        // Looks through the whole log, so a line left from an earlier push with the same code
        // would count at once; clear the log before pushing.
        const std::string line = "child push " + std::to_string(code);
        return eventually([&] {
            pumpOnce();
            for (const std::string& entry : log) {
                if (entry == line) return true;
            }
            return false;
        });
    }

    std::string broadcast(const std::string& text) const { return "broadcast " + text; }
};

TEST_F(BrennmarMainLayerPushTest, EachPushOverTheSocketGivesItsBannerPopupOrBox)
{
    // What the order-help banner names is the helped order's text, as the client makes it.
    MIProtocol* decoded = decodePush(51004, wire::buildingOrder(11, 300, 1, 3).add(wire::summary("ally")));
    ASSERT_NE(decoded, nullptr);
    PendingOrder* helped = static_cast<ProtocolNotifyOrderHelp*>(decoded)->getOrder();
    ASSERT_NE(helped, nullptr);
    // Copied into a string because the decoded push is released on the next line.
    const std::string helpText = helped->getHelpText()->getCString();
    decoded->release();
    // Clears the player's pending orders, so the real push below does not meet an order left by
    // this decoding.
    Player::sharedPlayer()->getPendingOrders()->removeAllObjects();
    const auto completed = [](int32_t building) {
        CCString* name = BuildingCache::sharedBuildingCache()->getBuilding(building)->getName();
        return "broadcast " + std::string(name->getCString()) + getString("build_complete");
    };

    struct Case
    {
        int32_t code;
        Wire fields;
        StageLog reaction;  // after the child was offered the push
        std::function<void()> check;
    };
    // Order matters within a reaction: 50005 shows its rewards before the refresh, 50006 after it.
    // The two cases of 51002 differ in the building, and only building 0 at level 3 unlocks
    // something.
    const std::vector<Case> cases = {
        {50004,
         Wire().i64(90000),
         {},
         [&] {
             // The bar hangs on the screen's parent, not on the screen.
             CCNode* bar = screen->getParent()->getChildByTag(BrennmarMainLayer::kShutdownBarTag);
             ASSERT_NE(bar, nullptr);
             // The remaining time runs from the arrival of the push, so it may have dropped below
             // the 90000 sent; the range leaves ten seconds for a slow run.
             const int64_t left = BrennmarMainLayer::getServerShutdownRemaining();
             EXPECT_GT(left, 80000);
             EXPECT_LE(left, 90000);
         }},
        {50005,
         Wire().i32(1).add(wire::goldNotice(500, 600)).i32(100).i32(4).i32(1).i32(1300),
         {"reward popup 1", "refresh"},
         [] {
             // The gold becomes 600, the second number of the notice, and is not added up from
             // 500; the charged total is the last field.
             EXPECT_EQ(Player::sharedPlayer()->getGold(), 600);
             EXPECT_EQ(Player::sharedPlayer()->getGoldCharged(), 1300);
         }},
        {50006,
         Wire().i32(1).i32(1).i32(kGold).i64(5).add(wire::goldNotice(5, 66)),
         {"refresh", "reward popup 1"},
         [] { EXPECT_EQ(Player::sharedPlayer()->getGold(), 66); }},
        // A building order that reaches a level unlocking features shows them.
        {51002, Wire().i32(0).i32(11).i32(1).i32(3), {completed(1), "refresh"}, nullptr},
        {51002,
         Wire().i32(0).i32(12).i32(0).i32(3),
         {completed(0), "refresh", "feature unlock 0 3"},
         nullptr},
        {51003,
         Wire().i32(0).i32(30).add(wire::summary("asker")).i32(1).i32(5).i32(1).i32(4),
         {broadcast(safeFormat(getString("building_for_help_broadcast"), "asker")), "refresh"},
         nullptr},
        {51004,
         wire::buildingOrder(11, 300, 1, 3).add(wire::summary("ally")),
         {broadcast(safeFormat(getString("building_help_broadcast"), helpText.c_str(), "ally")), "refresh"},
         nullptr},
        {51008,
         Wire().i32(5).i32(2).i32(1),
         {broadcast(getString("troop_is_wait_for_attacking_lair")), "refresh"},
         [] { EXPECT_EQ(Player::sharedPlayer()->getLairBadgeCount(), 2); }},
        {51009,
         Wire().i32(3).i32(0),
         {},
         [&] { EXPECT_EQ(toastText(), safeFormat(getString("your_title_is_cancelled"), "")); }},
        {51010,
         Wire().str("Ragna"),
         {broadcast(safeFormat(getString("someone_become_new_king"), "Ragna"))},
         nullptr},
        {51018, Wire().i32(2).i64(150).i32(3), {"levelup 1->2 0->3"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Needed for pumpUntilOffered as well: 51002 comes twice, and the first one's line would
        // end the second wait too early.
        log.clear();
        push(c.code, c.fields);
        ASSERT_TRUE(pumpUntilOffered(c.code));
        StageLog expected{"child push " + std::to_string(c.code)};
        expected.insert(expected.end(), c.reaction.begin(), c.reaction.end());
        // The child's line is expected first, so a reaction that ran before the child was offered
        // the push would fail.
        EXPECT_EQ(log, expected);
        // A case without a check holds an empty function, which must not be called.
        if (c.check) c.check();
    }
}

TEST_F(BrennmarMainLayerPushTest, AHeroExpPushWithoutALevelUpShowsNoPopup)
{
    // Level 1 is what the hero already has. The experience is still taken over, as the last check
    // shows, but no level-up line may appear.
    push(51018, Wire().i32(1).i64(40).i32(0));
    ASSERT_TRUE(pumpUntilOffered(51018));
    EXPECT_EQ(log, StageLog{"child push 51018"});
    EXPECT_EQ(Player::sharedPlayer()->getHero()->getExp(), 40);
}

}  // namespace
