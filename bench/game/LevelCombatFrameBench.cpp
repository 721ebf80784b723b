// A fight's frames with every cell of the floor showing something (enemies with their shields,
// countdowns and aims, stairs, scrolls, flags, curses, pick-ups and covered tiles) and every
// effect of the fight playing at once, each started anew as it ends (one of each at a time), beside
// bare sprite batches drawing as many sprites as the fight showed in the same frame of the cycle,
// in the same run: the fight should keep at least 0.9 of the batches' frame rate (checked in
// optimised builds). Both draw at the size the game opens its window, where a player sees the
// frame rate; the benchmarks' small window would letterbox the fight to 256 x 171 and weigh each
// draw call far more than a player's screen does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCFileUtils.h"
#include "core/CCPoolManager.h"
#include "core/CCScheduler.h"
#include "core/math/kmGLMatrix.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/CurseData.h"
#include "data/items/ScrollCache.h"
#include "framework/MIRandom.h"
#include "framework/MIResource.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MIMainLayer.h"
#include "framework/net/MISocketBuffer.h"
#include "framework/ui/AmountSprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/Hero.h"
#include "model/Player.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelSlot.h"
#include "model/campaign/LevelSlotDrop.h"
#include "model/rewards/Reward.h"
#include "platform/CCGL.h"
#include "scene/CCNode.h"
#include "scene/CCScene.h"
#include "scene/CCSprite.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"
#include "scene/CCTextureProtocol.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatView.h"
#include "screens/combat/LevelFloorSprite.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/main/GameHooks.h"
#include "support/CurrentAccount.h"

#include "../ScrollingTableBench.h"
#include "BareBatch.h"
#include "GameBenchSupport.h"
#include "SolidArt.h"

