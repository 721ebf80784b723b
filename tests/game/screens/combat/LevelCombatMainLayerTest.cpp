#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/CurrentAccount.h"
#include "data/campaign/CampaignEnemy.h"
#include "model/account/Account.h"
#include "support/Patience.h"
#include "core/CCArray.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/Level.h"
#include "framework/MIRandom.h"
#include "framework/MISafeFormat.h"
#include "data/troops/Troop.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MISocketEvent.h"
#include "framework/ui/MIBlockLayer.h"
#include "framework/ui/ToastSprite.h"
#include "game/screens/common/ThemeInPlace.h"
#include "game/screens/city/CityPopupTestSupport.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelSlot.h"
#include "model/campaign/LevelSlotDrop.h"
#include "protocol/campaign/ProtocolLevelAttackResult.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatResultFailedPopupLayer.h"
#include "screens/combat/LevelCombatResultWinPopupLayer.h"
#include "screens/combat/LevelFloorSprite.h"
#include "screens/common/ScreenNames.h"
#include "screens/main/ScreenSeams.h"
#include "support/ScreenSnapshot.h"
#include "support/SpriteSheetFixture.h"
#include "screens/combat/LevelCombatCampaignEnemySkillSprite.h"
#include "screens/combat/LevelCombatCampaignSkillSprite.h"
#include "screens/combat/LevelCombatEnemyDetailPopupLayer.h"
#include "screens/combat/LevelCombatPlayerInfoPopupLayer.h"
#include "framework/ui/MINode.h"
#include <typeinfo>
#include "data/campaign/CurseData.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/campaign/FlagData.h"
#include "data/items/ScrollData.h"
#include "screens/combat/LevelFloorSlotCostSprite.h"
#include "screens/combat/LevelFloorSlotUpstairSprite.h"
#include "screens/combat/LevelFloorSlotManaSprite.h"
#include "screens/combat/LevelFloorSlotDownstairSprite.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelFloorSlotTileSprite.h"
#include "framework/effects/GfxEffectSmallFlame.h"
#include "framework/effects/GfxEffectStarShine.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/AmountSprite.h"
#include "scene/CCLayerColor.h"
#include "core/CCDirector.h"
#include "screens/common/HeroFaceSprite.h"
#include "core/textures/CCTextureCache.h"
#include "core/textures/CCImage.h"
#include "screens/common/ErrorCodes.h"
#include "framework/ui/MIProgressTimer.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/MILabelTTF.h"
#include "scene/CCSpriteFrameCache.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "framework/ui/RewardSprite.h"
#include "screens/main/GameHooks.h"
#include "data/items/Scroll.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "model/rewards/Reward.h"
#include <tinyxml.h>
#include <array>
#include "framework/MIUtils.h"
#include "screens/combat/LevelFloorSlotEnemySprite.h"
#include "screens/combat/LevelFloorSlotSprite.h"
#include "screens/combat/LevelCombatItemDetailPopupLayer.h"
#include "framework/ui/MIMenuItemImage.h"
#include "screens/combat/LevelCombatView.h"
#include "game/framework/net/StageTestSupport.h"
#include "scene/CCScene.h"
#include "game/screens/worldmap/WorldMapTestSupport.h"
#include "model/army/TroopArmy.h"
#include "model/map/WorldMapCoord.h"

namespace {

// A fight of level 101 with floors of one enemy each of the given health, the troops' strength
// as given, and, with a share above 0, campaign skill 9: that share (per mille) of the maximum
// strength back on every floor entered. With the exit's charge, campaign skill 4 at a sure chance
// gives every floor's exit away. The enemies are warriors unless another type is given.
Wire fightRecord(int32_t floors, int64_t enemyHealth, int64_t strength = 1000, int32_t healShare = 0,
                 bool exitCharge = false, int32_t enemyType = 1)
{
    Wire w;
    for (int32_t i = 1; i <= 6; ++i) w.i32(i);
    w.i32(500).i64(strength).i64(0).i32(5);
    w.i32((healShare > 0 ? 1 : 0) + (exitCharge ? 1 : 0));
    if (healShare > 0) w.i32(9).i32(healShare).i32(100);
    if (exitCharge) w.i32(4).i32(0).i32(100);
    w.i32(0).i32(floors);
    for (int32_t f = 0; f < floors; ++f) {
        w.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1);
        w.i32(1).i32(0).i64(enemyHealth).i32(0).i32(enemyType).i64(25);
    }
    return w;
}

// Frame names of an effect, 0 to count - 1.
std::vector<std::string> frameNames(const char* format, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(safeFormat(format, i));
    return names;
}

// The fire ball's flight and then its explosion.
std::vector<std::string> fireBallFrames()
{
    std::vector<std::string> names = frameNames("fire_ball_%d.png", 10);
    for (const std::string& name : frameNames("fire_ball_explode_%d.png", 12)) names.push_back(name);
    return names;
}

// How long effects stay on screen, read frame by frame: a node from the first frame it shows to
// the first frame it has left the screen (removed or hidden); a pop while its scale is above the
// scale it comes to rest at (read when asked). Watched nodes are held until the watch ends.
class EffectWatch
{
public:
    struct Seen {
        std::string name;
        CCNode* node;
        bool pop;
        float rest;
        double shown;
        double gone;
        // A pop's largest scale, as a multiple of its rest.
        float peak;
        std::vector<std::pair<double, float>> scales;
    };

    EffectWatch() = default;
    EffectWatch(const EffectWatch&) = delete;
    EffectWatch& operator=(const EffectWatch&) = delete;
    ~EffectWatch()
    {
        for (Seen& seen : m_seen) seen.node->release();
    }

    bool watching(CCNode* node) const
    {
        for (const Seen& seen : m_seen)
            if (seen.node == node) return true;
        return false;
    }
    void watch(const std::string& name, CCNode* node)
    {
        if (node == nullptr || watching(node)) return;
        node->retain();
        m_seen.push_back(Seen{name, node, false, node->getScale(), -1, -1, 1, {}});
    }
    void watchPop(const std::string& name, CCNode* node)
    {
        if (node == nullptr) return;
        node->retain();
        m_seen.push_back(Seen{name, node, true, node->getScale(), -1, -1, 1, {}});
    }
    void step(double now)
    {
        for (Seen& seen : m_seen) {
            if (seen.pop) {
                seen.scales.emplace_back(now, seen.node->getScale());
                continue;
            }
            const bool on = onScreen(seen.node);
            if (on && seen.shown < 0) seen.shown = now;
            if (!on && seen.shown >= 0 && seen.gone < 0) seen.gone = now;
        }
    }
    // The first thing watched under the name; null when none.
    const Seen* find(const std::string& name)
    {
        for (Seen& seen : m_seen) {
            if (seen.name != name) continue;
            if (seen.pop && !seen.scales.empty()) settle(seen);
            return &seen;
        }
        return nullptr;
    }

private:
    static void settle(Seen& seen)
    {
        seen.rest = seen.scales.back().second;
        seen.shown = seen.gone = -1;
        seen.peak = 1;
        for (const auto& [time, scale] : seen.scales) {
            const bool on = scale > seen.rest * 1.0001f;
            if (on && seen.shown < 0) seen.shown = time;
            if (!on && seen.shown >= 0 && seen.gone < 0) seen.gone = time;
            if (seen.rest > 0) seen.peak = std::max(seen.peak, scale / seen.rest);
        }
    }
    static bool onScreen(CCNode* node)
    {
        for (CCNode* n = node; n != nullptr; n = n->getParent()) {
            if (!n->isVisible()) return false;
            if (n == MIMainLayer::getCurrentMainLayer()) return true;
        }
        return false;
    }

    std::vector<Seen> m_seen;
};

class LevelCombatMainLayerTest : public CityPopupTest
{
protected:
    void SetUp() override
    {
        CityPopupTest::SetUp();
        if (HasFatalFailure()) return;
        registerGameScreens();
        giveAccount();
        MIRandom::setSource([n = 0]() mutable { return static_cast<float>((n++ * 7) % 30) / 30.0f; });
        // Every picture as the generated theme draws it, the city fixture's shared ones too.
        putThemeInPlace(data->bundle.home.file("data/brennmar/"));
    }
    void TearDown() override
    {
        LevelCombatData::setSharedLevelCombatData(nullptr);
        MIRandom::setSource({});
        dropAccount();
        CityPopupTest::TearDown();
    }

    LevelCombatData* installFight(int32_t floors, int64_t enemyHealth, int64_t strength = 1000, int32_t healShare = 0,
                                  bool exitCharge = false, int32_t enemyType = 1)
    {
        Wire record = fightRecord(floors, enemyHealth, strength, healShare, exitCharge, enemyType);
        return installFightFrom(record);
    }
    // Level 101's fight of the given kind (0 campaign, 1 lair), read from the reply's bytes.
    static LevelCombatData* installFightFrom(Wire& record, int32_t kind = 0)
    {
        LevelCombatData* fight = LevelCombatData::create(CampaignCache::sharedCampaignCache()->findLevel(101), kind);
        LevelCombatData::setSharedLevelCombatData(fight);
        fight->release();
        MISocketBuffer* buffer = record.buffer();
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
    // The floor's first enemy uncovered in place, as an opened tile shows it; its slot, or null.
    static LevelSlot* uncoverEnemy(LevelCombatMainLayer* scene)
    {
        LevelSlot* slot = find(floorOf(scene), [](LevelSlot* s) { return s->getEnemy() != nullptr; });
        if (slot == nullptr) return nullptr;
        slot->setRevealed(true);
        scene->getFloor()->clearCell(slot->getRow(), slot->getColumn());
        scene->getFloor()->revealEnemy(slot->getRow(), slot->getColumn());
        return slot;
    }
    // Opens an empty cell beside the slot in place, so that the enemy on it can be struck.
    static void openBeside(LevelCombatMainLayer* scene, LevelSlot* slot)
    {
        for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}}) {
            LevelSlot* side = floorOf(scene)->getSlot(slot->getRow() + dr, slot->getColumn() + dc);
            if (side == nullptr || side->getEnemy() != nullptr || side->getDrop() != nullptr) continue;
            side->setRevealed(true);
            scene->getFloor()->clearCell(side->getRow(), side->getColumn());
            return;
        }
        ADD_FAILURE() << "no empty cell beside the slot";
    }
    void tapSlot(LevelCombatMainLayer* scene, LevelSlot* slot)
    {
        tapOn(scene->getFloor()->getCell(slot->getRow(), slot->getColumn()));
    }
    // A finger held on the slot's cell until the menu takes it for a long touch, then lifted.
    void holdSlot(LevelCombatMainLayer* scene, LevelSlot* slot)
    {
        CCNode* cell = scene->getFloor()->getCell(slot->getRow(), slot->getColumn());
        const CCPoint centre =
            cell->convertToWorldSpace(CCPoint(cell->getContentSize().width / 2, cell->getContentSize().height / 2));
        press(centre.x, kHeight - centre.y);
        for (int i = 0; i < 20; ++i) tick(0.05);
        release(centre.x, kHeight - centre.y);
        tick();
    }
    // The text of the toast on the running scene, empty when none.
    std::string toastText()
    {
        CCNode* toast = director->getRunningScene()->getChildByTag(ToastSprite::kTag);
        std::vector<std::string> texts = textsBelow(toast);
        return texts.empty() ? "" : texts.front();
    }
    // A revealed drop of the type (with its record) on the slot, shown as the floor shows it.
    static void putDrop(LevelCombatMainLayer* scene, LevelSlot* slot, int32_t type, CCObject* data)
    {
        slot->setEnemy(nullptr);
        LevelSlotDrop* drop = LevelSlotDrop::create(type, data);
        if (data != nullptr) data->release();
        slot->setDrop(drop);
        drop->release();
        slot->setRevealed(true);
        scene->getFloor()->showDrop(drop, slot->getRow(), slot->getColumn(), -1, -1, 0);
    }
    // The first covered slot with nothing under it that the player may open; null when none.
    static LevelSlot* findOpenable(FloorCombatData* floor)
    {
        return find(floor, [floor](LevelSlot* s) {
            return !s->isRevealed() && s->getEnemy() == nullptr && s->getDrop() == nullptr &&
                   !floor->isTouchBlocked(s->getRow(), s->getColumn());
        });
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

    static const char* floorLabel(LevelCombatMainLayer* scene)
    {
        for (MILabelAtlas* label : childrenOf<MILabelAtlas>(scene))
            if (std::strchr(label->getString(), '/') != nullptr) return label->getString();
        return "";
    }
    // The digits the HUD's strength shows.
    static std::string strengthShown(LevelCombatMainLayer* scene)
    {
        AmountSprite* strength = onlyChildOf<AmountSprite>(scene);
        if (strength == nullptr) return "";
        for (MILabelAtlas* digits : childrenOf<MILabelAtlas>(strength)) return digits->getString();
        return "";
    }
    template <class T>
    static std::vector<T*> childrenOf(CCNode* node)
    {
        std::vector<T*> found;
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
            if (auto* child = dynamic_cast<T*>(children->objectAtIndex(i))) found.push_back(child);
        return found;
    }
    // What an effect takes on screen, from when (seconds after the touch); a pop (peak above 1)
    // also reaches that multiple of its scale.
    struct Effect {
        const char* name;
        double start;
        double length;
        float peak;
    };
    static void expectEffects(EffectWatch& watch, std::initializer_list<Effect> effects)
    {
        for (const Effect& effect : effects) expectEffect(watch, effect.name, effect.start, effect.length, effect.peak);
    }
    static void expectEffect(EffectWatch& watch, const std::string& name, double start, double length, float peak)
    {
        SCOPED_TRACE(name);
        const EffectWatch::Seen* seen = watch.find(name);
        ASSERT_NE(seen, nullptr);
        // Seen within three frames of its time (the call that starts it waits for a frame at or
        // after it, and an action takes its first step a frame after it is run); its length
        // within a frame either way.
        EXPECT_NEAR(seen->shown, start + 1.5 / 60, 1.5 / 60);
        ASSERT_GE(seen->gone, 0);
        EXPECT_NEAR(seen->gone - seen->shown, length, 1.5 / 60);
        if (peak > 1) {
            EXPECT_NEAR(seen->peak, peak, 0.01f);
        }
    }

    // Strikes the revealed enemy of the slot, which dies at the player's first blow after its own,
    // and follows on the manual clock what the exchange shows, from the tap until the last effect
    // is gone.
    void strike(LevelCombatMainLayer* scene, LevelSlot* slot, int64_t damage, int64_t strengthAfter, bool snapshot)
    {
        const int32_t row = slot->getRow();
        const int32_t column = slot->getColumn();
        LevelFloorSprite* view = scene->getFloor();
        HeroFaceSprite* hero = onlyChildOf<HeroFaceSprite>(scene);
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(hero->getDamageMask(), nullptr);
        const CCPoint from = view->cellPointInScene(row, column);
        const CCPoint to = hero->getPosition();
        const double distance = std::hypot(from.x - to.x, from.y - to.y);
        // The enemy's blow flies its distance in scene widths per second, the player's 0.6 as long.
        const double blow = distance / scene->getContentSize().width;
        const double reply = distance * 0.6 / scene->getContentSize().width;
        EffectWatch watch;
        watch.watch("enemy", view->getContent(row, column));
        watch.watch("hit flash", hero->getDamageMask());
        watch.watchPop("hero pop", hero);
        watch.watchPop("strength pop", onlyChildOf<AmountSprite>(scene));
        watch.watchPop("star pop", spriteOf(scene, "tag_star_gray.png"));
        const size_t before = childrenOf<CCSprite>(scene).size();
        ASSERT_NE(slot->getEnemy(), nullptr);
        const int32_t type = slot->getEnemy()->getParam();
        ASSERT_TRUE(type >= 0 && type <= 2);
        tapSlot(scene, slot);
        ASSERT_NE(scene->getBlockLayer(), nullptr);
        EXPECT_NEAR(scene->getFight()->getAnimationTime(), blow + reply, 1e-3);
        // The two blows: the enemy's own kind of blow, then the player's weapon.
        static const char* const kBlowFrames[] = {"magic_missle_0.png", "melee_weapon_0.png", "arrow_0.png"};
        CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
        CCSpriteFrame* enemyFrame = frames->spriteFrameByName(kBlowFrames[type]);
        CCSpriteFrame* weaponFrame = frames->spriteFrameByName("weapon_0.png");
        CCTexture2D* weaponTexture = CCTextureCache::sharedTextureCache()->textureForKey("weapon_0.png");
        ASSERT_NE(enemyFrame, nullptr);
        ASSERT_NE(weaponFrame, nullptr);
        std::vector<CCSprite*> sprites = childrenOf<CCSprite>(scene);
        CCSprite* enemyBlow = nullptr;
        CCSprite* playerBlow = nullptr;
        for (size_t i = before; i < sprites.size(); ++i) {
            if (sprites[i]->isFrameDisplayed(enemyFrame)) enemyBlow = sprites[i];
            // The weapon is loaded as a picture of its own as well: drawn from that.
            if (sprites[i]->isFrameDisplayed(weaponFrame) || sprites[i]->getTexture() == weaponTexture)
                playerBlow = sprites[i];
        }
        ASSERT_NE(enemyBlow, nullptr);
        ASSERT_NE(playerBlow, nullptr);
        // A fifth of the scene high, pointed at the hero.
        EXPECT_NEAR(enemyBlow->getContentSize().height * enemyBlow->getScaleY(), scene->getContentSize().height * 0.2f, 0.5f);
        const double heading = -std::atan2(to.y - from.y, to.x - from.x) * 180 / 3.14159265358979;
        EXPECT_NEAR(enemyBlow->getRotation(), heading, 0.01);
        watch.watch("enemy blow", enemyBlow);
        watch.watch("player blow", playerBlow);
        double now = 0;
        double blockDown = -1;
        bool snapped = !snapshot;
        while (now < blow + 2.5) {
            tick();
            now += 1.0 / 60;
            for (MILabelAtlas* label : childrenOf<MILabelAtlas>(scene))
                if (label->getNumber() == -damage) watch.watch("damage number", label);
            for (AmountSprite* amount : childrenOf<AmountSprite>(view)) watch.watch("experience", amount);
            watch.step(now);
            if (blockDown < 0 && scene->getBlockLayer() == nullptr) blockDown = now;
            if (!snapped && now >= blow + 0.1) {
                writeScreenSnapshot("combat-mid-fight");
                snapped = true;
            }
        }
        const double kill = blow + reply;
        // The block is down once the turn's time has run.
        EXPECT_NEAR(blockDown, kill + 1.0 / 60, 1.0 / 60);
        expectEffects(watch, {
            {"enemy blow", 0, blow, 0},
            {"damage number", blow, 1.5, 0},
            {"hit flash", blow, HeroFaceSprite::kFlashSeconds, 0},
            {"hero pop", blow, 0.2, 1.25f},
            {"strength pop", blow, 0.2, 2},
            {"player blow", blow, reply, 0},
            {"experience", kill, 1.2, 0},
            {"star pop", kill, 0.2, 2},
        });
        // The dead enemy leaves its cell as the blow lands.
        const EffectWatch::Seen* enemy = watch.find("enemy");
        ASSERT_NE(enemy, nullptr);
        EXPECT_NEAR(enemy->gone, kill + 1.0 / 60, 1.0 / 60);
        EXPECT_EQ(slot->getEnemy(), nullptr);
        EXPECT_EQ(scene->getFight()->getStrength(), strengthAfter);
        EXPECT_EQ(strengthShown(scene), std::to_string(strengthAfter));
        // However many digits, the strength keeps the scale of its layout: nothing shrinks them.
        AmountSprite* shown = onlyChildOf<AmountSprite>(scene);
        ASSERT_NE(shown, nullptr);
        EXPECT_FLOAT_EQ(shown->getScale(), 1.0f);
    }

    // Takes the stair down to the next floor: a fade of a second, the new floor built halfway,
    // its label and the strength that campaign skill 9 gives back popping as it comes.
    void takeStairs(LevelCombatMainLayer* scene, LevelSlot* stair, int64_t strength)
    {
        LevelFloorSprite* view = scene->getFloor();
        const int32_t floorIndex = scene->getFight()->getCurrentFloorIndex();
        EffectWatch watch;
        for (MILabelAtlas* label : childrenOf<MILabelAtlas>(scene))
            if (std::strchr(label->getString(), '/') != nullptr) watch.watchPop("floor label pop", label);
        watch.watchPop("strength pop", onlyChildOf<AmountSprite>(scene));
        const size_t before = childrenOf<CCLayerColor>(view).size();
        tapSlot(scene, stair);
        EXPECT_TRUE(played("teleport.mp3"));
        std::vector<CCLayerColor*> layers = childrenOf<CCLayerColor>(view);
        ASSERT_EQ(layers.size(), before + 1);
        watch.watch("fade", layers.back());
        double now = 0;
        while (now < 1.5) {
            tick();
            now += 1.0 / 60;
            watch.step(now);
        }
        expectEffects(watch, {
            {"fade", 0, 1.0, 0},
            {"floor label pop", 0.5, 0.2, 2},
            {"strength pop", 0.5, 0.2, 2},
        });
        EXPECT_EQ(scene->getFight()->getCurrentFloorIndex(), floorIndex + 1);
        EXPECT_FALSE(scene->getFloor()->getRules().isInputLocked());
        EXPECT_EQ(scene->getBlockLayer(), nullptr);
        // A tenth of the maximum back, never above it.
        const int64_t healed = std::min(scene->getFight()->getMaxStrength(),
                                        strength + scene->getFight()->getMaxStrength() / 10);
        EXPECT_EQ(scene->getFight()->getStrength(), healed);
        EXPECT_EQ(strengthShown(scene), std::to_string(healed));
    }
};

