#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CCArray.h"
#include "data/CampaignCache.h"
#include "data/CampaignEnemyData.h"
#include "data/Level.h"
#include "framework/MIRandom.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/MIBlockLayer.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "model/FloorCombatData.h"
#include "model/LevelCombatData.h"
#include "model/LevelSlot.h"
#include "model/LevelSlotDrop.h"
#include "protocol/ProtocolLevelAttackResult.h"
#include "protocol/ProtocolQueryCampaignData.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatResultFailedPopupLayer.h"
#include "screens/combat/LevelCombatResultWinPopupLayer.h"
#include "screens/combat/LevelFloorSprite.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "support/ScreenSnapshot.h"
#include "screens/combat/LevelCombatEnemyDetailPopupLayer.h"
#include "data/FlagData.h"
#include "data/ScrollData.h"
#include "screens/combat/LevelFloorSlotCostSprite.h"
#include "screens/combat/LevelFloorSlotUpstairSprite.h"
#include "screens/combat/LevelFloorSlotManaSprite.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MIProgressTimer.h"
#include "screens/common/HeroFaceSprite.h"

namespace {

// A fight of level 101 (strength 1000) with floors of one enemy each of the given health.
Wire fightRecord(int32_t floors, int64_t enemyHealth)
{
    Wire w;
    for (int32_t i = 1; i <= 6; ++i) w.i32(i);
    w.i32(500).i64(1000).i64(0).i32(5).i32(0).i32(0).i32(floors);
    for (int32_t f = 0; f < floors; ++f) {
        w.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1);
        w.i32(1).i32(0).i64(enemyHealth).i32(0).i32(1).i64(25);
    }
    return w;
}

class LevelCombatMainLayerTest : public CityPopupTest
{
protected:
    void SetUp() override
    {
        CityPopupTest::SetUp();
        if (HasFatalFailure()) return;
        registerGameScreens();
        MIRandom::setSource([n = 0]() mutable { return static_cast<float>((n++ * 7) % 30) / 30.0f; });
        for (const char* image : {"tile_0_lower_0.png", "tile_0_lower_1.png", "tile_0_lower_2.png", "tile_0_upper_0.png",
                                  "tile_0_upper_1.png", "tile_0_upper_2.png"})
            placeholder(image, 40, 40, kGreen);
        placeholder("bg_level_combat.png", 120, 80, kBlue);
        for (const char* image : {"text_floor.png", "tag_star_light.png", "tag_star_gray.png", "tag_morale.png",
                                  "tag_mana.png", "weapon_0.png", "frame_wood.png", "frame_icon.png", "enemy_1.png",
                                  "tag_monster_warrior.png", "tag_armor.png", "tag_cooldown.png", "tag_aim.png",
                                  "portal_normal.png", "portal_exit.png", "bg_text_20.png", "tag_defeat.png",
                                  "tag_victory.png", "shine_purple.png", "shine_gold.png",
                                  "tag_exp.png", "tag_star_light_large.png",
                                  "take_curse_damage.png", "tag_exp_teal.png"})
            placeholder(image, 24, 24, kRed);
        placeholder("bg_button_0.png", 96, 32, kSlate);
        // Text plates as wide as the theme draws them: a dark one under light titles, a pale one
        // under the victory's brown texts.
        placeholder("bg_text_19.png", 120, 24, kSlate);
        placeholder("bg_text_21.png", 160, 24, fixtures::Rgba{240, 222, 186, 255});
        placeholder("char_map_gold.png", 26 * 13, 34, kWhite);
        placeholder("char_map_white_frame.png", 17 * 13, 22, kWhite);
        placeholder("char_map_red_bold.png", 22 * 13, 28, kWhite);
        placeholder("char_map_teal_frame.png", 17 * 13, 22, kWhite);
    }
    void TearDown() override
    {
        LevelCombatData::setSharedLevelCombatData(nullptr);
        MIRandom::setSource({});
        CityPopupTest::TearDown();
    }