namespace {

using GameBench::Writer;
using scrollbench::timeFrame;

constexpr float kFrameSeconds = 1.0f / 60;
// The game's window.
constexpr int kTargetWidth = 960;
constexpr int kTargetHeight = 640;
// The frames the longest effect (the ice's 2.24 s) stays in sight: every effect starts anew at the
// cycle's first frame, so every cycle draws the same frames.
constexpr int kCycleFrames = static_cast<int>(LevelCombatTimes::kIce / kFrameSeconds);
constexpr float kCycleSeconds = kCycleFrames * kFrameSeconds;
// A cycle's effects are laid a few frames before it, whose ticks start their actions' clocks;
// their starts lie half a frame past the cycle's first tick, so they show from its first frame,
// and an effect's end and its next start fall in the same frame however the actions round their
// times. The lead lets the shards, whose first group leaves 0.025 s after their start, start early.
constexpr int kLeadFrames = 2;
constexpr float kFirstStart = (static_cast<float>(kLeadFrames) + 0.5f) * kFrameSeconds;
constexpr float kShardLeadIn = 0.025f;
// Two cycles: what the first one's effects leave behind (the blows' numbers at the portrait) is
// on screen by the second.
constexpr int kWarmUpFrames = 2 * kCycleFrames;
constexpr int kRows = LevelFloorSprite::kRows;
constexpr int kColumns = LevelFloorSprite::kColumns;
constexpr int kEnemies = 12;
constexpr int kCurses = 3;
// The skill whose icon the wave shows; the sample data gives it a thumbnail.
constexpr int32_t kIconSkill = 0;

// The cell effects' frame animations: name pattern and frame count.
struct FrameEffect
{
    const char* format;
    int count;
};
constexpr FrameEffect kFrameEffects[] = {{"banish_%d.png", 10},    {"resist_%d.png", 8},      {"fog_%d.png", 7},
                                         {"blaze_%d.png", 18},     {"ice_%d.png", 28},        {"ressurect_%d.png", 16},
                                         {"power_up_%d.png", 13},  {"power_down_%d.png", 13}, {"gain_armor_%d.png", 14},
                                         {"armor_break_%d.png", 8}};

// One floor of twelve enemies (every other one with a countdown, every third shielded, all three
// kinds), both flags, a crystal, morale, mana and three scrolls.
std::vector<uint8_t> fightRecord()
{
    Writer w;
    for (int32_t i = 1; i <= 6; ++i) w.i32(i);
    w.i32(500).i64(1000000).i64(0).i32(5).i32(0).i32(0).i32(1);
    w.i32(1).i32(1).i32(1).i32(1).i32(1);
    w.i32(3);
    for (int32_t s = 0; s < 3; ++s) w.i32(s).i32(100).i32(2);
    w.i32(kEnemies);
    for (int32_t e = 0; e < kEnemies; ++e) {
        w.i32(1 + e % 4);
        if (e % 2 == 0) {
            w.i32(1).i32(3).i32(3).i32(100);
        } else {
            w.i32(0);
        }
        w.i64(100 + 10 * e).i32(e % 3 == 0 ? 1 : 0).i32(e % 3).i64(20);
    }
    return w.bytes;
}

// Art for what the placeholder theme draws no picture of: the skill thumbnails; and the pictures
// loaded before the scene is. The effects' frames come from the theme's fight sheets, loaded by
// the scene as in the game.
void makeMissingArt()
{
    const unsigned char thumb[4] = {60, 200, 220, 255};
    for (int id = 0; id < 24; ++id) SolidArt::texture(safeFormat("skill_thumb_%d.png", id).c_str(), 24, 24, thumb);
    // The theme draws these character maps smaller than the cells the scene cuts from them.
    const unsigned char white[4] = {255, 255, 255, 255};
    SolidArt::texture("char_map_gold.png", 26 * 13, 34, white);
    SolidArt::texture("char_map_red_bold.png", 22 * 13, 28, white);
    // The game has these loaded long before a fight: the enemies, the loot's icons, the HUD's.
    for (const char* picture : {"enemy_1.png", "enemy_2.png", "enemy_3.png", "enemy_4.png", "tag_gold_100.png",
                                "frame_face.png", "frame_face_prisoner.png", "frame_mask_red.png", "bg_button_7.png",
                                "border_screen_h.png", "bg_empty.png"})
        CCTextureCache::sharedTextureCache()->addImage(picture);
}

// The screens' pictures searched first while the fight runs; the search paths come back at the end.
class PlaceholderArt
{
public:
    PlaceholderArt() : m_paths(CCFileUtils::sharedFileUtils()->getSearchPaths())
    {
#ifdef BRENNMAR_PLACEHOLDER_ART
        std::vector<std::string> paths = m_paths;
        paths.insert(paths.begin(), BRENNMAR_PLACEHOLDER_ART);
        CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        m_found = CCFileUtils::sharedFileUtils()->isFileExist(
            CCFileUtils::sharedFileUtils()->fullPathForFilename("bg_level_combat.png"));
#endif
    }
    ~PlaceholderArt()
    {
        CCFileUtils::sharedFileUtils()->setSearchPaths(m_paths);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    PlaceholderArt(const PlaceholderArt&) = delete;
    PlaceholderArt& operator=(const PlaceholderArt&) = delete;

    bool found() const { return m_found; }

private:
    std::vector<std::string> m_paths;
    bool m_found = false;
};

// The fight's scene entered as the director would show it, its floor laid open: every enemy and
// drop revealed, curses laid on three empty slots, the other empty slots left covered.
class FightScene
{
public:
    FightScene()
    {
        LevelCombatData* fight = LevelCombatData::create(nullptr, 0);
        LevelCombatData::setSharedLevelCombatData(fight);
        fight->release();
        const std::vector<uint8_t> record = fightRecord();
        MISocketBuffer* buffer = GameBench::bufferOf(record);
        m_read = fight->readFromBuffer(buffer);
        buffer->release();
        Writer reward;
        reward.i32(1).i32(1).i64(500);
        MISocketBuffer* rewardBuffer = GameBench::bufferOf(reward.bytes);
        m_reward = Reward::createFromBuffer(rewardBuffer);
        rewardBuffer->release();
        m_layer = m_read ? LevelCombatMainLayer::create() : nullptr;
        if (m_layer == nullptr) return;
        m_layer->retain();
        // What the scene registers loads as the director would load it before showing the scene.
        m_layer->queueResourceLoads(0);
        MIResource::runPendingLoads();
        m_scene = MIMainLayer::createSceneWithLayer(m_layer);
        m_scene->retain();
        m_layer->init();
        m_scene->onEnter();
        m_scene->onEnterTransitionDidFinish();
        if (floor() != nullptr) layOpen();
        CCPoolManager::sharedPoolManager()->pop();
    }
    ~FightScene()
    {
        startCycle();
        endEffects();
        if (m_scene != nullptr) {
            m_scene->onExit();
            m_scene->release();
        }
        if (m_layer != nullptr) m_layer->release();
        if (m_reward != nullptr) m_reward->release();
        LevelCombatData::setSharedLevelCombatData(nullptr);
        CCPoolManager::sharedPoolManager()->pop();
    }
    FightScene(const FightScene&) = delete;
    FightScene& operator=(const FightScene&) = delete;