// A level of three floors played as the player would: each floor's enemy uncovered and struck,
// the way down found and taken by its stair, the exit reporting the result. The effects of a
// blow, a kill and a new floor stay on screen as long as they are meant to; a strong army's
// blows (past 32 bits) take away, kill and are reported like any other.
TEST_F(LevelCombatMainLayerTest, ALevelIsPlayedDownItsStairsToItsExitAndTheResultIsReported)
{
    struct Case {
        const char* name;
        int64_t strength;
        int64_t enemy;
        // Strength after each floor's blow and at the report; the counterpart, which keeps their sum
        // at what the server sent (the strength and a counterpart of 0).
        int64_t after[3];
        int64_t counterpart;
    };
    const Case cases[] = {
        {"an army of 1000", 1000, 10, {990, 990, 990}, 10},
        {"an army past 32 bits", 10000000000LL, 3000000000LL, {7000000000LL, 5000000000LL, 3000000000LL},
         7000000000LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool first = &c == &cases[0];
        installFight(3, c.enemy, c.strength, 100);
        LevelCombatMainLayer* scene = enterFight();
        ASSERT_NE(scene, nullptr);
        // Every pop of the HUD has ended.
        settle();
        FloorCombatData* floor = floorOf(scene);
        ASSERT_NE(floor, nullptr);
        // The floor is laid out covered, with its entrance open.
        EXPECT_TRUE(floor->getEntranceSlot()->isRevealed());
        EXPECT_EQ(find(floor, [](LevelSlot* s) { return s->isRevealed(); }), floor->getEntranceSlot());
        if (first) {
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
        }

        const size_t before = server.frames().size();
        bool reported = false;
        for (int32_t level = 0; level < 3 && !reported; ++level) {
            SCOPED_TRACE("floor " + std::to_string(level + 1));
            ASSERT_EQ(scene->getFight()->getCurrentFloorIndex(), level);
            floor = floorOf(scene);
            EXPECT_STREQ(floorLabel(scene), (std::to_string(level + 1) + "/3").c_str());
            bool left = false;
            for (int turn = 0; turn < 40 && !left; ++turn) {
                SCOPED_TRACE("turn " + std::to_string(turn));
                if (LevelSlot* enemy = find(floor, [floor](LevelSlot* s) {
                        return s->isRevealed() && s->getEnemy() != nullptr &&
                               !floor->isTouchBlocked(s->getRow(), s->getColumn());
                    })) {
                    strike(scene, enemy, c.enemy, c.after[level], first && level == 0);
                    continue;
                }
                if (LevelSlot* stair = find(floor, [](LevelSlot* s) {
                        return s->isRevealed() && s->getDrop() != nullptr &&
                               (s->getDrop()->getType() == 1 || s->getDrop()->getType() == 8);
                    })) {
                    // The stair of the last floor is its exit; the others lead down.
                    EXPECT_EQ(stair->getDrop()->getType(), level == 2 ? 8 : 1);
                    EXPECT_NE(dynamic_cast<LevelFloorSlotUpstairSprite*>(
                                  scene->getFloor()->getContent(stair->getRow(), stair->getColumn())) != nullptr,
                              level == 2);
                    if (level == 2) {
                        tapSlot(scene, stair);
                        reported = true;
                    } else {
                        takeStairs(scene, stair, c.after[level]);
                    }
                    left = true;
                    continue;
                }
                LevelSlot* tile = find(floor, [floor](LevelSlot* s) {
                    return !s->isRevealed() && !floor->isTouchBlocked(s->getRow(), s->getColumn());
                });
                ASSERT_NE(tile, nullptr);
                tapSlot(scene, tile);
                // The block stays up for exactly the turn's animation time.
                const float length = scene->getFight()->getAnimationTime();
                ASSERT_NE(scene->getBlockLayer(), nullptr);
                EXPECT_NEAR(waitForTurn(scene), length, 2.0 / 60);
            }
            ASSERT_TRUE(left);
        }
        ASSERT_TRUE(reported);
        LevelCombatData* fight = scene->getFight();
        EXPECT_EQ(fight->getKillCount(), 3);
        EXPECT_EQ(fight->getStrength(), c.after[2]);
        const LevelCombatMainLayer* same = scene;
        EXPECT_EQ(MIMainLayer::getCurrentMainLayer(), same);
        // The report: strength and its counterpart in 64 bits, progress, the value of the kills,
        // no loot.
        const LoopbackServer::Frame report = frameAfter(before);
        EXPECT_EQ(report.payload, Wire()
                                      .i32(ProtocolLevelAttackResult::kCode)
                                      .i64(c.after[2])
                                      .i64(c.counterpart)
                                      .i32(100)
                                      .i64(75)
                                      .i32(0)
                                      .bytes());

        // Accepted: the victory popup with the fight's stars; continue leaves for the campaign map.
        answer(report, Wire().i64(30).i32(0).i32(1).i64(0).i32(0));
        settle();
        LevelCombatResultWinPopupLayer* victory = nullptr;
        CCArray* children = scene->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i)
            if (auto* popup = dynamic_cast<LevelCombatResultWinPopupLayer*>(children->objectAtIndex(i))) victory = popup;
        ASSERT_NE(victory, nullptr);
        EXPECT_EQ(LevelCombatResultWinPopupLayer::starsShown(1), 3);
        untilLookedOver();
        if (first) writeScreenSnapshot("combat-victory");
        const size_t afterReport = server.frames().size();
        victory->onContinueClicked(nullptr);
        const LoopbackServer::Frame query = frameAfter(afterReport);
        EXPECT_EQ(query.code, ProtocolQueryCampaignData::kCode);
        // Left unanswered it would take the next case's reply: refused, it leaves the player here.
        fail(query, ErrorCode::kMissing);
        // The next case starts from a plain screen again.
        screen = enterPlainScreen();
    }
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
    stepUntil([&] {
        return std::all_of(popped.begin(), popped.end(),
                           [](CCNode* node) { return node->getActionByTag(-1) == nullptr; });
    });
    for (size_t i = 0; i < popped.size(); ++i) EXPECT_FLOAT_EQ(popped[i]->getScale(), scales[i]) << i;
}

// A keep-alive from the server refreshes the HUD while a blow's strength pop runs: the digits follow
// the data, the pop runs on to its peak and back.
TEST_F(LevelCombatMainLayerTest, ARefreshMidPopLetsTheStrengthPopRunOn)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    AmountSprite* strength = onlyChildOf<AmountSprite>(scene);
    ASSERT_NE(strength, nullptr);
    const float layout = strength->getScale();
    scene->getFight()->addStrength(-5);
    scene->setStrengthDisplay(scene->getFight()->getStrength());
    tick();
    tick();
    const float grown = strength->getScale();
    ASSERT_GT(grown, layout);
    scene->getFight()->addStrength(-7);
    scene->handleSocketEvent(MISocketEvent::kEmptyFrame, nullptr);
    EXPECT_EQ(strengthShown(scene), std::to_string(scene->getFight()->getStrength()));
    strength = onlyChildOf<AmountSprite>(scene);
    ASSERT_NE(strength, nullptr);
    EXPECT_FLOAT_EQ(strength->getScale(), grown);
    float peak = grown;
    for (int frame = 0; frame < 30; ++frame) {
        tick();
        peak = std::max(peak, strength->getScale());
    }
    EXPECT_NEAR(peak, layout * 2, layout * 0.05f);
    EXPECT_FLOAT_EQ(strength->getScale(), layout);
}

// What reaches past the floor (dust from an edge cell) goes under the frame, which lies above the
// floor with the rest of the HUD; the white ground lies under everything.
TEST_F(LevelCombatMainLayerTest, TheFrameAndTheHudLieAboveTheFloor)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* floor = scene->getFloor();
    ASSERT_NE(floor, nullptr);
    const float middle = floor->getContentSize().height / 2;
    CCLayerColor* spill = CCLayerColor::create(ccColor4B{255, 0, 0, 255}, 16, 16);
    spill->setPosition(CCPoint(-8, middle));
    floor->addChild(spill, 100);
    tick();
    const CCPoint outside = floor->convertToWorldSpace(CCPoint(-4, middle + 8));
    const CCPoint inside = floor->convertToWorldSpace(CCPoint(4, middle + 8));
    ASSERT_GE(outside.x, 0);
    const GLPixel under = gl->readPixel(static_cast<int>(outside.x), static_cast<int>(outside.y));
    const GLPixel over = gl->readPixel(static_cast<int>(inside.x), static_cast<int>(inside.y));
    EXPECT_FALSE(under.r > 200 && under.g < 60 && under.b < 60) << int(under.r) << "," << int(under.g);
    EXPECT_TRUE(over.r > 200 && over.g < 60 && over.b < 60) << int(over.r) << "," << int(over.g);
    // The white ground is there and shown, drawn before every other node of the scene.
    CCArray* children = scene->getChildren();
    std::vector<CCLayerColor*> grounds;
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
        if (auto* ground = dynamic_cast<CCLayerColor*>(node)) grounds.push_back(ground);
        if (auto* picture = dynamic_cast<MISprite*>(node)) {
            EXPECT_EQ(picture->getZOrder(), 9) << i;
        }
    }
    ASSERT_EQ(grounds.size(), 1u);
    EXPECT_TRUE(grounds[0]->isVisible());
    EXPECT_EQ(grounds[0]->getOpacity(), 255);
    EXPECT_TRUE(grounds[0]->getColor().r == 255 && grounds[0]->getColor().g == 255 && grounds[0]->getColor().b == 255);
    EXPECT_EQ(grounds[0]->getContentSize().width, scene->getContentSize().width);
    for (unsigned int i = 0; i < children->count(); ++i) {
        auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
        if (node != grounds[0]) {
            EXPECT_LT(grounds[0]->getZOrder(), node->getZOrder()) << i;
        }
    }
    // The floor's own ground is its first child: black for this style, the window's size.
    auto* ground = dynamic_cast<CCLayerColor*>(floor->getChildren()->objectAtIndex(0));
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->isVisible());
    EXPECT_TRUE(ground->getColor().r == 0 && ground->getColor().g == 0 && ground->getColor().b == 0);
    EXPECT_EQ(ground->getOpacity(), 255);
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    EXPECT_EQ(ground->getContentSize().width, window.width);
    EXPECT_EQ(ground->getContentSize().height, window.height);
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