    LevelCombatData* installFight(int32_t floors, int64_t enemyHealth)
    {
        LevelCombatData* fight = LevelCombatData::create(CampaignCache::sharedCampaignCache()->findLevel(101), 0);
        LevelCombatData::setSharedLevelCombatData(fight);
        fight->release();
        MISocketBuffer* buffer = fightRecord(floors, enemyHealth).buffer();
        EXPECT_TRUE(fight->readFromBuffer(buffer));
        buffer->release();
        return fight;
    }
    LevelCombatMainLayer* enterFight()
    {
        EXPECT_TRUE(ScreenSeams::replaceMainLayer(ScreenNames::kLevelCombatMainLayer));
        settle();
        auto* scene = dynamic_cast<LevelCombatMainLayer*>(MIMainLayer::getCurrentMainLayer());
        EXPECT_NE(scene, nullptr);
        return scene;
    }
    static FloorCombatData* floorOf(LevelCombatMainLayer* scene) { return scene->getFight()->getCurrentFloor(); }
    // The first slot the test accepts, row by row; null when none.
    template <class Test>
    static LevelSlot* find(FloorCombatData* floor, Test test)
    {
        for (int32_t r = 0; r < FloorCombatData::kRows; ++r)
            for (int32_t c = 0; c < FloorCombatData::kColumns; ++c)
                if (LevelSlot* slot = floor->getSlot(r, c); test(slot)) return slot;
        return nullptr;
    }
    void tapSlot(LevelCombatMainLayer* scene, LevelSlot* slot)
    {
        tapOn(scene->getFloor()->getCell(slot->getRow(), slot->getColumn()));
    }
    // Frames until the turn's block is down; the seconds it took.
    double waitForTurn(LevelCombatMainLayer* scene)
    {
        double waited = 0;
        while (scene->getBlockLayer() != nullptr && waited < 20) {
            tick();
            waited += 1.0 / 60;
        }
        return waited;
    }
};

TEST_F(LevelCombatMainLayerTest, ALevelIsPlayedToItsExitAndTheResultIsReported)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    FloorCombatData* floor = floorOf(scene);
    ASSERT_NE(floor, nullptr);
    // The floor is laid out covered, with its entrance open.
    EXPECT_TRUE(floor->getEntranceSlot()->isRevealed());
    EXPECT_EQ(find(floor, [](LevelSlot* s) { return s->isRevealed(); }), floor->getEntranceSlot());
    writeScreenSnapshot("combat-first-floor");

    // Locked while a floor is entered: a touch does nothing.
    LevelSlot* next = find(floor, [floor](LevelSlot* s) {
        return !s->isRevealed() && !floor->isTouchBlocked(s->getRow(), s->getColumn());
    });
    ASSERT_NE(next, nullptr);
    scene->getFloor()->getRules().setInputLocked(true);
    tapSlot(scene, next);
    EXPECT_EQ(scene->getBlockLayer(), nullptr);
    EXPECT_FALSE(next->isRevealed());
    scene->getFloor()->getRules().setInputLocked(false);

    const size_t before = server.frames().size();
    bool reported = false;
    for (int turn = 0; turn < 60 && !reported; ++turn) {
        LevelSlot* target = find(floor, [floor](LevelSlot* s) {
            return s->isRevealed() && s->getEnemy() != nullptr && !floor->isTouchBlocked(s->getRow(), s->getColumn());
        });
        if (target == nullptr)
            target = find(floor, [](LevelSlot* s) {
                return s->isRevealed() && s->getEnemy() == nullptr && s->getDrop() != nullptr && s->getDrop()->getType() == 8;
            });
        if (target != nullptr && target->getEnemy() == nullptr) reported = true;
        if (target == nullptr)
            target = find(floor, [floor](LevelSlot* s) {
                return !s->isRevealed() && !floor->isTouchBlocked(s->getRow(), s->getColumn());
            });
        ASSERT_NE(target, nullptr) << "turn " << turn;
        tapSlot(scene, target);
        if (reported) break;
        // The block stays up for exactly the turn's animation time.
        const float length = scene->getFight()->getAnimationTime();
        ASSERT_NE(scene->getBlockLayer(), nullptr);
        const double waited = waitForTurn(scene);
        EXPECT_NEAR(waited, length, 2.0 / 60) << "turn " << turn;
    }
    ASSERT_TRUE(reported);
    EXPECT_EQ(scene->getFight()->getKillCount(), 1);
    const LevelCombatMainLayer* same = scene;
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), same);
    LevelCombatData* fight = scene->getFight();
    // The report: strength, counterpart, progress, the value of the kills, no loot.
    const LoopbackServer::Frame report = frameAfter(before);
    EXPECT_EQ(report.payload, Wire()
                                  .i32(ProtocolLevelAttackResult::kCode)
                                  .i64(fight->getStrength())
                                  .i64(0)
                                  .i32(100)
                                  .i64(fight->getKilledEnemyValue())
                                  .i32(0)
                                  .bytes());
    EXPECT_EQ(fight->getStrength(), 990);

    // Accepted: the victory popup with the fight's stars; continue leaves for the campaign map.
    answer(report, Wire().i64(30).i32(0).i32(1).i64(0).i32(0));
    settle();
    LevelCombatResultWinPopupLayer* victory = nullptr;
    CCArray* children = scene->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
        if (auto* popup = dynamic_cast<LevelCombatResultWinPopupLayer*>(children->objectAtIndex(i))) victory = popup;
    ASSERT_NE(victory, nullptr);
    EXPECT_EQ(LevelCombatResultWinPopupLayer::starsShown(1), 3);
    for (int i = 0; i < 60; ++i) tick();
    writeScreenSnapshot("combat-victory");
    const size_t afterReport = server.frames().size();
    victory->onContinueClicked(nullptr);
    EXPECT_EQ(frameAfter(afterReport).code, ProtocolQueryCampaignData::kCode);
}