    bool ready() const { return floor() != nullptr && m_reward != nullptr; }
    CCNode* root() const { return m_scene; }
    LevelCombatMainLayer* layer() const { return m_layer; }
    LevelFloorSprite* floor() const { return m_layer != nullptr ? m_layer->getFloor() : nullptr; }

    // Every effect of the fight for the next cycle, spread over the floor, each started anew as it
    // ends: later starts wait hidden, as a turn's later animations do.
    void wave()
    {
        CCArray* floorBefore = copyOf(floor()->getChildren());
        CCArray* layerBefore = copyOf(m_layer->getChildren());
        LevelFloorSprite* f = floor();
        using namespace LevelCombatTimes;
        repeat([f](float t) { return f->playBanish(0, 0, t), kBanish; });
        repeat([f](float t) { return f->playResist(0, 1, t), kResist; });
        repeat([f](float t) { return f->playFog(0, 2, t), kFog; });
        repeat([f](float t) { return f->playBlaze(0, 3, t), kBlaze; });
        repeat([f](float t) { return f->playIce(0, 4, t), kIce; });
        repeat([f](float t) { return f->playResurrect(0, 5, t), kResurrect; });
        repeat([f](float t) { return f->playPowerUp(1, 0, t), kPowerUp; });
        repeat([f](float t) { return f->playPowerDown(1, 1, t), kPowerDown; });
        repeat([f](float t) { return f->playGainShield(1, 2, t), kGainShield; });
        repeat([f](float t) { return f->playShieldBreak(1, 3, t), kShieldBreak; });
        repeat([f](float t) { return f->playFireBall(4, 0, 0, 5, t), kFireBall; });
        repeat([f](float t) { return f->showSkillIcon(1, 4, kIconSkill, t), kSkillIcon; });
        repeat([f](float t) { return f->showCurseDamage(1, 5, t), kCurseDamage; });
        repeat([f](float t) { return f->showExp(2, 0, 120, t), kExp; });
        // The found reward stays a second, then its copy jumps to the portrait.
        Reward* reward = m_reward;
        repeat([f, reward](float t) { return f->showReward(reward, 2, 1, t), 1.3f; });
        const int64_t strength = m_layer->getFight()->getStrength();
        // A blow's number rises at the portrait for 1.5 s after it lands.
        for (int32_t type = 0; type < 3; ++type) {
            repeat([f, type, strength](float t) {
                return std::max(1.5f, f->playEnemyAttack(-10, type, 3 + type % 2, type, strength, t));
            });
        }
        repeat([f](float t) { return f->playPlayerAttack(4, 0, t); });
        repeat([f](float t) { return f->playRedirect(0, 0, 4, 5, t); });
        repeat([f](float t) { return f->playManaDrain(t), kManaDrain; });
        // A burst's four groups leave 0.05 s apart (a quarter of that at random, fixed here):
        // the next burst's first group sets off as this one's last lands.
        for (const bool mana : {true, false}) {
            const int32_t column = mana ? 1 : 2;
            const float flight = shardFlight(4, column);
            repeat([f, mana, column, flight](float t) { return f->playShards(mana, 4, column, t), 0.15f + flight; },
                   kFirstStart - kShardLeadIn);
        }
        if (m_flagRow >= 0) {
            FloorCombatData* current = m_layer->getFight()->getCurrentFloor();
            f->showDrop(current->getSlot(m_flagRow, m_flagColumn)->getDrop(), m_flagRow, m_flagColumn, 0, 0, 0);
        }
        m_layer->refreshStars();
        m_layer->refreshFloorLabel();
        keepNew(f->getChildren(), floorBefore);
        keepNew(m_layer->getChildren(), layerBefore);
        floorBefore->release();
        layerBefore->release();
        CCPoolManager::sharedPoolManager()->pop();
    }