// The result popups slide in, and their glows turn at their own places, as large as they are meant to be:
// the victory's behind the stars, laid after the rest of the row; the defeat's first, on the
// popup's top edge behind the title.
TEST_F(LevelCombatMainLayerTest, TheResultGlowsTurnAtTheirPlaces)
{
    installFight(1, 10);
    struct Case
    {
        const char* name;
        std::function<BrennmarPopupLayer*()> make;
        const char* glow;
        float y, height;
        bool first;  // the first node of the popup, or laid after every label
    };
    const Case cases[] = {
        {"victory", [] { return LevelCombatResultWinPopupLayer::create(2, 5); }, "shine_gold.png", 0.82f, 0.75f, false},
        {"defeat", [] { return LevelCombatResultFailedPopupLayer::create(1); }, "shine_purple.png", 1.0f, 0.75f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrennmarPopupLayer* popup = c.make();
        // They slide in as popups do by default.
        EXPECT_EQ(popup->getAnimationStyle(), 1);
        popup->retain();
        screen->showPopup(popup);
        settle();
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(c.glow);
        ASSERT_NE(texture, nullptr);
        CCArray* children = popup->getChildren();
        int glowAt = -1;
        int lastLabel = -1;
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
            if (auto* sprite = dynamic_cast<MISprite*>(node); sprite != nullptr && sprite->getTexture() == texture)
                glowAt = static_cast<int>(i);
            if (dynamic_cast<MILabelTTF*>(node) != nullptr) lastLabel = static_cast<int>(i);
        }
        ASSERT_GE(glowAt, 0);
        auto* glow = static_cast<CCNode*>(children->objectAtIndex(static_cast<unsigned int>(glowAt)));
        const CCSize size = popup->getContentSize();
        EXPECT_NEAR(glow->getPositionX() / size.width, 0.5f, 0.002f);
        EXPECT_NEAR(glow->getPositionY() / size.height, c.y, 0.002f);
        EXPECT_NEAR(glow->getContentSize().height * glow->getScaleY() / size.height, c.height, 0.002f);
        if (c.first) {
            EXPECT_EQ(glowAt, 0);
        } else {
            EXPECT_GT(glowAt, lastLabel);
        }
        popup->removeFromParentAndCleanup(true);
        popup->release();
        settle();
    }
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
    // The three advice buttons read white.
    std::vector<ButtonLabelTTF*> advice = childrenOf<ButtonLabelTTF>(defeat);
    ASSERT_EQ(advice.size(), 3u);
    for (ButtonLabelTTF* button : advice) {
        const ccColor3B colour = button->getLabel()->getColor();
        EXPECT_TRUE(colour.r == 255 && colour.g == 255 && colour.b == 255) << button->getLabel()->getString();
    }
    const size_t before = server.frames().size();
    defeat->onCloseClicked(nullptr);
    defeat->onCloseClicked(nullptr);
    ASSERT_TRUE(server.waitForFrames(before + 1, kPatience));
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_EQ(codesAfter(before), std::vector<int32_t>{ProtocolQueryCampaignData::kCode});
}

// A plain picture of the given pixel size in the texture cache under the name while it lives; the
// name's own picture is loaded again after it when it was loaded before.
class PictureOfSize
{
public:
    PictureOfSize(const char* name, int width, int height) : m_name(name)
    {
        CCTextureCache* textures = CCTextureCache::sharedTextureCache();
        m_wasLoaded = textures->textureForKey(name) != nullptr;
        textures->removeTextureForKey(name);
        const std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
        CCImage image;
        EXPECT_TRUE(image.initWithRawData(pixels.data(), static_cast<long>(pixels.size()), width, height, 8));
        EXPECT_NE(textures->addUIImage(&image, name), nullptr);
    }
    ~PictureOfSize()
    {
        CCTextureCache* textures = CCTextureCache::sharedTextureCache();
        textures->removeTextureForKey(m_name);
        if (m_wasLoaded) textures->addImage(m_name);
    }
    PictureOfSize(const PictureOfSize&) = delete;
    PictureOfSize& operator=(const PictureOfSize&) = delete;

private:
    const char* m_name;
    bool m_wasLoaded = false;
};

// The defeat's title is as high beside the victory's three tenths as its picture is in pixels,
// whatever the two pictures' widths.
TEST_F(LevelCombatMainLayerTest, TheDefeatTitleStandsAsHighAsItsPixelsBesideTheVictorys)
{
    PictureOfSize victory("tag_victory.png", 200, 100);
    PictureOfSize defeat("tag_defeat.png", 300, 60);
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    scene->getFight()->addStrength(-5000);
    scene->setStrengthDisplay(scene->getFight()->getStrength());
    settle();
    std::vector<LevelCombatResultFailedPopupLayer*> popups = childrenOf<LevelCombatResultFailedPopupLayer>(scene);
    ASSERT_EQ(popups.size(), 1u);
    LevelCombatResultFailedPopupLayer* popup = popups[0];
    CCTexture2D* title = CCTextureCache::sharedTextureCache()->textureForKey("tag_defeat.png");
    ASSERT_NE(title, nullptr);
    MISprite* shown = nullptr;
    for (MISprite* sprite : childrenOf<MISprite>(popup))
        if (sprite->getTexture() == title) shown = sprite;
    ASSERT_NE(shown, nullptr);
    const float height = popup->getContentSize().height;
    // 0.3 x 60 / 100, its top a tenth below the popup's top.
    EXPECT_NEAR(shown->boundingBox().size.height / height, 0.18f, 0.001f);
    EXPECT_NEAR(shown->getPositionY() / height, 0.81f, 0.001f);
    EXPECT_NEAR(shown->boundingBox().size.width / shown->boundingBox().size.height, 5.0f, 0.01f);
    screen = enterPlainScreen();
}

// A blow that leaves the troops no strength ends the fight in defeat whatever the enemy's type.
// A type with a blow of its own flies it and lands with the red number, the hit flash and the
// hit sound; a type without one shows none of that and takes no time, yet the strength shown
// comes to what is left. The player, left without strength, never strikes.
TEST_F(LevelCombatMainLayerTest, ABlowThatTakesAllStrengthShowsTheDefeatWhateverTheEnemysType)
{
    struct Case {
        const char* name;
        int32_t type;
        bool seen;
    };
    const Case cases[] = {{"a warrior", 1, true}, {"a type the effects have no picture for", 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installFight(1, 1500, 1000, 0, false, c.type);
        LevelCombatMainLayer* scene = enterFight();
        ASSERT_NE(scene, nullptr);
        LevelSlot* slot = uncoverEnemy(scene);
        ASSERT_NE(slot, nullptr);
        openBeside(scene, slot);
        HeroFaceSprite* hero = onlyChildOf<HeroFaceSprite>(scene);
        ASSERT_NE(hero, nullptr);
        EffectWatch watch;
        watch.watch("hit flash", hero->getDamageMask());
        facade->effects.clear();
        tapSlot(scene, slot);
        EXPECT_EQ(scene->getFight()->getStrength(), -500);
        EXPECT_EQ(scene->getFight()->getAnimationTime() > 0, c.seen);
        bool redNumber = false;
        for (double now = 0; now < 2.5; now += 1.0 / 60) {
            tick();
            watch.step(now);
            for (MILabelAtlas* label : childrenOf<MILabelAtlas>(scene))
                if (label->getNumber() == -1500) redNumber = true;
        }
        settle();
        EXPECT_EQ(scene->getBlockLayer(), nullptr);
        EXPECT_EQ(redNumber, c.seen);
        EXPECT_EQ(watch.find("hit flash")->shown >= 0, c.seen);
        EXPECT_EQ(played("take_normal_damage.mp3"), c.seen);
        EXPECT_EQ(strengthShown(scene), "-500");
        EXPECT_EQ(childrenOf<LevelCombatResultFailedPopupLayer>(scene).size(), 1u);
        ASSERT_NE(slot->getEnemy(), nullptr);
        EXPECT_EQ(slot->getEnemy()->getHealth(), 1500);
        // The next case starts from a plain screen again.
        screen = enterPlainScreen();
    }
}

// A floor rebuilt while a turn still plays ends that turn: what was left of it (the curses' toll,
// the turn's reset) never reaches the rebuilt floor, whose own turns end as before.
TEST_F(LevelCombatMainLayerTest, AFloorRebuiltMidTurnEndsTheOldTurn)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    settle();
    FloorCombatData* floor = floorOf(scene);
    // A curse that takes a tenth of the strength at every turn's end.
    auto* source = new CampaignEnemySkillData();
    MISocketBuffer* record = Wire().i32(20).i32(100).i32(2).buffer();
    ASSERT_TRUE(source->readFromBuffer(record));
    record->release();
    // It lies under the first tile the player opens.
    LevelSlot* cursed = findOpenable(floor);
    ASSERT_NE(cursed, nullptr);
    auto* curse = new CurseData(source, 4);
    LevelSlotDrop* drop = LevelSlotDrop::create(9, curse);
    curse->release();
    cursed->setDrop(drop);
    drop->release();
    source->release();

    tapSlot(scene, cursed);
    ASSERT_TRUE(cursed->isRevealed());
    ASSERT_TRUE(scene->getFloor()->getRules().isTurnPassed());
    ASSERT_GT(scene->getFight()->getAnimationTime(), 0);
    scene->getFloor()->enterFloor(true);
    EXPECT_EQ(scene->getBlockLayer(), nullptr);
    for (int i = 0; i < 300; ++i) tick();
    EXPECT_EQ(scene->getFight()->getStrength(), 1000);
    EXPECT_FALSE(scene->getFloor()->getRules().isTurnPassed());

    // The next turn on the rebuilt floor ends with the curse's toll, once.
    LevelSlot* next = findOpenable(floor);
    ASSERT_NE(next, nullptr);
    tapSlot(scene, next);
    ASSERT_NE(scene->getBlockLayer(), nullptr);
    waitForTurn(scene);
    settle();
    EXPECT_EQ(scene->getFight()->getStrength(), 900);
    EXPECT_EQ(scene->getBlockLayer(), nullptr);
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
    stepUntil([&] { return !scene->getFloor()->getRules().isInputLocked(); });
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

// A first-time tip opens once per saved account, even across fights: an account a register made
// gets an enemy kind's detail and a drop's tip the first time each appears and never again; an
// account new on the device, for which the login counted every tip as shown, gets none.
TEST_F(LevelCombatMainLayerTest, FirstTimeTipsOpenOncePerAccountEvenAcrossFights)
{
    dropAccount();
    Account* registered = giveAccount(false);
    const struct {
        const char* name;
        bool newOnTheDevice;
        size_t details;
    } cases[] = {
        {"registered, first fight", false, 1},
        {"registered, next fight", false, 0},
        {"new on the device", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.newOnTheDevice) {
            dropAccount();
            giveAccount();
        }
        installFight(1, 10);
        LevelCombatMainLayer* scene = enterFight();
        ASSERT_NE(scene, nullptr);
        LevelSlot* enemy = uncoverEnemy(scene);
        ASSERT_NE(enemy, nullptr);
        settle();
        EXPECT_EQ(childrenOf<LevelCombatEnemyDetailPopupLayer>(scene).size(), c.details);
        if (c.details > 0) {
            tap(kWidth * 0.5f, kHeight * 0.5f);
            settle();
        }
        LevelSlot* mana = findOpenable(floorOf(scene));
        ASSERT_NE(mana, nullptr);
        putDrop(scene, mana, 6, nullptr);
        settle();
        EXPECT_EQ(childrenOf<LevelCombatItemDetailPopupLayer>(scene).size(), c.details);
        if (c.details > 0) {
            tap(kWidth * 0.5f, kHeight * 0.5f);
            settle();
        }
        if (!c.newOnTheDevice) {
            EXPECT_TRUE(registered->isTipShown(300001 + enemy->getEnemy()->getEnemy()->getId()));
            EXPECT_TRUE(registered->isTipShown(200004));
        }
    }
}

// A fight's reply may name skills the data files do not hold (a server ahead of the client's
// data): the enemy's and the fight's known skills keep the places of their list, the unknown
// ones leave theirs empty.
TEST_F(LevelCombatMainLayerTest, SkillsTheDataLacksLeaveTheirPlacesEmpty)
{
    constexpr int32_t kUnknown = 999;
    Wire w;
    for (int32_t i = 1; i <= 6; ++i) w.i32(i);
    w.i32(500).i64(1000).i64(0).i32(5);
    // The fight's campaign skills: an unknown one before a known one.
    w.i32(2).i32(kUnknown).i32(0).i32(0).i32(9).i32(0).i32(100);
    w.i32(0).i32(1);
    w.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1);
    // The floor's one enemy: an unknown skill before a known one.
    w.i32(1).i32(2).i32(kUnknown).i32(0).i32(0).i32(2).i32(0).i32(0).i64(10).i32(0).i32(1).i64(25);
    installFightFrom(w);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);

    // The skill rows of a popup that show something, each at its place; a row without a skill
    // record holds nothing.
    const auto rowsOf = [](CCNode* popup) {
        std::vector<CCPoint> places;
        CCArray* children = popup->getChildren();
        const CCSize size = popup->getContentSize();
        unsigned int rows = 0;
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
            if (dynamic_cast<LevelCombatCampaignEnemySkillSprite*>(node) == nullptr &&
                dynamic_cast<LevelCombatCampaignSkillSprite*>(node) == nullptr)
                continue;
            ++rows;
            if (node->getChildren() != nullptr && node->getChildren()->count() > 0)
                places.emplace_back(node->getPositionX() / size.width, node->getPositionY() / size.height);
        }
        // One row per skill of the list, drawn or not.
        EXPECT_EQ(rows, 2u);
        return places;
    };
    const auto shown = [scene]<typename Popup>(Popup*) -> Popup* {
        Popup* found = nullptr;
        CCArray* children = scene->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i)
            if (auto* popup = dynamic_cast<Popup*>(children->objectAtIndex(i))) found = popup;
        return found;
    };

    auto* enemy = static_cast<CampaignEnemyData*>(floorOf(scene)->getEnemies()->objectAtIndex(0));
    ASSERT_EQ(enemy->getSkills()->count(), 2u);
    scene->showEnemyDetail(enemy);
    settle();
    auto* detail = shown(static_cast<LevelCombatEnemyDetailPopupLayer*>(nullptr));
    ASSERT_NE(detail, nullptr);
    std::vector<CCPoint> rows = rowsOf(detail);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].x, 0.73f, 1e-3);
    EXPECT_NEAR(rows[0].y, 0.4442f, 1e-3);
    tap(kWidth * 0.5f, kHeight * 0.5f);
    settle();
    ASSERT_EQ(shown(static_cast<LevelCombatEnemyDetailPopupLayer*>(nullptr)), nullptr);

    tapOn(onlyChildOf<HeroFaceSprite>(scene));
    settle();
    auto* info = shown(static_cast<LevelCombatPlayerInfoPopupLayer*>(nullptr));
    ASSERT_NE(info, nullptr);
    rows = rowsOf(info);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(rows[0].x, 0.73f, 1e-3);
    EXPECT_NEAR(rows[0].y, 0.4825f, 1e-3);
}