// Blows landing while the portrait still pops, and the stars' pops, end at the layout's scales.
TEST_F(LevelCombatMainLayerTest, HudPopsEndAtTheScalesOfTheLayout)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    std::vector<CCNode*> popped;
    CCArray* children = scene->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
        if (dynamic_cast<HeroFaceSprite*>(node) != nullptr || dynamic_cast<MIProgressTimer*>(node) != nullptr)
            popped.push_back(node);
    }
    ASSERT_EQ(popped.size(), 4u);
    std::vector<float> scales;
    for (CCNode* node : popped) scales.push_back(node->getScale());
    for (int blow = 0; blow < 3; ++blow) {
        scene->showStrengthChange(-5);
        scene->refreshStars();
        tick();
        tick();
        tick();
    }
    settle();
    for (size_t i = 0; i < popped.size(); ++i) EXPECT_FLOAT_EQ(popped[i]->getScale(), scales[i]) << i;
}

TEST_F(LevelCombatMainLayerTest, StarsAndContinueFollowTheMode)
{
    installFight(1, 10);
    // Nothing killed yet: one star in mode 1; the server's run always shows three.
    EXPECT_EQ(LevelCombatResultWinPopupLayer::starsShown(1), 1);
    EXPECT_EQ(LevelCombatResultWinPopupLayer::starsShown(2), 3);
    EXPECT_EQ(LevelCombatResultWinPopupLayer::starsShown(0), 0);
    // Mode 2 closes itself and leaves the screen below as it was.
    LevelCombatResultWinPopupLayer* popup = LevelCombatResultWinPopupLayer::create(2, 5);
    popup->retain();
    screen->showPopup(popup);
    settle();
    const size_t before = server.frames().size();
    popup->onContinueClicked(nullptr);
    settle();
    EXPECT_EQ(server.frames().size(), before);
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), static_cast<MIMainLayer*>(screen));
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(LevelCombatMainLayerTest, TheDefeatPopupShowsOnceAndItsButtonsSendOneRequest)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    scene->getFight()->addStrength(-5000);
    // Several blows land after the strength ran out.
    for (int blow = 0; blow < 3; ++blow) scene->setStrengthDisplay(scene->getFight()->getStrength());
    settle();
    int popups = 0;
    LevelCombatResultFailedPopupLayer* defeat = nullptr;
    CCArray* children = scene->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* popup = dynamic_cast<LevelCombatResultFailedPopupLayer*>(children->objectAtIndex(i))) {
            ++popups;
            defeat = popup;
        }
    }
    EXPECT_EQ(popups, 1);
    ASSERT_NE(defeat, nullptr);
    writeScreenSnapshot("combat-defeat");
    const size_t before = server.frames().size();
    defeat->onCloseClicked(nullptr);
    defeat->onCloseClicked(nullptr);
    ASSERT_TRUE(server.waitForFrames(before + 1, std::chrono::seconds(5)));
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(codesAfter(before), std::vector<int32_t>{ProtocolQueryCampaignData::kCode});
}

TEST_F(LevelCombatMainLayerTest, EnteringTheNextFloorMidTurnNeverLeavesTheScreenBlocked)
{
    installFight(2, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    FloorCombatData* floor = floorOf(scene);
    LevelSlot* next = find(floor, [floor](LevelSlot* s) {
        return !s->isRevealed() && !floor->isTouchBlocked(s->getRow(), s->getColumn());
    });
    ASSERT_NE(next, nullptr);
    tapSlot(scene, next);
    EXPECT_TRUE(next->isRevealed());
    ASSERT_NE(scene->getBlockLayer(), nullptr);
    scene->handleMessageResult(BrennmarMainLayer::kOkButton, LevelCombatMainLayer::kNextFloorTag, nullptr);
    for (int i = 0; i < 180; ++i) tick();
    EXPECT_EQ(scene->getBlockLayer(), nullptr);
    EXPECT_EQ(scene->getFight()->getCurrentFloorIndex(), 1);
    EXPECT_FALSE(scene->getFloor()->getRules().isInputLocked());
    EXPECT_TRUE(floorOf(scene)->getEntranceSlot()->isRevealed());
}

TEST_F(LevelCombatMainLayerTest, AnEnemysDetailShowsItsSkillsAndClosesOnAnyTouch)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    CampaignEnemyData* enemy = static_cast<CampaignEnemyData*>(floorOf(scene)->getEnemies()->objectAtIndex(0));
    scene->showEnemyDetail(enemy);
    settle();
    LevelCombatEnemyDetailPopupLayer* detail = nullptr;
    CCArray* children = scene->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
        if (auto* popup = dynamic_cast<LevelCombatEnemyDetailPopupLayer*>(children->objectAtIndex(i))) detail = popup;
    ASSERT_NE(detail, nullptr);
    writeScreenSnapshot("combat-enemy-detail");
    // A touch on the picture closes it as well as one anywhere else.
    tap(kWidth * 0.2f, kHeight * 0.3f);
    settle();
    children = scene->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i)
        EXPECT_EQ(dynamic_cast<LevelCombatEnemyDetailPopupLayer*>(children->objectAtIndex(i)), nullptr);
}