    void frame()
    {
        benchgl::setOrthographicProjection(kTargetWidth, kTargetHeight);
        CCDirector::sharedDirector()->getScheduler()->update(kFrameSeconds);
        kmGLPushMatrix();
        m_scene->visit();
        kmGLPopMatrix();
        CCPoolManager::sharedPoolManager()->pop();
    }

private:
    // Starts the effect at the first start and again whenever it ends, to the cycle's end; play
    // starts it and answers how long it takes.
    template <typename Play>
    static void repeat(Play play, float first = kFirstStart)
    {
        for (float t = first; t < kFirstStart + kCycleSeconds;) {
            const float seconds = play(t);
            if (seconds <= 0) return;
            t += seconds;
        }
    }

    static CCArray* copyOf(CCArray* children)
    {
        CCArray* copy = CCArray::create();
        copy->retain();
        if (children != nullptr) copy->addObjectsFromArray(children);
        return copy;
    }

    bool isContent(CCObject* node) const
    {
        for (int32_t r = 0; r < kRows; ++r) {
            for (int32_t c = 0; c < kColumns; ++c) {
                if (floor()->getContent(r, c) == node) return true;
            }
        }
        return false;
    }

    // The nodes a wave added (a drop shown is the cell's content, not an effect).
    void keepNew(CCArray* children, CCArray* before)
    {
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            CCObject* child = children->objectAtIndex(i);
            if (before->containsObject(child) || isContent(child)) continue;
            child->retain();
            m_next.push_back(static_cast<CCNode*>(child));
        }
    }

public:
    // What the last cycle started and is still playing goes, cut short, so every cycle draws the
    // same; the next cycle's effects take over.
    void startCycle()
    {
        endEffects();
        m_effects.swap(m_next);
    }

private:
    void endEffects()
    {
        for (CCNode* node : m_effects) {
            if (node->getParent() != nullptr) {
                node->stopAllActions();
                node->removeFromParentAndCleanup(true);
            }
            node->release();
        }
        m_effects.clear();
    }

    // The shards' flight from the cell to the portrait: 0.8 of the scene's width a second.
    float shardFlight(int32_t row, int32_t column) const
    {
        const CCPoint from = floor()->cellPointInScene(row, column);
        CCArray* children = m_layer->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* face = dynamic_cast<HeroFaceSprite*>(children->objectAtIndex(i))) {
                const CCPoint to = face->getPosition();
                return std::hypot(from.x - to.x, from.y - to.y) * 0.8f / m_layer->getContentSize().width;
            }
        }
        return 0;
    }

    void layOpen()
    {
        LevelFloorSprite* f = floor();
        FloorCombatData* current = m_layer->getFight()->getCurrentFloor();
        int curses = 0;
        for (int32_t r = 0; r < kRows; ++r) {
            for (int32_t c = 0; c < kColumns; ++c) {
                LevelSlot* slot = current->getSlot(r, c);
                if (slot->isRevealed()) continue;
                if (slot->getEnemy() == nullptr && slot->getDrop() == nullptr) {
                    if (curses == kCurses) continue;
                    auto* source = new CampaignEnemySkillData(4);
                    auto* curse = new CurseData(source, 4);
                    source->release();
                    LevelSlotDrop* drop = LevelSlotDrop::create(9, curse);
                    curse->release();
                    slot->setDrop(drop);
                    drop->release();
                    ++curses;
                }
                slot->setRevealed(true);
                f->clearCell(r, c);
                if (slot->getEnemy() != nullptr) {
                    f->revealEnemy(r, c);
                } else {
                    if (slot->getDrop()->getType() == 4 && m_flagRow < 0) {
                        m_flagRow = r;
                        m_flagColumn = c;
                    }
                    f->showDrop(slot->getDrop(), r, c, -1, -1, 0);
                }
            }
        }
        f->showAims();
    }

    bool m_read = false;
    Reward* m_reward = nullptr;
    LevelCombatMainLayer* m_layer = nullptr;
    CCScene* m_scene = nullptr;
    int32_t m_flagRow = -1;
    int32_t m_flagColumn = -1;
    // The nodes of the cycle playing and of the one laid for next.
    std::vector<CCNode*> m_effects;
    std::vector<CCNode*> m_next;
};

// Visible textured nodes (sprites and character atlases) under the node, by texture, the visible
// sprites, and the visible reward icons and amounts standing right on the floor.
struct Shown
{
    std::map<CCTexture2D*, int> textures;
    std::vector<CCSprite*> sprites;
    int rewards = 0;
    int floorAmounts = 0;
};