// A fight's reply may name an enemy kind the downloaded data lacks: its detail opens, the wood
// frame standing in for its picture, with no name, and the power, type and skills the reply gives.
TEST_F(LevelCombatMainLayerTest, AnEnemyKindTheDataLacksShowsItsDetailFramedAndUnnamed)
{
    constexpr int32_t kUnknown = 999;
    Wire w;
    for (int32_t i = 1; i <= 6; ++i) w.i32(i);
    w.i32(500).i64(1000).i64(0).i32(5);
    w.i32(0);
    w.i32(0).i32(1);
    w.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1);
    // The floor's one enemy: of a kind the data lacks, with one known skill.
    w.i32(kUnknown).i32(1).i32(2).i32(0).i32(0).i64(10).i32(0).i32(1).i64(25);
    installFightFrom(w);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    auto* enemy = static_cast<CampaignEnemyData*>(floorOf(scene)->getEnemies()->objectAtIndex(0));
    ASSERT_EQ(enemy->getEnemy(), nullptr);

    scene->showEnemyDetail(enemy);
    settle();
    LevelCombatEnemyDetailPopupLayer* detail = nullptr;
    for (auto* popup : childrenOf<LevelCombatEnemyDetailPopupLayer>(scene)) detail = popup;
    ASSERT_NE(detail, nullptr);
    const CCSize size = detail->getContentSize();
    const float frame = imageWidthRatio("frame_wood.png", 0.16f, detail);
    unsigned int framed = 0;
    for (MISprite* sprite : childrenOf<MISprite>(detail)) {
        if (std::abs(sprite->getPositionY() / size.height - 0.7025f) > 1e-3) continue;
        EXPECT_NEAR(sprite->getPositionX() / size.width, frame / 2 + 0.05f, 1e-3);
        ++framed;
    }
    EXPECT_EQ(framed, 2u);
    std::vector<std::string> lines;
    for (MILabelTTF* label : childrenOf<MILabelTTF>(detail))
        if (label->getPositionY() / size.height > 0.6f) lines.emplace_back(label->getString());
    const std::vector<std::string> expected{"", safeFormat("%s: %s", getString("combat_power"), "10"),
                                            safeFormat("%s:%s", getString("troop_type"), Troop::getTypeName(1))};
    EXPECT_EQ(lines, expected);
    unsigned int rows = 0;
    for (auto* row : childrenOf<LevelCombatCampaignEnemySkillSprite>(detail))
        rows += row->getChildren() != nullptr && row->getChildren()->count() > 0 ? 1 : 0;
    EXPECT_EQ(rows, 1u);
}

// "back" in a lair fight returns the fight's army first; its reply, failed or not, leaves for the
// lair's place on the map.
TEST_F(LevelCombatMainLayerTest, BackInALairFightReturnsItsArmyAndThenAsksForTheLairsPlace)
{
    Wire record = fightRecord(1, 10);
    LevelCombatData* fight = installFightFrom(record, 1);
    MapRecords::March march;
    march.orderId = 31;
    march.kind = 1;
    TroopArmy* army = TroopArmy::create();
    MISocketBuffer* buffer = Wire().i32(0).i32(50).i32(0).add(MapRecords::march(march)).buffer();
    ASSERT_TRUE(army->readFromBuffer(buffer));
    buffer->release();
    fight->setArmy(army);
    army->release();
    WorldMapCoord* lair = WorldMapCoord::create(58, 56);
    fight->setTarget(lair);
    lair->release();
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);

    tapButton(scene, "back");
    EXPECT_TRUE(boxShows(LevelCombatMainLayer::kReturnArmyTag, text("level_combat_exit_prompt")));
    removeMessageBoxes(scene);
    size_t before = server.frames().size();
    scene->handleMessageResult(BrennmarMainLayer::kOkButton, LevelCombatMainLayer::kReturnArmyTag, nullptr);
    const LoopbackServer::Frame request = frameAfter(before);
    EXPECT_EQ(request.payload, Wire().i32(40653).i32(0).i64(42).i32(31).bytes());
    before = server.frames().size();
    fail(request, 20009);
    EXPECT_EQ(frameAfter(before).payload, Wire().i32(40601).i32(58).i32(56).bytes());
}

TEST_F(LevelCombatMainLayerTest, AFightThatCannotBePlayedIsRefusedAndThePlayerStays)
{
    MIMainLayer* before = MIMainLayer::getCurrentMainLayer();
    // A fight without floors.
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
    installFight(2, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    FloorCombatData* floor = floorOf(scene);
    LevelFloorSprite* view = scene->getFloor();
    // Row 2 holds one of each kind, opened.
    auto put = [&](int32_t column, int32_t type, CCObject* data) { putDrop(scene, floor->getSlot(2, column), type, data); };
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
    // Sparks rise over the scroll and the flag, stars shine on the crystal.
    for (int32_t column : {0, 1}) {
        std::vector<GfxEffectSmallFlame*> sparks = childrenOf<GfxEffectSmallFlame>(view->getContent(2, column));
        ASSERT_EQ(sparks.size(), 1u) << column;
        EXPECT_GT(childrenOf<CCNode>(sparks[0]).size(), 0u) << column;
    }
    std::vector<GfxEffectStarShine*> stars = childrenOf<GfxEffectStarShine>(view->getContent(2, 2));
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_GT(childrenOf<CCNode>(stars[0]).size(), 0u);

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

// A touch goes to what lies on the cell: the entrance refuses it, a cover opens and ends the
// turn, an opened empty cell still blocks the screen while the enemies react but ends no turn,
// and nothing at all happens while a floor is being entered.
TEST_F(LevelCombatMainLayerTest, ACellsTouchGoesToWhatLiesOnIt)
{
    installFight(2, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    FloorCombatData* floor = floorOf(scene);
    LevelFloorSprite* view = scene->getFloor();
    LevelCombatRules& rules = view->getRules();

    // The entrance: refused with its toast, no turn, the floor stays.
    LevelSlot* entrance = floor->getEntranceSlot();
    ASSERT_NE(dynamic_cast<LevelFloorSlotDownstairSprite*>(view->getContent(entrance->getRow(), entrance->getColumn())),
              nullptr);
    facade->effects.clear();
    tapSlot(scene, entrance);
    EXPECT_TRUE(played("tile_block.mp3"));
    EXPECT_EQ(toastText(), text("this_is_extrance"));
    EXPECT_FALSE(rules.isTurnPassed());
    EXPECT_NE(scene->getBlockLayer(), nullptr);
    waitForTurn(scene);
    EXPECT_EQ(scene->getBlockLayer(), nullptr);
    EXPECT_EQ(scene->getFight()->getCurrentFloorIndex(), 0);

    // An opened cell with nothing on it.
    LevelSlot* empty = findOpenable(floor);
    ASSERT_NE(empty, nullptr);
    empty->setRevealed(true);
    view->clearCell(empty->getRow(), empty->getColumn());
    ASSERT_EQ(view->getContent(empty->getRow(), empty->getColumn()), nullptr);
    tapSlot(scene, empty);
    EXPECT_NE(scene->getBlockLayer(), nullptr);
    EXPECT_FALSE(rules.isTurnPassed());
    waitForTurn(scene);
    EXPECT_EQ(scene->getBlockLayer(), nullptr);

    // A cover opens and the turn ends behind its animations.
    LevelSlot* covered = findOpenable(floor);
    ASSERT_NE(covered, nullptr);
    ASSERT_NE(dynamic_cast<LevelFloorSlotTileSprite*>(view->getContent(covered->getRow(), covered->getColumn())), nullptr);
    tapSlot(scene, covered);
    EXPECT_TRUE(covered->isRevealed());
    EXPECT_TRUE(rules.isTurnPassed());
    EXPECT_NE(scene->getBlockLayer(), nullptr);
    EXPECT_EQ(view->getContent(covered->getRow(), covered->getColumn()), nullptr);
    waitForTurn(scene);
    EXPECT_FALSE(rules.isTurnPassed());
    EXPECT_EQ(scene->getBlockLayer(), nullptr);

    // While a floor is being entered a touch does nothing, not even block the screen.
    LevelSlot* locked = findOpenable(floor);
    ASSERT_NE(locked, nullptr);
    rules.setInputLocked(true);
    tapSlot(scene, locked);
    EXPECT_FALSE(locked->isRevealed());
    EXPECT_EQ(scene->getBlockLayer(), nullptr);
    rules.setInputLocked(false);
}

// An aimed scroll waits for the next touch: on a cell without an enemy only the aim and the
// selection go (what lies there does not act), on an enemy the scroll falls on it and the enemy
// does not strike back as it would when touched.
TEST_F(LevelCombatMainLayerTest, AnAimedScrollFallsOnlyOnTheEnemyTouchedNext)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    FloorCombatData* floor = floorOf(scene);
    LevelFloorSprite* view = scene->getFloor();
    LevelCombatData* fight = scene->getFight();
    LevelSlot* enemySlot = uncoverEnemy(scene);
    ASSERT_NE(enemySlot, nullptr);
    auto* enemy = dynamic_cast<LevelFloorSlotEnemySprite*>(view->getContent(enemySlot->getRow(), enemySlot->getColumn()));
    ASSERT_NE(enemy, nullptr);
    LevelSlot* scrollSlot = findOpenable(floor);
    ASSERT_NE(scrollSlot, nullptr);
    // A banishing scroll of full power.
    auto* banish = new ScrollData();
    MISocketBuffer* buffer = Wire().i32(0).i32(0).i32(1000).buffer();
    ASSERT_TRUE(banish->readFromBuffer(buffer, fight->getScrollParam()));
    buffer->release();
    putDrop(scene, scrollSlot, 2, banish);
    fight->addMana(100);
    const int32_t mana = fight->getMana();
    const int64_t strength = fight->getStrength();
    LevelSlot* entrance = floor->getEntranceSlot();

    for (bool onEnemy : {false, true}) {
        SCOPED_TRACE(onEnemy ? "on the enemy" : "on the entrance");
        facade->effects.clear();
        tapSlot(scene, scrollSlot);
        waitForTurn(scene);
        ASSERT_EQ(floor->getSelectedSlot(), scrollSlot);
        EXPECT_TRUE(enemy->getAim()->isVisible());
        EXPECT_EQ(fight->getMana(), mana) << "nothing is paid until a target is touched";

        tapSlot(scene, onEnemy ? enemySlot : entrance);
        EXPECT_FALSE(enemy->getAim()->isVisible());
        EXPECT_EQ(floor->getSelectedSlot(), nullptr);
        EXPECT_FALSE(played("tile_block.mp3")) << "the touched cell's own touch never runs";
        waitForTurn(scene);
        EXPECT_EQ(fight->getStrength(), strength);
    }
    EXPECT_EQ(fight->getMana(), mana - fight->getScrollParam());
    EXPECT_EQ(scrollSlot->getDrop(), nullptr);
    EXPECT_EQ(view->getContent(scrollSlot->getRow(), scrollSlot->getColumn()), nullptr);
    EXPECT_EQ(enemySlot->getEnemy(), nullptr) << "banished";
}

// A long touch asks what lies on the cell: a cover and an item tell what they are, an enemy
// shows its detail, an opened empty cell tells nothing.
TEST_F(LevelCombatMainLayerTest, ALongTouchAsksWhatLiesOnTheCell)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    FloorCombatData* floor = floorOf(scene);
    LevelFloorSprite* view = scene->getFloor();
    LevelSlot* enemy = uncoverEnemy(scene);
    ASSERT_NE(enemy, nullptr);
    LevelSlot* mana = findOpenable(floor);
    ASSERT_NE(mana, nullptr);
    putDrop(scene, mana, 6, nullptr);
    LevelSlot* empty = findOpenable(floor);
    ASSERT_NE(empty, nullptr);
    empty->setRevealed(true);
    view->clearCell(empty->getRow(), empty->getColumn());
    LevelSlot* covered = findOpenable(floor);
    ASSERT_NE(covered, nullptr);
    settle();

    struct Case {
        const char* name;
        LevelSlot* slot;
        size_t items;
        size_t enemies;
    };
    const Case cases[] = {
        {"cover", covered, 1, 0},
        {"enemy", enemy, 0, 1},
        {"mana", mana, 1, 0},
        {"nothing", empty, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdSlot(scene, c.slot);
        settle();
        EXPECT_EQ(childrenOf<LevelCombatItemDetailPopupLayer>(scene).size(), c.items);
        EXPECT_EQ(childrenOf<LevelCombatEnemyDetailPopupLayer>(scene).size(), c.enemies);
        if (c.items + c.enemies > 0) {
            // Any touch closes the detail again.
            tap(kWidth * 0.5f, kHeight * 0.5f);
            settle();
        }
        EXPECT_EQ(childrenOf<LevelCombatItemDetailPopupLayer>(scene).size(), 0u);
        EXPECT_EQ(childrenOf<LevelCombatEnemyDetailPopupLayer>(scene).size(), 0u);
        // A long touch is no touch: nothing on the cell acted.
        EXPECT_FALSE(c.slot == covered && covered->isRevealed());
        EXPECT_NE(mana->getDrop(), nullptr);
    }
}

// A downloaded skill file may lack the record of an enemy skill that lays a curse: a long touch on
// its cell opens no detail (there is no picture or text to show), where a known one opens its own.
TEST_F(LevelCombatMainLayerTest, ACurseWhoseSkillTheDataLacksOpensNoDetail)
{
    // An enemy skill no record of the skill file holds.
    constexpr int32_t kUnknown = 999;
    ASSERT_EQ(CampaignSkillCache::sharedCampaignSkillCache()->getCampaignEnemySkill(kUnknown), nullptr);
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    const struct {
        int32_t skill;
        size_t details;
    } cases[] = {{kUnknown, 0}, {4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skill);
        LevelSlot* slot = findOpenable(floorOf(scene));
        ASSERT_NE(slot, nullptr);
        auto* source = new CampaignEnemySkillData(c.skill);
        scene->getFloor()->clearCell(slot->getRow(), slot->getColumn());
        putDrop(scene, slot, 9, new CurseData(source, 5));
        source->release();
        holdSlot(scene, slot);
        settle();
        EXPECT_EQ(childrenOf<LevelCombatItemDetailPopupLayer>(scene).size(), c.details);
        if (c.details > 0) {
            tap(kWidth * 0.5f, kHeight * 0.5f);
            settle();
        }
        EXPECT_NE(slot->getDrop(), nullptr);
    }
}

// The fight's reply may name a scroll the downloaded "scrolls.xml" lacks: its cell shows nothing, a
// tap uses nothing and a long touch opens no detail, where a known one is shown and opens its own.
TEST_F(LevelCombatMainLayerTest, AScrollTheDataLacksDoesNothingAndOpensNoDetail)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    const struct {
        int32_t scroll;
        size_t details;
    } cases[] = {{999, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scroll);
        LevelSlot* slot = findOpenable(floorOf(scene));
        ASSERT_NE(slot, nullptr);
        auto* scroll = new ScrollData();
        MISocketBuffer* buffer = Wire().i32(c.scroll).i32(100).i32(0).buffer();
        ASSERT_TRUE(scroll->readFromBuffer(buffer, scene->getFight()->getScrollParam()));
        buffer->release();
        EXPECT_EQ(scroll->getScroll() == nullptr, c.details == 0);
        scene->getFloor()->clearCell(slot->getRow(), slot->getColumn());
        putDrop(scene, slot, 2, scroll);
        settle();
        EXPECT_EQ(scene->getFloor()->getContent(slot->getRow(), slot->getColumn()) != nullptr, c.details > 0);
        if (c.details == 0) {
            const int32_t mana = scene->getFight()->getMana();
            tapSlot(scene, slot);
            settle();
            EXPECT_EQ(scene->getFight()->getMana(), mana);
            EXPECT_NE(slot->getDrop(), nullptr);
        }
        holdSlot(scene, slot);
        settle();
        EXPECT_EQ(childrenOf<LevelCombatItemDetailPopupLayer>(scene).size(), c.details);
        if (c.details > 0) {
            tap(kWidth * 0.5f, kHeight * 0.5f);
            settle();
        }
        EXPECT_NE(slot->getDrop(), nullptr);
    }
}

// A scroll whose row names its own picture.
class ScrollOfPicture : public ScrollData
{
public:
    explicit ScrollOfPicture(const char* image)
    {
        TiXmlElement row("scroll");
        row.SetAttribute("id", 2);
        row.SetAttribute("image", image);
        row.SetAttribute("description_res_id", "scroll_desc_2");
        m_own.initWithXml(&row);
    }
    Scroll* getScroll() const override { return const_cast<Scroll*>(&m_own); }

private:
    Scroll m_own;
};

// A scroll shows the picture its row names, a curse its skill's picture (not the skill's mark on
// an enemy), each as wide in its cell as its texture is against the floor's tile; a stair's
// turning core is as wide as its texture against the portal's.
TEST_F(LevelCombatMainLayerTest, ScrollsAndCursesShowTheirOwnPicturesAtTheirTexturesWidth)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    FloorCombatData* floor = floorOf(scene);
    LevelFloorSprite* view = scene->getFloor();
    struct Case {
        int32_t column;
        int32_t type;
        CCObject* data;
        const char* image;
        const char* base;
    };
    const Case cases[] = {
        {0, 2, new ScrollOfPicture("tag_aim.png"), "tag_aim.png", "tile_0_lower_0.png"},
        {1, 9, new CurseData(new CampaignEnemySkillData(0), 5), "enemy_skill_0.png", "tile_0_lower_0.png"},
        {2, 9, new CurseData(new CampaignEnemySkillData(4), 5), "enemy_skill_4.png", "tile_0_lower_0.png"},
        {3, 1, nullptr, "portal_normal_core.png", "portal_normal.png"},
        {4, 8, nullptr, "portal_exit_core_bg.png", "portal_exit.png"},
    };
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    for (const Case& c : cases) {
        const float baseWidth = textures->textureForKey(c.base)->getContentSize().width;
        SCOPED_TRACE(c.image);
        if (auto* curse = dynamic_cast<CurseData*>(c.data)) curse->getSource()->release();
        LevelSlot* slot = floor->getSlot(2, c.column);
        slot->setEnemy(nullptr);
        LevelSlotDrop* drop = LevelSlotDrop::create(c.type, c.data);
        if (c.data != nullptr) c.data->release();
        slot->setDrop(drop);
        drop->release();
        slot->setRevealed(true);
        view->clearCell(2, c.column);
        view->showDrop(slot->getDrop(), 2, c.column, -1, -1, 0);
        CCNode* content = view->getContent(2, c.column);
        ASSERT_NE(content, nullptr);
        CCTexture2D* texture = textures->textureForKey(c.image);
        ASSERT_NE(texture, nullptr);
        // Drawn from its own file, which is loaded.
        MISprite* picture = nullptr;
        for (MISprite* sprite : childrenOf<MISprite>(content))
            if (sprite->getTexture() == texture) picture = sprite;
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(picture->boundingBox().size.width / content->getContentSize().width,
                    texture->getContentSize().width / baseWidth, 0.001f);
    }
}