TEST_F(LevelCombatMainLayerTest, AFightThatCannotBePlayedIsRefusedAndThePlayerStays)
{
    MIMainLayer* before = MIMainLayer::getCurrentMainLayer();
    // No fight, and a fight without floors.
    EXPECT_FALSE(ScreenSeams::replaceMainLayer(ScreenNames::kLevelCombatMainLayer));
    LevelCombatData* empty = LevelCombatData::create(CampaignCache::sharedCampaignCache()->findLevel(101), 0);
    LevelCombatData::setSharedLevelCombatData(empty);
    empty->release();
    EXPECT_FALSE(ScreenSeams::replaceMainLayer(ScreenNames::kLevelCombatMainLayer));
    settle();
    EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), before);
}

// Every item kind on a revealed floor, as the player sees it; a touch on each acts or is refused.
TEST_F(LevelCombatMainLayerTest, EachItemKindShowsInItsCellAndActsOnItsTouch)
{
    for (const char* image : {"scroll_0.png", "scroll_1.png", "scroll_2.png", "tag_attack_flag.png", "tag_armor_flag.png",
                              "tag_magic_crystal.png", "tag_morale_shadow.png", "tag_mana_shadow.png",
                              "portal_normal_core.png", "portal_normal_core_bg.png", "portal_exit_core.png",
                              "portal_exit_core_bg.png"})
        placeholder(image, 20, 20, kBlue);
    installFight(2, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    FloorCombatData* floor = floorOf(scene);
    LevelFloorSprite* view = scene->getFloor();
    // Row 2 holds one of each kind, opened.
    auto put = [&](int32_t column, int32_t type, CCObject* data) {
        LevelSlot* slot = floor->getSlot(2, column);
        slot->setEnemy(nullptr);
        LevelSlotDrop* drop = LevelSlotDrop::create(type, data);
        if (data != nullptr) data->release();
        slot->setDrop(drop);
        drop->release();
        slot->setRevealed(true);
        view->showDrop(slot->getDrop(), 2, column, -1, -1, 0);
    };
    auto* scroll = new ScrollData();
    MISocketBuffer* buffer = Wire().i32(2).i32(100).i32(0).buffer();
    ASSERT_TRUE(scroll->readFromBuffer(buffer, scene->getFight()->getScrollParam()));
    buffer->release();
    put(0, 2, scroll);
    put(1, 4, new FlagData(1, scene->getFight()->getScrollParam()));
    put(2, 3, nullptr);
    put(3, 5, nullptr);
    put(4, 6, nullptr);
    put(5, 1, nullptr);
    for (int i = 0; i < 60; ++i) tick();
    writeScreenSnapshot("combat-floor-items");
    auto* cost = dynamic_cast<LevelFloorSlotCostSprite*>(view->getContent(2, 0));
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->getCostLabel()->getNumber(), scene->getFight()->getScrollParam());
    EXPECT_NE(dynamic_cast<LevelFloorSlotManaSprite*>(view->getContent(2, 4)), nullptr);
    EXPECT_NE(dynamic_cast<LevelFloorSlotUpstairSprite*>(view->getContent(2, 5)), nullptr);

    // The crystal lowers the cost label; mana is picked up once.
    const int32_t mana = scene->getFight()->getMana();
    tapSlot(scene, floor->getSlot(2, 2));
    waitForTurn(scene);
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(cost->getCostLabel()->getNumber(), scene->getFight()->getScrollParam() - 1);
    tapSlot(scene, floor->getSlot(2, 4));
    waitForTurn(scene);
    EXPECT_EQ(scene->getFight()->getMana(), mana + scene->getFight()->getManaParam());
    EXPECT_EQ(floor->getSlot(2, 4)->getDrop(), nullptr);
}

}  // namespace