void collect(CCNode* node, CCNode* floor, Shown& shown)
{
    if (!node->isVisible()) return;
    if (auto* textured = dynamic_cast<CCTextureProtocol*>(node)) ++shown.textures[textured->getTexture()];
    if (auto* sprite = dynamic_cast<CCSprite*>(node)) shown.sprites.push_back(sprite);
    if (dynamic_cast<RewardSprite*>(node) != nullptr) ++shown.rewards;
    if (node->getParent() == floor && dynamic_cast<AmountSprite*>(node) != nullptr) ++shown.floorAmounts;
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
        collect(static_cast<CCNode*>(children->objectAtIndex(i)), floor, shown);
}

// Empty when the frame just drawn showed every cell and every effect; otherwise what was missing.
// Whether a shown sprite is at one of the effect's frames: effects share sheets, so they are told
// apart by frame.
bool effectShowing(const FrameEffect& effect, const std::vector<CCSprite*>& sprites)
{
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (int i = 0; i < effect.count; ++i) {
        CCSpriteFrame* frame = frames->spriteFrameByName(safeFormat(effect.format, i).c_str());
        if (frame == nullptr) continue;
        for (CCSprite* sprite : sprites) {
            if (sprite->isFrameDisplayed(frame)) return true;
        }
    }
    return false;
}

std::string checkFrame(FightScene& fight)
{
    LevelFloorSprite* floor = fight.floor();
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            CCNode* content = floor->getContent(r, c);
            if (content == nullptr || !content->isVisible())
                return "cell " + std::to_string(r) + "," + std::to_string(c) + " shows nothing";
        }
    }
    Shown shown;
    collect(fight.root(), floor, shown);
    for (const FrameEffect& effect : kFrameEffects) {
        if (!effectShowing(effect, shown.sprites)) return std::string("no ") + effect.format + " showing";
    }
    // How many visible nodes show the picture: from its own file when it is loaded, else from the
    // fight's sheets.
    auto showing = [&shown](const char* picture) {
        int count = 0;
        if (CCTexture2D* own = CCTextureCache::sharedTextureCache()->textureForKey(picture)) count += shown.textures[own];
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(picture)) {
            for (CCSprite* sprite : shown.sprites) count += sprite->isFrameDisplayed(frame) ? 1 : 0;
        }
        return count;
    };
    // The HUD's mana icon is one of them.
    const std::pair<const char*, int> pictures[] = {{"weapon_0.png", 1},
                                                     {"take_curse_damage.png", 1},
                                                     {"particle_shard_blue.png", 1},
                                                     {"particle_shard_yellow.png", 1},
                                                     {"tag_mana.png", 2},
                                                     {"char_map_red_bold.png", 1},
                                                     {"char_map_teal_frame.png", 1},
                                                     {"skill_thumb_0.png", 1}};
    for (const auto& [picture, least] : pictures) {
        if (showing(picture) < least) return std::string("no ") + picture + " showing";
    }
    if (shown.rewards == 0) return "no reward showing";
    if (shown.floorAmounts == 0) return "no experience showing";
    // Every cell's middle shows a picture.
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            const CCRect cell = LevelFloorSprite::cellRect(r, c);
            const CCPoint at = floor->convertToWorldSpace(
                CCPoint(cell.origin.x * floor->getContentSize().width, cell.origin.y * floor->getContentSize().height));
            unsigned char pixel[4] = {};
            glReadPixels(static_cast<GLint>(at.x), static_cast<GLint>(at.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0)
                return "nothing drawn at cell " + std::to_string(r) + "," + std::to_string(c);
        }
    }
    return {};
}