// Effects at a cell play over what the cell shows, the enemy standing there included.
TEST_F(LevelCombatMainLayerTest, CellEffectsPlayOverTheEnemyInTheirCell)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    LevelSlot* slot = uncoverEnemy(scene);
    ASSERT_NE(slot, nullptr);
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    CCNode* enemy = view->getContent(row, column);
    ASSERT_NE(enemy, nullptr);
    // The frame effects' first frames, cut from a picture the test loaded.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey("weapon_0.png");
    ASSERT_NE(texture, nullptr);
    std::vector<std::string> frames = frameNames("resist_%d.png", 8);
    for (const std::string& name : fireBallFrames()) frames.push_back(name);
    SpriteSheetFixture sheet(frames, 24, texture);

    const struct {
        const char* name;
        std::function<void()> play;
    } effects[] = {
        {"frame animation", [&] { view->playResist(row, column, 0); }},
        {"curse damage", [&] { view->showCurseDamage(row, column, 0); }},
        {"fire ball", [&] { view->playFireBall(row, column, row, column, 0); }},
    };
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.name);
        const std::vector<CCNode*> before = childrenOf<CCNode>(view);
        effect.play();
        std::vector<CCNode*> added;
        for (CCNode* child : childrenOf<CCNode>(view))
            if (std::find(before.begin(), before.end(), child) == before.end()) added.push_back(child);
        ASSERT_EQ(added.size(), 1u);
        tick();
        // Drawn after the enemy: later among the floor's children once they are sorted for drawing.
        const std::vector<CCNode*> drawn = childrenOf<CCNode>(view);
        const auto at = [&drawn](CCNode* node) { return std::find(drawn.begin(), drawn.end(), node) - drawn.begin(); };
        EXPECT_GT(at(added[0]), at(enemy));
        EXPECT_EQ(added[0]->getZOrder(), 3);
    }
}

// A fire ball leaves the centre of its source cell turned toward its target, flies there on its
// ten frames in half a second, and bursts there upright and bigger on its twelve frames, gone a
// second after it showed; its sounds play as it leaves and as it lands.
TEST_F(LevelCombatMainLayerTest, AFireBallFliesToItsTargetCellAndBurstsThere)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey("weapon_0.png");
    ASSERT_NE(texture, nullptr);
    const std::vector<std::string> names = fireBallFrames();
    SpriteSheetFixture sheet(names, 24, texture);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    // The shown frame's place in the flight and then the burst; -1 for none of them.
    const auto frameOf = [&](CCSprite* sprite) {
        for (size_t i = 0; i < names.size(); ++i)
            if (sprite->isFrameDisplayed(frames->spriteFrameByName(names[i].c_str()))) return static_cast<int>(i);
        return -1;
    };
    const auto centre = [view](int32_t row, int32_t column) {
        const CCRect cell = LevelFloorSprite::cellRect(row, column);
        return CCPoint(cell.origin.x * view->getContentSize().width, cell.origin.y * view->getContentSize().height);
    };
    const float floorHeight = view->getContentSize().height;

    const struct {
        const char* name;
        int32_t fromRow, fromColumn, row, column;
        float start;
    } cases[] = {
        {"along a row", 2, 0, 2, 5, 0},
        {"up a column, from later on", 4, 3, 0, 3, 0.25f},
        {"across to the lower left", 0, 5, 3, 1, 0},
        {"onto its own cell", 1, 1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CCNode*> before = childrenOf<CCNode>(view);
        const size_t sounds = facade->effects.size();
        view->playFireBall(c.fromRow, c.fromColumn, c.row, c.column, c.start);
        std::vector<CCSprite*> added;
        for (CCSprite* child : childrenOf<CCSprite>(view))
            if (std::find(before.begin(), before.end(), child) == before.end()) added.push_back(child);
        ASSERT_EQ(added.size(), 1u);
        CCSprite* ball = added[0];
        ball->retain();
        const CCPoint from = centre(c.fromRow, c.fromColumn);
        const CCPoint to = centre(c.row, c.column);
        EXPECT_NEAR(ball->getPositionX(), from.x, 0.5f);
        EXPECT_NEAR(ball->getPositionY(), from.y, 0.5f);
        EXPECT_FALSE(ball->isVisible());
        // Turned toward the target: its heading (its frames point right, turns are clockwise)
        // runs along the way it flies.
        const double turn = ball->getRotation() * std::acos(-1.0) / 180;
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        if (dx != 0 || dy != 0) {
            EXPECT_NEAR(std::cos(turn) * dy - (-std::sin(turn)) * dx, 0, 1e-3 * std::hypot(dx, dy));
            EXPECT_GT(std::cos(turn) * dx + (-std::sin(turn)) * dy, 0);
        } else {
            EXPECT_EQ(ball->getRotation(), 0);
        }

        double now = 0;
        double shown = -1;
        double gone = -1;
        double burst = -1;
        std::vector<int> seen;
        std::vector<std::pair<std::string, double>> played;
        while (now < c.start + 1.3) {
            tick();
            now += 1.0 / 60;
            for (size_t i = sounds + played.size(); i < facade->effects.size(); ++i)
                played.emplace_back(facade->effects[i], now);
            const bool on = ball->getParent() != nullptr && ball->isVisible();
            if (on && shown < 0) shown = now;
            if (!on && shown >= 0 && gone < 0) gone = now;
            if (!on) continue;
            const int frame = frameOf(ball);
            if (frame >= 0 && (seen.empty() || seen.back() != frame)) seen.push_back(frame);
            // Its own height, however it is turned.
            const float height = ball->getContentSize().height * ball->getScaleY();
            if (frame >= 10 && burst < 0) {
                burst = now;
                // It bursts where it was sent, upright and bigger.
                EXPECT_NEAR(ball->getPositionX(), to.x, 0.5f);
                EXPECT_NEAR(ball->getPositionY(), to.y, 0.5f);
                EXPECT_EQ(ball->getRotation(), 0);
            }
            if (frame >= 0) {
                EXPECT_NEAR(height, (frame < 10 ? 0.12f : 0.3f) * floorHeight, 0.5f) << now;
            }
        }
        EXPECT_NEAR(shown, c.start + 1.5 / 60, 1.5 / 60);
        ASSERT_GE(gone, 0);
        EXPECT_NEAR(gone - shown, LevelCombatTimes::kFireBall, 1.5 / 60);
        EXPECT_NEAR(burst - shown, 0.5, 1.5 / 60);
        // Every frame of the flight and then of the burst, in order.
        std::vector<int> all(names.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        EXPECT_EQ(seen, all);
        ASSERT_EQ(played.size(), 2u);
        EXPECT_EQ(played[0].first, "fire_ball.mp3");
        EXPECT_NEAR(played[0].second, shown, 1.0 / 60);
        EXPECT_EQ(played[1].first, "fire_ball_impact.mp3");
        EXPECT_NEAR(played[1].second, burst, 1.0 / 60);
        ball->release();
    }
}

// A cover's crown shows only over the floor's exit, and only while the floor's charge of campaign
// skill 4 gives the exit away; every cover's red cross starts hidden over the upper tile, shrunk to
// a thousandth of the size it shows at.
TEST_F(LevelCombatMainLayerTest, TheCrownMarksTheExitOnlyWhileTheSkillsChargeGivesItAway)
{
    const struct {
        const char* name;
        bool charge;
        bool exit;
        bool crown;
    } cases[] = {
        {"the exit with the charge", true, true, true},
        {"the exit without the charge", false, true, false},
        {"another slot with the charge", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installFight(1, 10, 1000, 0, c.charge);
        LevelCombatMainLayer* scene = enterFight();
        ASSERT_NE(scene, nullptr);
        FloorCombatData* floor = floorOf(scene);
        ASSERT_EQ(floor->hasSkillCharge4(), c.charge);
        LevelSlot* exit = floor->getExitSlot();
        ASSERT_NE(exit, nullptr);
        LevelSlot* slot = c.exit ? exit : find(floor, [exit](LevelSlot* s) { return s != exit && !s->isRevealed(); });
        ASSERT_NE(slot, nullptr);
        auto* tile =
            dynamic_cast<LevelFloorSlotTileSprite*>(scene->getFloor()->getContent(slot->getRow(), slot->getColumn()));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->getCrown()->isVisible(), c.crown);
        // Across the tile's width, as high as its picture makes it.
        const CCSize crown = tile->getCrown()->boundingBox().size;
        const CCSize picture = tile->getCrown()->getContentSize();
        EXPECT_NEAR(crown.width, tile->getContentSize().width, 0.5f);
        EXPECT_NEAR(crown.height, crown.width * picture.height / picture.width, 0.5f);
        MISprite* cross = tile->getRedCross();
        MISprite* upper = tile->getUpperTile();
        EXPECT_FALSE(cross->isVisible());
        EXPECT_FLOAT_EQ(cross->getScaleX(), tile->getRedCrossScaleX() * 0.001f);
        EXPECT_FLOAT_EQ(cross->getScaleY(), tile->getRedCrossScaleY() * 0.001f);
        EXPECT_NEAR(cross->getContentSize().width * tile->getRedCrossScaleX(), upper->boundingBox().size.width, 0.5f);
        EXPECT_NEAR(cross->getContentSize().height * tile->getRedCrossScaleY(), upper->boundingBox().size.height, 0.5f);
        EXPECT_NEAR(cross->getPositionX(), upper->getPositionX(), 0.5f);
        EXPECT_NEAR(cross->getPositionY(), upper->getPositionY(), 0.5f);
        if (&c == &cases[0]) writeScreenSnapshot("combat-exit-crown");
    }
}

// An awake enemy uncovered puts a red cross on every covered tile around it, growing out of the
// tile's middle in 0.3 s, and darkens those tiles at once; once it no longer stands there the
// crosses shrink away in 0.3 s and hide, and a tile that can be touched again brightens as long.
TEST_F(LevelCombatMainLayerTest, RedCrossesGrowAroundAnAwakeEnemyAndShrinkAwayWhenItIsGone)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    FloorCombatData* floor = floorOf(scene);
    LevelFloorSprite* view = scene->getFloor();
    LevelSlot* enemy = uncoverEnemy(scene);
    ASSERT_NE(enemy, nullptr);
    const int32_t row = enemy->getRow();
    const int32_t column = enemy->getColumn();
    // A covered tile beside it, one at its corner, and one two cells away or more.
    const auto coveredTile = [&](auto test) -> LevelFloorSlotTileSprite* {
        LevelSlot* slot = find(floor, [&](LevelSlot* s) {
            return !s->isRevealed() && test(std::abs(s->getRow() - row), std::abs(s->getColumn() - column));
        });
        return slot != nullptr ? dynamic_cast<LevelFloorSlotTileSprite*>(view->getContent(slot->getRow(), slot->getColumn()))
                               : nullptr;
    };
    LevelFloorSlotTileSprite* beside = coveredTile([](int dr, int dc) { return dr + dc == 1; });
    LevelFloorSlotTileSprite* corner = coveredTile([](int dr, int dc) { return dr == 1 && dc == 1; });
    LevelFloorSlotTileSprite* far = coveredTile([](int dr, int dc) { return std::max(dr, dc) >= 2; });
    ASSERT_NE(beside, nullptr);
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(far, nullptr);

    struct Sample {
        double time;
        bool crossShown;
        float crossShare;
        GLubyte light;
    };
    // Frames for half a second: the cross's visibility and its share of its full size, the upper
    // tile's brightness.
    const auto follow = [this](LevelFloorSlotTileSprite* tile) {
        std::vector<Sample> samples;
        for (double now = 1.0 / 60; now < 0.5; now += 1.0 / 60) {
            tick();
            samples.push_back({now, tile->getRedCross()->isVisible(),
                               tile->getRedCross()->getScaleX() / tile->getRedCrossScaleX(),
                               tile->getUpperTile()->getColor().r});
        }
        return samples;
    };
    const auto firstTime = [](const std::vector<Sample>& samples, auto test) {
        for (const Sample& sample : samples)
            if (test(sample)) return sample.time;
        return -1.0;
    };

    view->resetTurn();
    // Beside an awake enemy no tile can be touched: dark at once.
    EXPECT_EQ(beside->getUpperTile()->getColor().r, 80);
    EXPECT_EQ(corner->getUpperTile()->getColor().r, 80);
    std::vector<Sample> grow = follow(beside);
    EXPECT_TRUE(corner->getRedCross()->isVisible());
    EXPECT_FLOAT_EQ(corner->getRedCross()->getScaleX(), corner->getRedCrossScaleX());
    EXPECT_FLOAT_EQ(corner->getRedCross()->getScaleY(), corner->getRedCrossScaleY());
    EXPECT_FALSE(far->getRedCross()->isVisible());
    EXPECT_NEAR(firstTime(grow, [](const Sample& s) { return s.crossShown; }), 1.0 / 60, 1.0 / 60);
    EXPECT_NEAR(firstTime(grow, [](const Sample& s) { return s.crossShare > 0.999f; }), 0.3 + 1.0 / 60, 1.5 / 60);
    EXPECT_NEAR(firstTime(grow, [](const Sample& s) { return s.crossShare > 0.5f; }), 0.15 + 1.0 / 60, 2.0 / 60);
    for (const Sample& sample : grow) EXPECT_EQ(sample.light, 80) << sample.time;
    writeScreenSnapshot("combat-red-crosses");

    // The enemy leaves its slot open and empty: the tile beside it can be touched again.
    enemy->setEnemy(nullptr);
    view->clearCell(row, column);
    view->resetTurn();
    EXPECT_FALSE(floor->isTouchBlocked(beside->getRow(), beside->getColumn()));
    std::vector<Sample> shrink = follow(beside);
    EXPECT_FALSE(corner->getRedCross()->isVisible());
    EXPECT_NEAR(corner->getRedCross()->getScaleX(), corner->getRedCrossScaleX() * 0.001f, 1e-6f);
    EXPECT_NEAR(firstTime(shrink, [](const Sample& s) { return !s.crossShown; }), 0.3 + 1.0 / 60, 1.5 / 60);
    EXPECT_NEAR(firstTime(shrink, [](const Sample& s) { return s.crossShare < 0.5f; }), 0.15 + 1.0 / 60, 2.0 / 60);
    EXPECT_NEAR(firstTime(shrink, [](const Sample& s) { return s.light == 255; }), 0.3 + 1.0 / 60, 1.5 / 60);
    EXPECT_NEAR(firstTime(shrink, [](const Sample& s) { return s.light > 167; }), 0.15 + 1.0 / 60, 2.0 / 60);
}

// The children of a node that were not among those before.
std::vector<CCNode*> addedSince(CCNode* parent, const std::vector<CCNode*>& before)
{
    std::vector<CCNode*> added;
    CCArray* children = parent->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (std::find(before.begin(), before.end(), child) == before.end()) added.push_back(child);
    }
    return added;
}

std::vector<CCNode*> childrenNow(CCNode* parent)
{
    return addedSince(parent, {});
}

// Each of the floor's feedback effects: what it adds, from when, for how long, with its sound.
TEST_F(LevelCombatMainLayerTest, CellFeedbackShowsFromItsStartForItsTime)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    constexpr float kStart = 0.25f;
    const struct {
        const char* name;
        std::function<void()> play;
        size_t nodes;
        double length;
        const char* sound;
        int z;
    } effects[] = {
        {"skill icon", [&] { view->showSkillIcon(2, 2, 0, kStart); }, 1, 0.7, "show_skill.mp3", 3},
        // Skill 2 has no thumbnail: its icon is an empty picture that sounds and plays all the same.
        {"skill icon without a thumbnail", [&] { view->showSkillIcon(2, 2, 2, kStart); }, 1, 0.7, "show_skill.mp3", 3},
        {"curse damage", [&] { view->showCurseDamage(2, 2, kStart); }, 1, 0.5, "take_curse_damage.mp3", 3},
        {"experience", [&] { view->showExp(2, 2, 25, kStart); }, 2, 1.2, nullptr, 9},
    };
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.name);
        facade->effects.clear();
        const std::vector<CCNode*> before = childrenNow(view);
        effect.play();
        const std::vector<CCNode*> added = addedSince(view, before);
        ASSERT_EQ(added.size(), effect.nodes);
        EffectWatch watch;
        for (CCNode* node : added) {
            EXPECT_EQ(node->getZOrder(), effect.z);
            watch.watch(effect.name, node);
        }
        double now = 0;
        bool soundEarly = false;
        while (now < kStart + effect.length + 0.2) {
            tick();
            now += 1.0 / 60;
            if (now < kStart - 1.0 / 60 && effect.sound != nullptr && played(effect.sound)) soundEarly = true;
            watch.step(now);
        }
        expectEffect(watch, effect.name, kStart, effect.length, 0);
        EXPECT_FALSE(soundEarly);
        if (effect.sound != nullptr) {
            EXPECT_TRUE(played(effect.sound));
        }
        for (CCNode* node : added) EXPECT_EQ(node->getParent(), nullptr);
    }
}

// The skill icon swells to 1.2 times while it fades in, curse damage to three times while it fades.
TEST_F(LevelCombatMainLayerTest, SkillIconAndCurseDamageGrowAsTheyShow)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    const struct {
        const char* name;
        std::function<void()> play;
        float peak;
        // The share of the floor's width it is drawn across.
        float width;
    } effects[] = {
        {"skill icon", [&] { view->showSkillIcon(1, 1, 0, 0); }, 1.2f, 1.0f / 12},
        {"skill icon without a thumbnail", [&] { view->showSkillIcon(1, 1, 2, 0); }, 1.2f, 1.0f / 12},
        {"curse damage", [&] { view->showCurseDamage(1, 1, 0); }, 3.0f, 1.0f / 6},
    };
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.name);
        const std::vector<CCNode*> before = childrenNow(view);
        effect.play();
        const std::vector<CCNode*> added = addedSince(view, before);
        ASSERT_EQ(added.size(), 1u);
        CCNode* node = added[0];
        node->retain();
        const float rest = node->getScaleX();
        EXPECT_NEAR(node->getContentSize().width * rest, view->getContentSize().width * effect.width, 0.5f);
        float peak = 0;
        for (int i = 0; i < 60; ++i) {
            tick();
            peak = std::max(peak, node->getScaleX() / rest);
        }
        EXPECT_NEAR(peak, effect.peak, 0.02f);
        node->release();
    }
}

// A found reward stays in its cell a second, then a copy jumps from there to the hero, shrinking.
TEST_F(LevelCombatMainLayerTest, AFoundRewardJumpsToTheHero)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    TiXmlDocument xml;
    xml.Parse("<reward type=\"resource\" status=\"gold\" amount=\"50\"/>");
    Reward* reward = Reward::createFromXml(xml.RootElement());
    ASSERT_NE(reward, nullptr);
    facade->effects.clear();
    const std::vector<CCNode*> floorBefore = childrenNow(view);
    const std::vector<CCNode*> sceneBefore = childrenNow(scene);
    view->showReward(reward, 2, 3, 0.5f);
    reward->release();
    const std::vector<CCNode*> found = addedSince(view, floorBefore);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getZOrder(), 1);
    EXPECT_NEAR(found[0]->boundingBox().size.height, view->getContentSize().height * 0.18f, 0.5f);
    EffectWatch watch;
    watch.watch("found", found[0]);
    HeroFaceSprite* hero = onlyChildOf<HeroFaceSprite>(scene);
    ASSERT_NE(hero, nullptr);
    CCNode* copy = nullptr;
    float copyScale = 0;
    double now = 0;
    while (now < 2.2) {
        tick();
        now += 1.0 / 60;
        if (copy == nullptr) {
            for (CCNode* node : addedSince(scene, sceneBefore)) {
                if (dynamic_cast<RewardSprite*>(node) == nullptr) continue;
                copy = node;
                copyScale = node->getScaleX();
                watch.watch("copy", copy);
            }
        }
        watch.step(now);
    }
    EXPECT_TRUE(played("found_reward.mp3"));
    expectEffects(watch, {{"found", 0.5, 1.0, 0}, {"copy", 1.5, 0.3, 0}});
    ASSERT_NE(copy, nullptr);
    // Where it was when it went.
    EXPECT_NEAR(copy->getPositionX(), hero->getPositionX(), 1.0f);
    EXPECT_NEAR(copy->getPositionY(), hero->getPositionY(), 1.0f);
    EXPECT_NEAR(copy->getScaleX(), copyScale * 0.3f, 0.01f);
}

// An enemy's blow by its type: its own frames, played over its flight to the hero, its sound, and
// the damage taken on arrival; other types show nothing and take no time, and only bring the
// strength shown to what the blow left, at its start.
TEST_F(LevelCombatMainLayerTest, AnEnemysBlowFliesItsOwnFramesToTheHero)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    HeroFaceSprite* hero = onlyChildOf<HeroFaceSprite>(scene);
    ASSERT_NE(hero, nullptr);
    const CCPoint from = scene->getFloor()->cellPointInScene(4, 0);
    const CCPoint to = hero->getPosition();
    const double flight = std::hypot(to.x - from.x, to.y - from.y) / scene->getContentSize().width;
    const struct {
        int32_t type;
        const char* frames;
        int count;
        const char* sound;
    } blows[] = {
        {0, "magic_missle_%d.png", 7, "magic_attack.mp3"},
        {1, "melee_weapon_%d.png", 10, "melee_attack.mp3"},
        {2, "arrow_%d.png", 7, "ranged_attack.mp3"},
        {3, nullptr, 0, nullptr},
    };
    constexpr float kStart = 0.2f;
    for (const auto& blow : blows) {
        SCOPED_TRACE(blow.type);
        facade->effects.clear();
        const std::vector<CCNode*> before = childrenNow(scene);
        const int64_t left = blow.frames == nullptr ? 777 : scene->getFight()->getStrength();
        const float length = scene->playEnemyAttack(-5, blow.type, from, left, kStart);
        std::vector<CCNode*> added = addedSince(scene, before);
        if (blow.frames == nullptr) {
            EXPECT_EQ(length, 0);
            EXPECT_TRUE(added.empty());
            double shownAt = -1;
            for (double now = 0; now < 0.5; now += 1.0 / 60) {
                tick();
                if (shownAt < 0 && strengthShown(scene) == "777") shownAt = now;
            }
            EXPECT_NEAR(shownAt, kStart, 2.0 / 60);
            EXPECT_TRUE(addedSince(scene, before).empty());
            EXPECT_FALSE(played("take_normal_damage.mp3"));
            continue;
        }
        EXPECT_NEAR(length, flight, 1e-4);
        ASSERT_EQ(added.size(), 1u);
        auto* sprite = dynamic_cast<CCSprite*>(added[0]);
        ASSERT_NE(sprite, nullptr);
        CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
        EXPECT_TRUE(sprite->isFrameDisplayed(cache->spriteFrameByName(safeFormat(blow.frames, 0).c_str())));
        CCSpriteFrame* lastFrame = cache->spriteFrameByName(safeFormat(blow.frames, blow.count - 1).c_str());
        ASSERT_NE(lastFrame, nullptr);
        EffectWatch watch;
        watch.watch("blow", sprite);
        bool lastShown = false;
        bool soundEarly = false;
        bool damageEarly = false;
        double now = 0;
        while (now < kStart + length + 0.3) {
            tick();
            now += 1.0 / 60;
            if (now < kStart - 1.0 / 60 && played(blow.sound)) soundEarly = true;
            if (now < kStart + length - 1.0 / 60 && played("take_normal_damage.mp3")) damageEarly = true;
            if (sprite->getParent() != nullptr && sprite->isFrameDisplayed(lastFrame)) lastShown = true;
            watch.step(now);
        }
        expectEffect(watch, "blow", kStart, length, 0);
        EXPECT_TRUE(lastShown);
        EXPECT_FALSE(soundEarly);
        EXPECT_TRUE(played(blow.sound));
        EXPECT_FALSE(damageEarly);
        EXPECT_TRUE(played("take_normal_damage.mp3"));
    }
}

// A broken cover goes at once and leaves four puffs of dust and eight pieces of itself, all gone
// within their times.
TEST_F(LevelCombatMainLayerTest, ABrokenCoverBurstsIntoDustAndPieces)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    LevelSlot* slot = find(floorOf(scene), [](LevelSlot* s) { return !s->isRevealed(); });
    ASSERT_NE(slot, nullptr);
    CCNode* tile = view->getContent(slot->getRow(), slot->getColumn());
    ASSERT_NE(dynamic_cast<LevelFloorSlotTileSprite*>(tile), nullptr);
    tile->retain();
    const std::vector<CCNode*> before = childrenNow(view);
    view->clearCell(slot->getRow(), slot->getColumn());
    EXPECT_EQ(tile->getParent(), nullptr);
    EXPECT_EQ(view->getContent(slot->getRow(), slot->getColumn()), nullptr);
    tile->release();
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    EffectWatch watch;
    size_t pieces = 0;
    size_t puffs = 0;
    struct Start {
        CCNode* node;
        CCPoint from;
        bool piece;
    };
    std::vector<Start> starts;
    for (CCNode* node : addedSince(view, before)) {
        auto* sprite = dynamic_cast<CCSprite*>(node);
        ASSERT_NE(sprite, nullptr);
        bool piece = false;
        for (int k = 0; k < 4; ++k)
            piece = piece || sprite->isFrameDisplayed(cache->spriteFrameByName(safeFormat("tile_break_0_%d.png", k).c_str()));
        watch.watch(piece ? "piece" : "puff", node);
        starts.push_back(Start{node, node->getPosition(), piece});
        ++(piece ? pieces : puffs);
    }
    EXPECT_EQ(pieces, 8u);
    EXPECT_EQ(puffs, 4u);
    double now = 0;
    while (now < 1.2) {
        tick();
        now += 1.0 / 60;
        watch.step(now);
    }
    expectEffects(watch, {{"puff", 0, 0.8, 0}, {"piece", 0, 0.4, 0}});
    // The cover of the top row lies by the window's edge: what flies out of it goes its whole
    // way, the window's edge or not (the watch still holds the nodes).
    EXPECT_EQ(slot->getRow(), 0);
    const float cellHeight = 0.2f * view->getContentSize().height;
    for (const Start& start : starts) {
        const CCPoint to = start.node->getPosition();
        const float way = (start.piece ? 0.6f : 0.2f) * cellHeight;
        EXPECT_NEAR(std::hypot(to.x - start.from.x, to.y - start.from.y), way, 0.5f) << (start.piece ? "piece" : "puff");
    }
}