void runFight(benchmark::State& state)
{
    PlaceholderArt art;
    if (!art.found()) {
        state.SkipWithError("the placeholder art was not found");
        return;
    }
    makeMissingArt();
    FightScene fight;
    if (!fight.ready()) {
        state.SkipWithError("the fight did not start");
        return;
    }
    long frameIndex = 0;
    auto step = [&fight, &frameIndex] {
        const long phase = frameIndex++ % kCycleFrames;
        if (phase == 0) fight.startCycle();
        if (phase == kCycleFrames - 1 - kLeadFrames) fight.wave();
        return timeFrame(fight);
    };
    for (int f = 0; f < kWarmUpFrames; ++f) step();
    // Frames counted from a cycle's first frame.
    frameIndex = 0;
    std::vector<unsigned int> sprites;
    for (int f = 0; f < kCycleFrames; ++f) {
        step();
        sprites.push_back(BareBatch::visibleSprites(fight.root()));
    }
    const CCSize floorSize = fight.floor()->getContentSize();
    std::vector<std::unique_ptr<BareBatch>> batches;
    for (const unsigned int count : sprites)
        batches.push_back(std::make_unique<BareBatch>(count, floorSize.width / kColumns, floorSize.height / kRows,
                                                      kTargetWidth, kTargetHeight));
    for (auto& batch : batches) timeFrame(*batch);

    double fightSeconds = 0;
    double batchSeconds = 0;
    for (auto _ : state) {
        BareBatch& batch = *batches[static_cast<size_t>(frameIndex % kCycleFrames)];
        const double seconds = step();
        fightSeconds += seconds;
        batchSeconds += timeFrame(batch);
        state.SetIterationTime(seconds);
    }

    // A whole cycle more, each frame checked: the same sprites as before, every cell and effect.
    std::string error;
    double fightDraws = 0;
    double batchDraws = 0;
    for (int f = 0; f < kCycleFrames && error.empty(); ++f) {
        const size_t phase = static_cast<size_t>(frameIndex % kCycleFrames);
        g_uNumberOfDraws = 0;
        step();
        fightDraws += g_uNumberOfDraws;
        if (BareBatch::visibleSprites(fight.root()) != sprites[phase])
            error = "the sprites shown changed from cycle to cycle";
        else
            error = checkFrame(fight);
        if (!error.empty()) error += " (frame " + std::to_string(phase) + " of the cycle)";
        // After the check, which reads the fight's frame back.
        g_uNumberOfDraws = 0;
        timeFrame(*batches[phase]);
        batchDraws += g_uNumberOfDraws;
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    double mean = 0;
    for (const unsigned int count : sprites) mean += count;
    const double frames = static_cast<double>(state.iterations());
    state.counters["sprites"] = mean / kCycleFrames;
    // Draw calls a frame: where the fight loses to the batch when it is slow.
    state.counters["draws"] = fightDraws / kCycleFrames;
    state.counters["batch_draws"] = batchDraws / kCycleFrames;
    state.counters["fight_fps"] = frames / fightSeconds;
    state.counters["batch_fps"] = frames / batchSeconds;
    state.counters["fight_to_batch"] = batchSeconds / fightSeconds;
#ifdef NDEBUG
    if (batchSeconds / fightSeconds < 0.9) {
        const std::string below =
            safeFormat("the fight fell below 0.9 of the bare batch's frame rate (%.2f: %.0f against %.0f frames a second "
                       "for %.0f sprites; %.0f draws a frame against %.0f)",
                       batchSeconds / fightSeconds, frames / fightSeconds, frames / batchSeconds, mean / kCycleFrames,
                       fightDraws / kCycleFrames, batchDraws / kCycleFrames);
        state.SkipWithError(below.c_str());
    }
#endif
}

void BM_LevelCombatFrame(benchmark::State& state)
{
    benchgl::window().makeCurrent();
    static scrollbench::BenchView* view = new scrollbench::BenchView(kTargetWidth, kTargetHeight);
    CCDirector::sharedDirector()->setOpenGLView(view);
    benchgl::SizedTarget target(kTargetWidth, kTargetHeight);
    if (!target.complete()) {
        state.SkipWithError("no framebuffer of the game's window size");
        return;
    }
    glClearColor(0, 0, 0, 1);
    GameBench::loadTables();
    CampaignEnemyCache::sharedCampaignEnemyCache()->load();
    ScrollCache::sharedScrollCache()->load();
    const GameBench::ScopedFacade facade;
    // The fight's HUD shows the signed-in player's hero, which the login brought.
    auto* player = new Player();
    Hero* hero = Hero::create();
    hero->setId(1);
    hero->setLevel(1);
    player->setHero(hero);
    hero->release();
    Player::setSharedPlayer(player);
    player->release();
    // And the account the login left current, new on this device: every tip counts as shown.
    giveAccount();
    installGameHooks();
    // Drawn the same way every cycle: every tile the same picture, the shards the same turns.
    MIRandom::setSource([] { return 0.5f; });
    runFight(state);
    MIRandom::setSource({});
    removeGameHooks();
    dropAccount();
    Player::setSharedPlayer(nullptr);
    ScrollCache::purgeSharedScrollCache();
    CampaignEnemyCache::purgeSharedCampaignEnemyCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_LevelCombatFrame)->Iterations(4 * kCycleFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