// A cover a curse blocks shows the plague from the delay on, three covers wide and looping; once
// the curse is gone it is removed after the delay.
TEST_F(LevelCombatMainLayerTest, TheFeebleShowsOverACursedCoverWhileTheCurseBlocksIt)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    FloorCombatData* floor = floorOf(scene);
    // A cover in the middle: the plague stands above it and reaches a cover to either side.
    LevelSlot* slot = floor->getSlot(2, 2);
    if (slot != nullptr && slot->isRevealed()) slot = floor->getSlot(2, 3);
    ASSERT_NE(slot, nullptr);
    auto* tile = dynamic_cast<LevelFloorSlotTileSprite*>(view->getContent(slot->getRow(), slot->getColumn()));
    ASSERT_NE(tile, nullptr);
    auto* blocker = new CampaignEnemySkillData();
    MISocketBuffer* buffer = Wire().i32(7).i32(0).i32(2).buffer();
    blocker->readFromBuffer(buffer);
    buffer->release();
    floor->blockSlot(slot->getRow(), slot->getColumn(), blocker);
    blocker->release();
    ASSERT_TRUE(slot->isBlocked());

    facade->effects.clear();
    view->refreshFeeble(0.3f);
    MISprite* feeble = tile->getFeeble();
    ASSERT_NE(feeble, nullptr);
    feeble->retain();
    EXPECT_NEAR(feeble->boundingBox().size.width, 3 * tile->getContentSize().width, 0.5f);
    EXPECT_GT(feeble->getPositionY(), tile->getContentSize().height / 2);
    // A second refresh while it plays changes nothing.
    view->refreshFeeble(0);
    EXPECT_EQ(tile->getFeeble(), feeble);
    EffectWatch watch;
    watch.watch("feeble", feeble);
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCSpriteFrame* first = cache->spriteFrameByName("feeble_0.png");
    CCSpriteFrame* last = cache->spriteFrameByName("feeble_18.png");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    bool soundEarly = false;
    int lastSeen = 0;
    int firstAfterLast = 0;
    double now = 0;
    // Long enough for the loop to come round twice.
    while (now < 0.3 + 2 * 19 * 0.075 + 0.2) {
        tick();
        now += 1.0 / 60;
        if (now < 0.3 - 1.0 / 60 && played("plague.mp3")) soundEarly = true;
        if (feeble->isFrameDisplayed(last)) ++lastSeen;
        else if (lastSeen > 0 && feeble->isFrameDisplayed(first)) ++firstAfterLast;
        watch.step(now);
    }
    EXPECT_FALSE(soundEarly);
    EXPECT_TRUE(played("plague.mp3"));
    EXPECT_GT(lastSeen, 0);
    EXPECT_GT(firstAfterLast, 0);
    const EffectWatch::Seen* seen = watch.find("feeble");
    ASSERT_NE(seen, nullptr);
    EXPECT_NEAR(seen->shown, 0.3 + 1.0 / 60, 1.0 / 60);
    EXPECT_LT(seen->gone, 0);

    while (slot->isBlocked()) floor->decreaseAllBlocks();
    view->refreshFeeble(0.2f);
    EXPECT_EQ(tile->getFeeble(), nullptr);
    EXPECT_NE(feeble->getParent(), nullptr);
    for (int i = 0; i < 6; ++i) tick();
    EXPECT_NE(feeble->getParent(), nullptr);
    for (int i = 0; i < 12; ++i) tick();
    EXPECT_EQ(feeble->getParent(), nullptr);
    feeble->release();
}

// The mana drain's ten copies appear one after the other and the label runs down with them; mana
// shards refresh the label only once the last of them reaches the hero, with the impact's sound.
TEST_F(LevelCombatMainLayerTest, TheManaLabelFollowsTheDrainAndTheShards)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelCombatData* fight = scene->getFight();
    fight->addMana(40 - fight->getMana());
    scene->refreshManaDisplay();
    MILabelAtlas* mana = nullptr;
    for (MILabelAtlas* label : childrenOf<MILabelAtlas>(scene))
        if (label->getNumber() == 40 && std::strchr(label->getString(), '/') == nullptr) mana = label;
    ASSERT_NE(mana, nullptr);
    // Every refresh pops it: twice its scale in 0.1 s and back in 0.1 s.
    for (int i = 0; i < 30; ++i) tick();
    {
        EffectWatch pops;
        pops.watchPop("mana", mana);
        fight->addMana(-1);
        scene->refreshManaDisplay();
        EXPECT_EQ(mana->getNumber(), 39);
        for (double now = 0; now < 0.5;) {
            tick();
            now += 1.0 / 60;
            pops.step(now);
        }
        expectEffect(pops, "mana", 0, 0.2, 2.0f);
    }
    fight->addMana(1);

    fight->addMana(-40);
    std::vector<CCNode*> before = childrenNow(scene);
    scene->playManaDrain(0.1f);
    const std::vector<CCNode*> copies = addedSince(scene, before);
    ASSERT_EQ(copies.size(), 10u);
    EffectWatch watch;
    for (size_t k = 0; k < copies.size(); ++k) watch.watch("copy " + std::to_string(k), copies[k]);
    double now = 0;
    int64_t midway = -1;
    while (now < 1.8) {
        tick();
        now += 1.0 / 60;
        if (midway < 0 && now >= 0.85) midway = mana->getNumber();
        watch.step(now);
    }
    for (size_t k = 0; k < copies.size(); ++k)
        expectEffect(watch, "copy " + std::to_string(k), 0.1 + 0.15 * static_cast<double>(k), 0.15, 0);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 40);
    EXPECT_EQ(mana->getNumber(), 0);

    facade->effects.clear();
    fight->addMana(12);
    const CCPoint from = scene->getFloor()->cellPointInScene(0, 0);
    const CCPoint to = onlyChildOf<HeroFaceSprite>(scene)->getPosition();
    const double flight = std::hypot(to.x - from.x, to.y - from.y) * 0.8 / scene->getContentSize().width;
    before = childrenNow(scene);
    scene->playShards("particle_shard_blue.png", from, 0.1f);
    const std::vector<CCNode*> shards = addedSince(scene, before);
    EXPECT_EQ(shards.size(), 12u);
    EXPECT_EQ(mana->getNumber(), 0);
    EffectWatch flights;
    for (size_t k = 0; k < shards.size(); ++k) flights.watch("shard " + std::to_string(k), shards[k]);
    now = 0;
    bool early = false;
    while (now < 0.1 + flight + 0.3) {
        tick();
        now += 1.0 / 60;
        flights.step(now);
        if (now < 0.1 + flight - 1.0 / 60 && (played("gain_mana_impact.mp3") || mana->getNumber() != 0)) early = true;
    }
    EXPECT_FALSE(early);
    // Four groups of three: a group leaves together, k x 0.05 s plus at most 0.05 s after the start.
    for (size_t k = 0; k < shards.size(); ++k) {
        SCOPED_TRACE(k);
        const EffectWatch::Seen* shard = flights.find("shard " + std::to_string(k));
        const EffectWatch::Seen* first = flights.find("shard " + std::to_string(k - k % 3));
        ASSERT_NE(shard, nullptr);
        EXPECT_EQ(shard->shown, first->shown);
        const double group = 0.1 + 0.05 * static_cast<double>(k / 3);
        EXPECT_GE(shard->shown, group);
        EXPECT_LE(shard->shown, group + 0.05 + 2.0 / 60);
    }
    EXPECT_TRUE(played("gain_mana_impact.mp3"));
    EXPECT_EQ(mana->getNumber(), 12);
}

// Where a node stands in its parent: its centre and its drawn size as shares of the parent's
// content size.
CCRect placeIn(CCNode* node, CCNode* parent)
{
    const CCSize& size = parent->getContentSize();
    const CCRect box = node->boundingBox();
    return CCRect(node->getPosition().x / size.width, node->getPosition().y / size.height, box.size.width / size.width,
                  box.size.height / size.height);
}

// The first slot's enemy read again from a record: skills (id, counter A, counter B), shield
// counter and type.
CampaignEnemyData* rewriteEnemy(LevelSlot* slot, const std::vector<std::array<int32_t, 3>>& skills, int32_t shield,
                                int32_t type, int64_t health = 10)
{
    Wire w;
    w.i32(1).i32(static_cast<int32_t>(skills.size()));
    for (const auto& skill : skills) w.i32(skill[0]).i32(skill[1]).i32(skill[2]);
    w.i64(health).i32(shield).i32(type).i64(25);
    MISocketBuffer* buffer = w.buffer();
    EXPECT_TRUE(slot->getEnemy()->readFromBuffer(buffer));
    buffer->release();
    return slot->getEnemy();
}

// An enemy is drawn as its picture under its frame, both of the frame's shape, then its type
// icon, power, shield, skill tip, countdown icon and number, aim and shackle, in that order and
// at their places in it.
TEST_F(LevelCombatMainLayerTest, AnEnemyIsLaidOutInItsFrame)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelSlot* slot = find(floorOf(scene), [](LevelSlot* s) { return s->getEnemy() != nullptr; });
    ASSERT_NE(slot, nullptr);
    // A shielded warrior with a countdown strike every four turns.
    rewriteEnemy(slot, {{3, 4, 100}}, 1, 1);
    ASSERT_NE(uncoverEnemy(scene), nullptr);
    auto* enemy = dynamic_cast<LevelFloorSlotEnemySprite*>(scene->getFloor()->getContent(slot->getRow(), slot->getColumn()));
    ASSERT_NE(enemy, nullptr);
    // The level's only enemy is its last: the golden frame.
    const float h = imageHeightRatio("frame_icon.png", 1.0f, enemy);
    const float w = imageWidthRatio("tag_monster_warrior.png", 0.55f, enemy);
    const float s = imageWidthRatio("tag_armor.png", 0.42f, enemy);
    const float c = imageWidthRatio("tag_cooldown.png", 0.55f, enemy);
    const float tip = imageWidthRatio("frame_wood.png", 0.35f, enemy);
    ASSERT_GT(h * w * s * c * tip, 0);
    std::vector<CCNode*> children = childrenNow(enemy);
    ASSERT_GE(children.size(), 10u);
    // Drawn with the picture: its own texture when it is loaded, else its frame of the fight's sheets.
    const auto image = [](CCNode* node, const char* name) {
        auto* sprite = dynamic_cast<CCSprite*>(node);
        if (sprite == nullptr) return false;
        if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(name))
            return sprite->getTexture() == texture;
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
        return frame != nullptr && sprite->isFrameDisplayed(frame);
    };
    const struct {
        const char* name;
        CCNode* node;
        const char* image;
        CCRect place;
        bool sized;
        bool visible;
    } parts[] = {
        {"picture", children[0], nullptr, CCRect(0.5f, 0.5f, 1.0f, h), true, true},
        {"frame", children[1], "frame_icon.png", CCRect(0.5f, 0.5f, 1.0f, h), true, true},
        {"type", children[2], "tag_monster_warrior.png", CCRect(0.2f * w, 0.945f, w, 0.55f), true, true},
        {"power", children[3], nullptr, CCRect(0.3f * w, 0.89f, 1.0f, 0.23f), true, true},
        {"shield", children[4], "tag_armor.png", CCRect(1 - 0.28f * s, 0.8824f, s, 0.42f), true, true},
        {"skill tip", children[5], "skill_thumb_3.png", CCRect(0.1f, 0.1f, tip, 0.35f), true, true},
        {"countdown icon", children[6], "tag_cooldown.png", CCRect(1 - 0.3f * c, 0.168f, w, 0.55f), true, true},
        {"countdown", children[7], nullptr, CCRect(1 - 0.3f * c, 0.168f, 0, 0), false, true},
        {"aim", children[8], "tag_aim.png", CCRect(0.5f, 0.5f, 1.0f, h), true, false},
        {"shackle", children[9], "tag_ice_shackle.png", CCRect(0.5f, 0.5f, 0, 0), false, false},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.name);
        if (part.image != nullptr) {
            EXPECT_TRUE(image(part.node, part.image));
        }
        const CCRect at = placeIn(part.node, enemy);
        EXPECT_NEAR(at.origin.x, part.place.origin.x, 0.01f);
        EXPECT_NEAR(at.origin.y, part.place.origin.y, 0.01f);
        if (part.sized) {
            EXPECT_NEAR(at.size.width, part.place.size.width, 0.01f);
            EXPECT_NEAR(at.size.height, part.place.size.height, 0.01f);
        }
        EXPECT_EQ(part.node->isVisible(), part.visible);
    }
    EXPECT_EQ(dynamic_cast<AmountSprite*>(children[3]), enemy->getChildren()->objectAtIndex(3));
    // The countdown shows the skill's period until a turn has counted it down.
    auto* countdown = dynamic_cast<MILabelAtlas*>(children[7]);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->getNumber(), 4);
}

// What an enemy shows changes when its effect says: the power after its power-up, the shield
// after its gain and before its break, a resurrection's tip once it is spent, the countdown's
// number landing from ten times its size; the aim turns once in six seconds until the aims are
// cleared; a polymorph sounds, keeps its new picture under the frame and takes the countdown away.
TEST_F(LevelCombatMainLayerTest, AnEnemysMarksChangeWhenTheirEffectsSaySo)
{
    using namespace LevelCombatTimes;
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    LevelSlot* slot = find(floorOf(scene), [](LevelSlot* s) { return s->getEnemy() != nullptr; });
    ASSERT_NE(slot, nullptr);
    // A resurrection with one life left, and a countdown strike every four turns.
    CampaignEnemyData* record = rewriteEnemy(slot, {{1, 0, 100}, {3, 4, 100}}, 0, 1);
    ASSERT_NE(uncoverEnemy(scene), nullptr);
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    auto* enemy = dynamic_cast<LevelFloorSlotEnemySprite*>(view->getContent(row, column));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->getSkillTip(), nullptr);
    AmountSprite* power = nullptr;
    for (AmountSprite* amount : childrenOf<AmountSprite>(enemy)) power = amount;
    ASSERT_NE(power, nullptr);
    const auto digits = [power] {
        for (MILabelAtlas* label : childrenOf<MILabelAtlas>(power)) return std::string(label->getString());
        return std::string();
    };
    constexpr double kStart = 0.25;
    // Frames from now until the test holds; the seconds it took, or -1.
    const auto until = [this](const std::function<bool()>& test) {
        for (double now = 0; now < 3;) {
            tick();
            now += 1.0 / 60;
            if (test()) return now;
        }
        return -1.0;
    };
    const struct {
        const char* name;
        std::function<void()> play;
        std::function<bool()> changed;
        double at;
    } changes[] = {
        {"power after the power-up",
         [&] {
             record->changeHealth(67, 0, false);
             view->playPowerUp(row, column, kStart);
         },
         [&] { return digits() == "77"; }, kStart + kPowerUp},
        {"power after the power-down",
         [&] {
             record->changeHealth(-33, 0, false);
             view->playPowerDown(row, column, kStart);
         },
         [&] { return digits() == "44"; }, kStart + kPowerDown},
        {"power shown when asked", [&] { view->showHealth(row, column, 55, kStart); }, [&] { return digits() == "55"; },
         kStart},
        {"shield after its gain",
         [&] {
             record->activateState();
             view->playGainShield(row, column, kStart);
         },
         [&] { return enemy->getShield()->isVisible(); }, kStart + kGainShield},
        {"shield at its break's start",
         [&] {
             record->finishState();
             view->playShieldBreak(row, column, kStart);
         },
         [&] { return !enemy->getShield()->isVisible(); }, kStart},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        change.play();
        EXPECT_NEAR(until(change.changed), change.at + 1.0 / 60, 1.5 / 60);
    }

    // The resurrection's life is spent: its tip goes once the skill icon and the coming back
    // have played; the countdown strike's tip would stay, so the tip is the resurrection's only.
    record->getSkills()->removeObjectAtIndex(1);
    ASSERT_TRUE(record->findSkill(1)->tickCountdown() || record->findSkill(1)->getCountdown() == 0);
    view->refreshSkillTip(row, column, kStart + kComeBack);
    EXPECT_NEAR(until([&] { return !enemy->getSkillTip()->isVisible(); }), kStart + kComeBack + 1.0 / 60, 1.5 / 60);

    // The countdown's number lands on it from ten times its size, fading in, in a quarter second.
    const std::vector<CCNode*> before = childrenNow(enemy);
    view->refreshCountdown(row, column, kStart);
    std::vector<CCNode*> added = addedSince(enemy, before);
    // Without the skill any more, its number only goes.
    EXPECT_TRUE(added.empty());
    EXPECT_NEAR(until([&] { return !enemy->getCountdownLabel()->isVisible(); }), kStart + 1.0 / 60, 1.5 / 60);
    MISocketBuffer* buffer = Wire().i32(3).i32(4).i32(100).buffer();
    auto* countdown = new CampaignEnemySkillData();
    ASSERT_TRUE(countdown->readFromBuffer(buffer));
    buffer->release();
    record->getSkills()->addObject(countdown);
    countdown->release();
    countdown->tickCountdown();
    view->refreshCountdown(row, column, kStart);
    added = addedSince(enemy, before);
    ASSERT_EQ(added.size(), 1u);
    auto* landing = dynamic_cast<MILabelAtlas*>(added[0]);
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->getNumber(), 3);
    EXPECT_EQ(enemy->getCountdownLabel()->getNumber(), 3);
    EXPECT_NEAR(landing->getScaleX(), enemy->getCountdownLabel()->getScaleX() * 10, 1e-3f);
    EffectWatch watch;
    watch.watch("landing", landing);
    for (double now = 0; now < kStart + 0.5;) {
        tick();
        now += 1.0 / 60;
        watch.step(now);
    }
    expectEffect(watch, "landing", kStart, 0.25, 0);

    // The aim turns a full turn in six seconds until the aims are cleared.
    scene->getFloor()->showAims();
    MISprite* aim = enemy->getAim();
    EXPECT_TRUE(aim->isVisible());
    for (int i = 0; i < 180; ++i) tick();
    EXPECT_NEAR(std::fmod(aim->getRotation(), 360.0f), 180, 3);
    view->clearAims();
    const float stopped = aim->getRotation();
    for (int i = 0; i < 30; ++i) tick();
    EXPECT_FALSE(aim->isVisible());
    EXPECT_EQ(aim->getRotation(), stopped);

    // A polymorph sounds at once; the new kind's picture stays under the frame.
    facade->effects.clear();
    CCNode* picture = enemy->getPicture();
    view->getRules().polymorph(slot, 500, 0);
    EXPECT_TRUE(played("polymorph.mp3"));
    EXPECT_EQ(enemy->getPicture(), picture);
    EXPECT_EQ(enemy->getChildren()->objectAtIndex(0), picture);
    EXPECT_FALSE(enemy->getSkillTip()->isVisible());
    // The countdown goes whole, its number with its icon: the new kind never counts down.
    EXPECT_FALSE(enemy->getCountdownIcon()->isVisible());
    EXPECT_FALSE(enemy->getCountdownLabel()->isVisible());
}

// The shackle comes with the ice's mark when the turn is over and goes with it.
TEST_F(LevelCombatMainLayerTest, AShackledEnemyShowsItsShackleUntilTheMarkIsGone)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelSlot* slot = uncoverEnemy(scene);
    ASSERT_NE(slot, nullptr);
    auto* enemy = dynamic_cast<LevelFloorSlotEnemySprite*>(scene->getFloor()->getContent(slot->getRow(), slot->getColumn()));
    ASSERT_NE(enemy, nullptr);
    EXPECT_FALSE(enemy->getShackle()->isVisible());
    slot->getEnemy()->addMark(1);
    EXPECT_NEAR(scene->getFloor()->refreshEnemies(0.5f), LevelFloorSlotEnemySprite::kShackleSeconds, 1e-6f);
    // Nothing more to change: no time.
    EXPECT_EQ(scene->getFloor()->refreshEnemies(0), 0);
    for (int i = 0; i < 27; ++i) tick();
    EXPECT_FALSE(enemy->getShackle()->isVisible());
    for (int i = 0; i < 6; ++i) tick();
    EXPECT_TRUE(enemy->getShackle()->isVisible());
    slot->getEnemy()->addMark(-1);
    scene->getFloor()->resetTurn();
    tick();
    tick();
    EXPECT_FALSE(enemy->getShackle()->isVisible());
}

// A flag laid from an enemy's cell turns once while it flies home in half a second, and only then
// sounds.
TEST_F(LevelCombatMainLayerTest, AFlagFliesHomeTurningOnce)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    LevelSlot* empty = find(floorOf(scene), [](LevelSlot* s) {
        return s->getEnemy() == nullptr && s->getDrop() == nullptr && s->getRow() >= 2;
    });
    ASSERT_NE(empty, nullptr);
    const int32_t row = empty->getRow();
    const int32_t column = empty->getColumn();
    auto* flag = new FlagData(1, 0);
    LevelSlotDrop* drop = LevelSlotDrop::create(4, flag);
    flag->release();
    empty->setDrop(drop);
    drop->release();
    facade->effects.clear();
    view->showDrop(drop, row, column, 0, 0, 0.1f);
    CCNode* node = view->getContent(row, column);
    ASSERT_NE(node, nullptr);
    const CCRect home = LevelFloorSprite::cellRect(row, column);
    std::vector<std::pair<double, float>> turns;
    bool earlySound = false;
    for (double now = 0; now < 0.8;) {
        tick();
        now += 1.0 / 60;
        turns.emplace_back(now, node->getRotation());
        if (now < 0.6 - 1.0 / 60 && played("flag_emerge.mp3")) earlySound = true;
    }
    EXPECT_FALSE(earlySound);
    EXPECT_TRUE(played("flag_emerge.mp3"));
    const auto turnAt = [&turns](double t) {
        for (const auto& [time, rotation] : turns)
            if (time >= t) return rotation;
        return turns.back().second;
    };
    EXPECT_NEAR(turnAt(0.1 + 0.25 + 1.0 / 60), 180, 12);
    EXPECT_NEAR(std::fmod(turns.back().second, 360.0f), 0, 0.01f);
    EXPECT_NEAR(turns.back().second, 360, 0.01f);
    EXPECT_NEAR(node->getPosition().x, home.origin.x * view->getContentSize().width, 0.5f);
    EXPECT_NEAR(node->getPosition().y, home.origin.y * view->getContentSize().height, 0.5f);
}

// The rule and back buttons read in white.
TEST_F(LevelCombatMainLayerTest, TheHudsButtonsReadInWhite)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    std::vector<ButtonLabelTTF*> buttons = childrenOf<ButtonLabelTTF>(scene);
    ASSERT_EQ(buttons.size(), 2u);
    for (ButtonLabelTTF* button : buttons) {
        const ccColor3B colour = button->getLabel()->getColor();
        EXPECT_TRUE(colour.r == 255 && colour.g == 255 && colour.b == 255);
    }
}

// A window wider than 3:2 shows the fight at 3:2 in its middle between two upright bars; one of
// 3:2 shows no bars.
TEST_F(LevelCombatMainLayerTest, AWindowWiderThanThreeByTwoShowsTheFightBetweenBars)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(spriteOf(scene->getParent(), "border_screen_v.png"), nullptr);
    CCTextureCache::sharedTextureCache()->addImage("border_screen_v.png");

    CCEGLViewProtocol* stage = director->getOpenGLView();
    auto* wide = new StageView(1136, 640);
    director->setOpenGLView(wide);
    LevelCombatMainLayer* fight = LevelCombatMainLayer::create();
    ASSERT_NE(fight, nullptr);
    CCScene* holder = MIMainLayer::createSceneWithLayer(fight);
    holder->retain();
    fight->init();
    EXPECT_NEAR(fight->getContentSize().width, 960, 0.01);
    EXPECT_NEAR(fight->getContentSize().height, 640, 0.01);
    EXPECT_NEAR(fight->getPositionX(), 88, 0.01);
    std::vector<float> edges;
    for (unsigned int i = 0; i < holder->getChildren()->count(); ++i) {
        auto* bar = dynamic_cast<CCSprite*>(holder->getChildren()->objectAtIndex(i));
        if (bar == nullptr) continue;
        const CCRect box = bar->boundingBox();
        EXPECT_NEAR(box.size.height, 640, 0.5);
        edges.push_back(box.getMaxX() <= 88.01f ? box.getMaxX() : box.getMinX());
    }
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_NEAR(edges[0], 88, 0.5);
    EXPECT_NEAR(edges[1], 88 + 960, 0.5);
    holder->release();
    director->setOpenGLView(stage);
    wide->end();
}

// Every cell is the floor under its slot: a node in the cell's rectangle holding the lower tile's
// button across it, all thirty made before the covers that lie above them; a long touch of a
// covered cell tells what a cover is.
TEST_F(LevelCombatMainLayerTest, EveryCellIsTheFloorUnderItsSlot)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    const std::vector<CCNode*> children = childrenNow(view);
    const auto at = [&children](CCNode* node) { return std::find(children.begin(), children.end(), node) - children.begin(); };
    long lastCell = -1;
    long firstContent = static_cast<long>(children.size());
    for (int32_t r = 0; r < LevelFloorSprite::kRows; ++r) {
        for (int32_t c = 0; c < LevelFloorSprite::kColumns; ++c) {
            SCOPED_TRACE(r * 10 + c);
            LevelFloorSlotSprite* cell = view->getSlotSprite(r, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getParent(), view);
            EXPECT_EQ(cell->getRow(), r);
            EXPECT_EQ(cell->getColumn(), c);
            EXPECT_EQ(cell->getTouchPriority(), view->getTouchPriority());
            const CCRect want = LevelFloorSprite::cellRect(r, c);
            const CCRect place = placeIn(cell, view);
            EXPECT_NEAR(place.origin.x, want.origin.x, 1e-3f);
            EXPECT_NEAR(place.origin.y, want.origin.y, 1e-3f);
            EXPECT_NEAR(place.size.width, want.size.width, 1e-3f);
            EXPECT_NEAR(place.size.height, want.size.height, 1e-3f);
            CCMenuItem* button = view->getCell(r, c);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->getParent()->getParent(), cell);
            const CCRect across = placeIn(button, cell);
            EXPECT_NEAR(across.size.width, 1.0f, 1e-3f);
            EXPECT_NEAR(across.size.height, 1.0f, 1e-3f);
            lastCell = std::max<long>(lastCell, at(cell));
            if (CCNode* content = view->getContent(r, c)) firstContent = std::min<long>(firstContent, at(content));
        }
    }
    EXPECT_LT(lastCell, firstContent);

    LevelSlot* covered = find(floorOf(scene), [](LevelSlot* s) { return !s->isRevealed(); });
    ASSERT_NE(covered, nullptr);
    auto* button = dynamic_cast<MIMenuItemImage*>(view->getCell(covered->getRow(), covered->getColumn()));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getLongTouchTarget(), nullptr);
    (button->getLongTouchTarget()->*button->getLongTouchSelector())(button);
    settle();
    EXPECT_EQ(childrenOf<LevelCombatItemDetailPopupLayer>(scene).size(), 1u);
}

// An enemy's effects stand where they belong: its power-up three enemies high with its centre
// 1.1 enemy heights above the enemy's foot, its shield's break on the shield, and the fog a row
// high in the proportion of its frame to the lower tile's picture.
TEST_F(LevelCombatMainLayerTest, AnEnemysEffectsStandWhereTheyBelong)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    LevelSlot* slot = find(floorOf(scene), [](LevelSlot* s) { return s->getEnemy() != nullptr; });
    ASSERT_NE(slot, nullptr);
    rewriteEnemy(slot, {}, 1, 1);
    ASSERT_NE(uncoverEnemy(scene), nullptr);
    const int32_t row = slot->getRow();
    const int32_t column = slot->getColumn();
    auto* enemy = dynamic_cast<LevelFloorSlotEnemySprite*>(view->getContent(row, column));
    ASSERT_NE(enemy, nullptr);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey("weapon_0.png");
    ASSERT_NE(texture, nullptr);
    std::vector<std::string> frames = frameNames("power_up_%d.png", 13);
    for (const std::string& name : frameNames("armor_break_%d.png", 8)) frames.push_back(name);
    for (const std::string& name : frameNames("fog_%d.png", 7)) frames.push_back(name);
    constexpr int kSide = 24;
    SpriteSheetFixture sheet(frames, kSide, texture);
    const CCSize floor = view->getContentSize();
    const CCRect cell = LevelFloorSprite::cellRect(row, column);
    const CCPoint shield = view->convertToNodeSpace(enemy->convertToWorldSpace(enemy->getShield()->getPosition()));
    CCTexture2D* lower = CCTextureCache::sharedTextureCache()->textureForKey(
        safeFormat("tile_%d_lower_0.png", scene->getStyle()).c_str());
    ASSERT_NE(lower, nullptr);
    CCSpriteFrame* fogFrame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("fog_0.png");
    ASSERT_NE(fogFrame, nullptr);
    const float fog = 0.2f * fogFrame->getOriginalSize().height / lower->getContentSize().height;
    // Not a row high: the proportion shows.
    EXPECT_GT(std::abs(fog - 0.2f), 1e-3f);
    const struct {
        const char* name;
        std::function<void()> play;
        CCPoint centre;
        float height;
    } effects[] = {
        {"power up", [&] { view->playPowerUp(row, column, 0); },
         CCPoint(cell.origin.x * floor.width, (cell.origin.y + 0.6f * cell.size.height) * floor.height), 0.6f},
        {"shield break", [&] { view->playShieldBreak(row, column, 0); }, shield,
         enemy->getShield()->boundingBox().size.height / floor.height},
        {"fog", [&] { view->playFog(row, column, 0); }, CCPoint(cell.origin.x * floor.width, cell.origin.y * floor.height),
         fog},
    };
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.name);
        const std::vector<CCNode*> before = childrenNow(view);
        effect.play();
        const std::vector<CCNode*> added = addedSince(view, before);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_NEAR(added[0]->getPosition().x, effect.centre.x, 0.5f);
        EXPECT_NEAR(added[0]->getPosition().y, effect.centre.y, 0.5f);
        EXPECT_NEAR(added[0]->boundingBox().size.height / floor.height, effect.height, 1e-3f);
    }
}

// An enemy of the top row shows its type icon over its frame's corner, past the floor's top as
// laid out, and the screen check knows it for that.
TEST_F(LevelCombatMainLayerTest, ATopRowEnemysTypeIconStandsOverTheFloorsTop)
{
    installFight(1, 10);
    LevelCombatMainLayer* scene = enterFight();
    ASSERT_NE(scene, nullptr);
    LevelFloorSprite* view = scene->getFloor();
    LevelSlot* slot = find(floorOf(scene), [](LevelSlot* s) { return s->getEnemy() != nullptr; });
    ASSERT_NE(slot, nullptr);
    LevelSlot* top = floorOf(scene)->getSlot(0, 3);
    if (top != slot) {
        top->setEnemy(slot->getEnemy());
        slot->setEnemy(nullptr);
    }
    top->setRevealed(true);
    view->revealEnemy(0, 3);
    auto* enemy = dynamic_cast<LevelFloorSlotEnemySprite*>(view->getContent(0, 3));
    ASSERT_NE(enemy, nullptr);
    // Long enough for the screen to settle and be checked.
    for (int i = 0; i < 40; ++i) tick();
    auto* icon = dynamic_cast<CCNode*>(enemy->getChildren()->objectAtIndex(2));
    ASSERT_NE(icon, nullptr);
    const CCPoint floorTop = view->convertToWorldSpace(CCPoint(0, view->getContentSize().height));
    const CCPoint iconTop = enemy->convertToWorldSpace(CCPoint(icon->getPosition().x, icon->boundingBox().getMaxY()));
    EXPECT_GT(iconTop.y, floorTop.y);
}

}  // namespace
