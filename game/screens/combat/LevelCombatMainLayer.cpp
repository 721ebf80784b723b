/*
 * Runs the screen of a level or lair fight around the shared fight data. create() checks the fight
 * and names the resources, init() fits the layer to the window, and the HUD and floor are built
 * after the transition. The play methods schedule flights and blows by a start time in seconds,
 * and the figures on the HUD are brought up to date when these arrive. Leaving and reporting go
 * through the server: a button or message sends a request, and handleNetworkResult() changes the
 * screen when the reply comes.
 */
#include "screens/combat/LevelCombatMainLayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCString.h"
#include "data/campaign/Campaign.h"
#include "data/campaign/CampaignCache.h"
#include "data/campaign/CampaignEnemy.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkill.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/campaign/CurseData.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/FlagData.h"
#include "data/campaign/Level.h"
#include "data/items/ScrollData.h"
#include "data/items/Scroll.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MIRandom.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/AmountSprite.h"
#include "framework/ui/ButtonLabelTTF.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MIActionLabelTimerTo.h"
#include "framework/ui/MIProgressTimer.h"
#include "framework/ui/RewardSprite.h"
#include "framework/ui/MISprite.h"
#include "model/account/AccountCache.h"
#include "model/account/Account.h"
#include "model/campaign/FloorCombatData.h"
#include "model/Hero.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelSlotDrop.h"
#include "model/Player.h"
#include "model/army/TroopArmy.h"
#include "model/map/WorldMap.h"
#include "model/map/WorldMapCoord.h"
#include "protocol/army/ProtocolArmyReturn.h"
#include "protocol/campaign/ProtocolFightRequest.h"
#include "protocol/campaign/ProtocolLevelAttackResult.h"
#include "protocol/map/ProtocolMapAttackLairResult.h"
#include "protocol/map/ProtocolMapQuery.h"
#include "protocol/campaign/ProtocolQueryCampaignData.h"
#include "scene/CCLayerColor.h"
#include "scene/actions/CCAnimate.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCJumpTo.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCMoveTo.h"
#include "scene/actions/CCRemoveSelf.h"
#include "scene/actions/CCRotateBy.h"
#include "scene/actions/CCScaleTo.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"
#include "scene/actions/CCSpawn.h"
#include "screens/combat/LevelCombatEnemyDetailPopupLayer.h"
#include "screens/combat/LevelCombatItemDetailPopupLayer.h"
#include "screens/combat/LevelCombatPlayerInfoPopupLayer.h"
#include "screens/combat/LevelCombatResultFailedPopupLayer.h"
#include "screens/combat/LevelCombatResultWinPopupLayer.h"
#include "screens/combat/LevelCombatSound.h"
#include "screens/combat/LevelCombatStrikeArrival.h"
#include "screens/combat/LevelFloorSprite.h"
#include "screens/common/ErrorCodes.h"
#include "screens/common/HeroFaceSprite.h"
#include "screens/common/ReplyOf.h"
#include "screens/common/ScreenActions.h"
#include "screens/common/ScreenNames.h"
#include "screens/common/TextOf.h"
#include "screens/main/ScreenSeams.h"

namespace {

// HUD pieces and flying pictures share this order, and among equals the one added later is drawn
// on top. That is why the background picture is added before the other pieces.
constexpr int kHudZ = 9;

// The style number picks the music, the breaking sound and the tile pictures. A fight whose target
// is not a level, or whose level has no campaign, gets style 0.
int32_t styleOf(LevelCombatData* fight)
{
    auto* level = dynamic_cast<Level*>(fight->getLevel());
    Campaign* campaign = level != nullptr ? level->getCampaign() : nullptr;
    return campaign != nullptr ? campaign->getLevelImageIndex() : 0;
}

// Pops a HUD node to a multiple of its laid-out scale and back to it, 0.1 s each way; a pop
// started mid-pop starts from the laid-out scale, so repeated blows never leave it grown.
void pop(CCNode* node, float scale, float factor = 2.0f)
{
    // This stops whatever the node is running, not just an earlier pop, so a node in the middle of
    // a longer action loses that action.
    node->stopAllActions();
    node->setScale(scale);
    node->runAction(
        CCSequence::createWithTwoActions(CCScaleTo::create(0.1f, scale * factor), CCScaleTo::create(0.1f, scale)));
}

// A picture of the HUD, above the floor.
MISprite* hudPicture(const char* image, const CCRect& rect, CCNode* parent)
{
    MISprite* sprite = MISprite::create(image, rect, parent, 1);
    parent->reorderChild(sprite, kHudZ);
    return sprite;
}

// A picture of the given height fraction, placed later.
MISprite* pictureOfHeight(const char* image, float height, CCNode* parent)
{
    // The width is worked out from the height so the picture keeps its proportions. The centre is
    // only a starting place, and callers set the real position.
    return hudPicture(image, CCRect(0.5f, 0.5f, imageWidthRatio(image, height, parent), height), parent);
}

float distanceOf(const CCPoint& a, const CCPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The flight of a node from a point to another, from start.
void fly(CCNode* node, const CCPoint& from, const CCPoint& to, float start, float seconds, bool spin)
{
    node->setPosition(from);
    // The node stays hidden through the delay, or it would wait in plain sight at its starting
    // point.
    node->setVisible(false);
    CCFiniteTimeAction* move = CCMoveTo::create(seconds, to);
    // The spin is one full turn whatever the length of the flight, so short flights turn faster.
    if (spin) move = CCSpawn::createWithTwoActions(move, CCRotateBy::create(seconds, 360));
    node->runAction(CCSequence::create(CCDelayTime::create(start), CCShow::create(), move, CCRemoveSelf::create(true), nullptr));
}

}  // namespace

LevelCombatMainLayer::LevelCombatMainLayer(LevelCombatData* fight, int32_t style) : m_fight(fight), m_style(style)
{
    // The layer holds a count of its own on the shared fight and gives it back in the destructor,
    // so the pointer stays valid for the layer's whole life.
    m_fight->retain();
}

LevelCombatMainLayer::~LevelCombatMainLayer()
{
    m_fight->release();
}

LevelCombatMainLayer* LevelCombatMainLayer::create()
{
    LevelCombatData* fight = LevelCombatData::sharedLevelCombatData();
    // A fight with nothing to play is refused before any screen is built.
    if (fight->getCurrentFloor() == nullptr || !fight->getCurrentFloor()->hasEnemy()) return nullptr;
    // The style is needed before the resources are named, since it is part of several file names.
    const int32_t style = styleOf(fight);
    auto* layer = new LevelCombatMainLayer(fight, style);
    layer->autorelease();
    layer->setTag(kTag);
    layer->addMusicResource(safeFormat("campaign_%d.mp3", style).c_str(), false);
    layer->addEffectResource("tile_block.mp3", false);
    layer->addEffectResource(safeFormat("tile_break_%d.mp3", style).c_str(), false);
    for (const char* effect :
         {"gain_armor.mp3", "lose_armor.mp3", "skill_ressurect.mp3", "scroll_banish.mp3",
          "scroll_ice_shackle.mp3", "show_skill.mp3", "skill_resist.mp3", "show_fog.mp3", "melee_attack.mp3",
          "magic_attack.mp3", "ranged_attack.mp3", "polymorph.mp3", "blaze.mp3", "gain_power.mp3", "lose_power.mp3",
          "plague.mp3", "flag_emerge.mp3", "flag_removed.mp3", "found_reward.mp3", "gain_morale_impact.mp3",
          "gain_mana_impact.mp3", "gain_mana.mp3", "teleport.mp3", "fire_ball.mp3", "fire_ball_impact.mp3", "gem.mp3",
          "take_curse_damage.mp3", "take_normal_damage.mp3"})
        layer->addEffectResource(effect, false);
    layer->addImageResource("bg_level_combat.png", false);
    for (const char* tile : {"tile_%d_lower_0.png", "tile_%d_lower_1.png", "tile_%d_lower_2.png", "tile_%d_upper_0.png",
                             "tile_%d_upper_1.png", "tile_%d_upper_2.png"})
        layer->addImageResource(safeFormat(tile, style).c_str(), false);
    for (const char* image :
         {"tag_star_light.png", "tag_star_gray.png", "text_floor.png", "tag_mana.png", "tag_mana_shadow.png",
          "tag_magic_crystal.png", "tag_morale.png", "tag_morale_shadow.png", "portal_normal.png",
          "portal_normal_core.png", "portal_normal_core_bg.png", "portal_exit.png", "portal_exit_core.png",
          "portal_exit_core_bg.png", "tag_red_cross.png", "tag_attack_flag.png", "tag_armor_flag.png",
          "tag_monster_mage.png", "tag_monster_ranged.png", "tag_monster_warrior.png", "tag_armor.png",
          "tag_cooldown.png", "tag_crown.png", "tag_aim.png", "tag_ice_shackle.png", "scroll_0.png", "scroll_1.png",
          "scroll_2.png", "scroll_3.png", "scroll_4.png", "scroll_5.png"})
        layer->addImageResource(image, false);
    for (int i = 0; i <= 10; ++i) layer->addPlistResource(safeFormat("level_combat_%d.plist", i).c_str(), false);
    // Pictures are loaded for the whole table of enemy skills, not just for those on the current
    // floor.
    CCArray* skills = CampaignSkillCache::sharedCampaignSkillCache()->getCampaignEnemySkills();
    for (unsigned int i = 0; i < skills->count(); ++i) {
        auto* skill = static_cast<CampaignEnemySkill*>(skills->objectAtIndex(i));
        layer->addImageResource(skill->getImage()->getCString(), false);
        // The picture name is taken as it is, but a skill may have an empty thumbnail name, which
        // is left out.
        if (*skill->getThumbnail()->getCString() != '\0')
            layer->addImageResource(skill->getThumbnail()->getCString(), false);
    }
    for (const char* image : {"frame_wood.png", "frame_icon.png", "smoke_0.png", "particle_shard_blue.png",
                              "particle_shard_yellow.png", "weapon_0.png", "take_curse_damage.png", "tag_exp_teal.png"})
        layer->addImageResource(image, false);
    return layer;
}

bool LevelCombatMainLayer::init()
{
    if (!BrennmarMainLayer::init()) return false;
    // The fit comes before the HUD is built, because the HUD is laid out in fractions of the
    // layer's size.
    letterboxWide();
    MI::sharedMI()->playBackgroundMusic(safeFormat("campaign_%d.mp3", m_style).c_str(), true);
    return true;
}

void LevelCombatMainLayer::letterboxWide()
{
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    // A window of 1024 by 768 has a ratio of 0.75 and is left alone. One of 1920 by 1080 has
    // 0.5625, below 0.667, and gets the bars.
    if (window.height / window.width >= 640.0f / 960.0f) return;
    // The fight is laid out at 3:2: a wider window shows it in the middle, bars at its sides.
    const float width = getContentSize().height * 960.0f / 640.0f;
    // With a content size of 1920 by 1080 the fight is 1620 wide, and the layer moves right by
    // (1920 - 1620) / 2 = 150.
    const float shift = (getContentSize().width - width) / 2;
    setContentSize(CCSize(width, getContentSize().height));
    setPosition(CCPoint(getPosition().x + shift, getPosition().y));
    // The scene the layer was put in before its init.
    CCNode* parent = getParent();
    const float bar = imageWidthRatio("border_screen_v.png", 1.0f, parent);
    // The bars are children of the parent, so the edges of the fight are turned into fractions of
    // the parent's width. From the numbers above, with the layer at 0 before the shift, left is
    // 0.078 and right 0.922.
    const float left = getPosition().x / parent->getContentSize().width;
    const float right = left + width / parent->getContentSize().width;
    // Each bar's centre lies half a bar outside the fight, so its inner edge meets the edge of the
    // fight exactly.
    for (const float centreX : {left - bar / 2, right + bar / 2}) {
        parent->addChild(MISprite::create("border_screen_v.png", CCRect(centreX, 0.5f, bar, 1.0f), parent, 0), kBorderZOrder);
    }
}

void LevelCombatMainLayer::onEnterTransitionDidFinish()
{
    BrennmarMainLayer::onEnterTransitionDidFinish();
    // The HUD must exist before updateByData(), which writes to its labels without checking them.
    buildHud();
    updateByData();
}

void LevelCombatMainLayer::buildHud()
{
    // The white sheet lies behind everything else, at order -1, and covers the layer's size after
    // the letterbox fit.
    CCLayerColor* white = CCLayerColor::create(ccColor4B{255, 255, 255, 255}, getContentSize().width, getContentSize().height);
    addChild(white, -1);
    const float b = imageWidthRatio("bg_level_combat.png", 1.0f, this);
    hudPicture("bg_level_combat.png", CCRect(0.5f, 0.5f, b, 1.0f), this);
    // Measures the column at the right that holds the HUD: d is its right edge, e its width and f
    // its centre. With b = 1 these are 0.965, 0.16 and 0.885, so the column runs from 0.805 to
    // 0.965.
    const float d = 0.5f + b * 0.5f - b * 0.035f;
    const float e = b * 0.16f;
    const float f = d - e / 2;
    const float c = imageWidthRatio("text_floor.png", 0.06f, this);
    hudPicture("text_floor.png", CCRect(d - e + c / 2, 0.93f, c, 0.06f), this);
    // The character map belongs to the label class and applies to the labels created after it, so
    // it is set again below before the mana label.
    MILabelAtlas::setCharMap("char_map_gold.png", 26, 34, '-');
    m_floorLabel = MILabelAtlas::create("", CCRect(f, 0.93f, e, 0.06f), this, 2, 1, 0);
    addChild(m_floorLabel, kHudZ);
    m_lightStars = CCArray::create();
    m_greyStars = CCArray::create();
    const float g = imageWidthRatio("tag_star_light.png", 0.06f, this);
    for (int i = 0; i < 3; ++i) {
        // The second star sits on the column's centre and the others one star width to each side.
        // With f = 0.885 and g = 0.05 the centres are 0.835, 0.885 and 0.935.
        const CCRect rect(f + static_cast<float>(i - 1) * g, 0.85f, g, 0.06f);
        MISprite* grey = hudPicture("tag_star_gray.png", rect, this);
        m_greyStars->addObject(grey);
        // The scale after layout is kept, because pop() needs a fixed value to return to. The
        // other scale members filled in this method serve the same purpose.
        m_starScale = grey->getScale();
        // The light star covers the grey one in the same rectangle and is filled by percentage, so
        // the grey one shows through where progress is lacking.
        if (MIProgressTimer* light = MIProgressTimer::create("tag_star_light.png", rect, this, 1, CCPoint(1, 0),
                                                              CCPoint(0, 0.5f), 0)) {
            addChild(light, kHudZ);
            m_lightStars->addObject(light);
            m_lightStarScale = light->getScale();
        }
    }
    const float w = imageWidthRatio("frame_face.png", 0.2f, this);
    m_heroFace = HeroFaceSprite::create(Player::sharedPlayer()->getHero(), CCRect(f, 0.59f, w, 0.2f), 0,
                                        this, this, menu_selector(LevelCombatMainLayer::onHeroFaceClicked), nullptr);
    m_heroFace->setZOrder(kHudZ);
    m_heroFaceScale = m_heroFace->getScale();
    const float bw = imageWidthRatio("bg_button_7.png", 0.1f, this);
    ButtonLabelTTF* rule = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("rule"),
                                                  CCRect(f, 0.42f, bw, 0.1f), 0, this, this,
                                                  menu_selector(LevelCombatMainLayer::onRuleClicked));
    rule->setTextColor(ccColor3B{255, 255, 255});
    rule->setZOrder(kHudZ);
    const float m = imageWidthRatio("tag_morale.png", 0.07f, this);
    hudPicture("tag_morale.png", CCRect(d - e + m / 2, 0.315f, m, 0.07f), this);
    m_strength = AmountSprite::create(0, false, false, "char_map_white_frame", CCRect(f, 0.315f, e, 0.035f), this, 2);
    m_strength->setZOrder(kHudZ);
    m_strengthScale = m_strength->getScale();
    MILabelAtlas::setCharMap("char_map_white_frame.png", 17, 22, '-');
    const float o = imageWidthRatio("tag_mana.png", 0.07f, this);
    m_manaIcon = hudPicture("tag_mana.png", CCRect(d - e + o / 2, 0.225f, o, 0.07f), this);
    // The label starts at 0, and updateByData() sets the real number right after the HUD is built.
    m_mana = MILabelAtlas::createWithNumber(0, CCRect(f, 0.225f, e, 0.035f), this, 3, 2, 1, 0);
    addChild(m_mana, kHudZ);
    m_manaScale = m_mana->getScale();
    ButtonLabelTTF* back = ButtonLabelTTF::create("bg_button_7.png", "bg_button_7.png", getString("back"),
                                                  CCRect(f, 0.12f, bw, 0.1f), 0, this, this,
                                                  menu_selector(LevelCombatMainLayer::onBackClicked));
    back->setTextColor(ccColor3B{255, 255, 255});
    back->setZOrder(kHudZ);
    const float t = imageWidthRatio(safeFormat("tile_%d_lower_0.png", m_style).c_str(), 0.19f, this);
    // The floor is six tiles wide and starts 0.025 of the background's width from its left edge.
    // With b = 1 and t = 0.12 it is 0.72 wide, has its centre at 0.385 and ends at 0.745, short of
    // the HUD column.
    m_floor = LevelFloorSprite::create(m_fight, m_style, CCRect(6 * t / 2 + 0.5f - b / 2 + b * 0.025f, 0.5f, 6 * t, 0.95f),
                                       0, this);
}

void LevelCombatMainLayer::updateByData()
{
    BrennmarMainLayer::updateByData();
    // The floor index counts from 0 and the display from 1, so the first of five floors reads 1/5.
    m_floorLabel->setString(
        safeFormat("%d/%d", m_fight->getCurrentFloorIndex() + 1, static_cast<int>(m_fight->getFloors()->count())).c_str());
    // A star whose picture failed to load has no timer.
    if (m_lightStars->count() > 0)
        static_cast<MIProgressTimer*>(m_lightStars->objectAtIndex(0))->setPercentage(100);
    showStrength(m_fight->getStrength());
    m_mana->setNumber(m_fight->getMana());
}

void LevelCombatMainLayer::showStrength(int64_t strength)
{
    // Only the digits: a pop under way (a blow landing) runs on to its end.
    m_strength->setAmount(strength);
}

float LevelCombatMainLayer::headingTo(const CCPoint& from, const CCPoint& to)
{
    if (from.x == to.x && from.y == to.y) return 0;
    // Rotation counts clockwise in degrees, while atan2 counts counterclockwise in radians, hence
    // the minus sign. A flight from (0, 0) to (100, 100) gives -45, which tips a picture pointing
    // right upwards.
    return -std::atan2(to.y - from.y, to.x - from.x) * 180.0f / std::numbers::pi_v<float>;
}

CCPoint LevelCombatMainLayer::heroPoint()
{
    // The point is in this layer's coordinates, the same ones the flying pictures use as its
    // children.
    return m_heroFace->getPosition();
}

void LevelCombatMainLayer::showStrengthChange(int64_t change)
{
    MILabelAtlas::setCharMap("char_map_red_bold.png", 22, 28, '-');
    const CCPoint at = heroPoint();
    // The label is laid out in the middle for its size and only then moved to the hero's face.
    MILabelAtlas* label = MILabelAtlas::createWithNumber(change, CCRect(0.5f, 0.5f, 0.16f, 0.05f), this, 3, 1, 1, 0);
    addChild(label, kHudZ);
    label->setPosition(at);
    // The number rises by a fifth of the layer's height while it fades, and takes itself off after
    // 1.5 seconds.
    label->runAction(CCSequence::create(
        CCSpawn::createWithTwoActions(CCMoveBy::create(1.5f, CCPoint(0, getContentSize().height * 0.2f)),
                                      CCFadeOut::create(1.5f)),
        CCRemoveSelf::create(true), nullptr));
    m_heroFace->flashDamageMask();
    pop(m_heroFace, m_heroFaceScale, 1.25f);
}

void LevelCombatMainLayer::setStrengthDisplay(int64_t strength)
{
    // The number shown is the one passed in, which may be older than the fight's own.
    showStrength(strength);
    pop(m_strength, m_strengthScale);
    // However many blows end the fight, it ends once.
    if (m_fight->getStrength() > 0 || m_defeatShown) return;
    m_defeatShown = true;
    showPopup(LevelCombatResultFailedPopupLayer::create(1));
}

void LevelCombatMainLayer::refreshFloorLabel()
{
    // The label fits itself to its rectangle's height whenever its text changes: that is its
    // laid-out scale, once a running pop is stopped.
    m_floorLabel->stopAllActions();
    m_floorLabel->setString(safeFormat("%d/%d", m_fight->getCurrentFloorIndex() + 1,
                                       static_cast<int>(m_fight->getFloors()->count()))
                                .c_str());
    pop(m_floorLabel, m_floorLabel->getScale());
}

// Gives the fill of one star, counted from 0. Stars already earned are full, the next one fills
// with progress, and those after it are empty.
float LevelCombatMainLayer::starPercent(LevelCombatData* fight, int32_t star)
{
    const int32_t earned = fight->getStarCount();
    if (star < earned) return 100;
    if (star > earned || star >= 3) return 0;
    // At this point star equals the earned count and is below 3, so the table needs an entry for
    // each of the three stars.
    const int32_t threshold = CampaignCache::sharedCampaignCache()->getRankThresholds()[star];
    // A threshold of 0 is reached by any progress.
    if (threshold <= 0) return 100;
    // With one star earned, progress 30 and a threshold of 60 for star 1, the result is 30 * 100 /
    // 60 = 50. The cap holds the fill at 100 when progress has passed the threshold.
    return std::min(100.0f, static_cast<float>(fight->getProgressPercent()) * 100.0f / static_cast<float>(threshold));
}

void LevelCombatMainLayer::refreshStars()
{
    for (unsigned int i = 0; i < m_lightStars->count(); ++i) {
        auto* light = static_cast<MIProgressTimer*>(m_lightStars->objectAtIndex(i));
        light->setPercentage(starPercent(m_fight, static_cast<int32_t>(i)));
        // The two stars of a pair pop together, each to its own scale, so the light one keeps
        // covering the grey one.
        pop(light, m_lightStarScale);
        if (i < m_greyStars->count())
            pop(static_cast<CCNode*>(m_greyStars->objectAtIndex(i)), m_starScale);
    }
}

void LevelCombatMainLayer::refreshManaDisplay()
{
    // A count started by playManaDrain() may still be running, and it would write over the new
    // number if it were not stopped first.
    m_mana->stopAllActions();
    m_mana->setNumber(m_fight->getMana());
    pop(m_mana, m_manaScale);
}

// Plays an enemy's blow from a point to the hero's face and returns the time of the flight without
// the start delay. The strength passed in is what the display shows on arrival, so each of several
// scheduled blows can bring its own number.
float LevelCombatMainLayer::playEnemyAttack(int64_t damage, int32_t enemyType, const CCPoint& from, int64_t strength,
                                            float start)
{
    struct Blow {
        const char* frames;
        int count;
        const char* sound;
    };
    // By enemy type: mage, warrior, archer.
    static const Blow kBlows[] = {{"magic_missle_%d.png", 7, "magic_attack.mp3"},
                                  {"melee_weapon_%d.png", 10, "melee_attack.mp3"},
                                  {"arrow_%d.png", 7, "ranged_attack.mp3"}};
    if (enemyType < 0 || enemyType > 2) {
        // A type without a blow of its own shows nothing and takes no time; the strength display
        // still comes to what the blow left, so that a fatal one ends the fight.
        auto* unseen = new LevelCombatStrikeArrival(this, damage, strength, false);
        runAction(CCSequence::createWithTwoActions(
            CCDelayTime::create(start), CCCallFunc::create(unseen, callfunc_selector(LevelCombatStrikeArrival::arrive))));
        // The action keeps its own count on the arrival object, so the count from new is given
        // back here and the object goes away with the action.
        unseen->release();
        return 0;
    }
    const CCPoint to = heroPoint();
    const Blow& kind = kBlows[enemyType];
    // The speed is one layer width per second, so half the width takes 0.5 s. The lower limit of 1
    // keeps the division valid for a layer without width.
    const float seconds = distanceOf(from, to) / std::max(1.0f, getContentSize().width);
    const std::string first = safeFormat(kind.frames, 0);
    MISprite* blow = MISprite::createWithSpriteFrameName(
        first.c_str(), CCRect(0.5f, 0.5f, frameWidthRatio(first.c_str(), 0.2f, this), 0.2f), this, 1);
    // If the picture cannot be made, the flight and its sound are left out, but the arrival below
    // still takes place at the same time.
    if (blow != nullptr) {
        reorderChild(blow, kHudZ);
        blow->setRotation(headingTo(from, to));
        blow->setPosition(from);
        blow->setVisible(false);
        CCFiniteTimeAction* flight = CCMoveTo::create(seconds, to);
        // The frames share out the flight time, so the animation ends as the blow lands: seven
        // frames over 0.7 s last 0.1 s each.
        if (CCFiniteTimeAction* frames = createFrameAnimate(kind.frames, kind.count, seconds / static_cast<float>(kind.count)))
            flight = CCSpawn::createWithTwoActions(flight, frames);
        blow->runAction(CCSequence::create(CCDelayTime::create(start), CCShow::create(), LevelCombatSound::action(kind.sound),
                                           flight, CCRemoveSelf::create(true), nullptr));
    }
    // What the blow shows on arrival is what the strength was when it was scheduled.
    auto* arrival = new LevelCombatStrikeArrival(this, damage, strength);
    // The arrival runs on the layer and not on the blow, since the blow may be missing and removes
    // itself at the end of its flight.
    runAction(CCSequence::createWithTwoActions(
        CCDelayTime::create(start + seconds),
        CCCallFunc::create(arrival, callfunc_selector(LevelCombatStrikeArrival::arrive))));
    arrival->release();
    return seconds;
}

float LevelCombatMainLayer::playPlayerAttack(const CCPoint& to, float start)
{
    const CCPoint from = heroPoint();
    // The hero's weapon covers the full width in 0.6 s, against one second for an enemy's blow.
    const float seconds = distanceOf(from, to) * 0.6f / std::max(1.0f, getContentSize().width);
    MISprite* weapon = pictureOfHeight("weapon_0.png", 0.1f, this);
    fly(weapon, from, to, start, seconds, true);
    // This second action runs beside the flight on the same node and sounds as the weapon sets
    // off.
    weapon->runAction(CCSequence::create(CCDelayTime::create(start), LevelCombatSound::action("melee_attack.mp3"), nullptr));
    return seconds;
}

float LevelCombatMainLayer::playWeaponFlight(const CCPoint& from, const CCPoint& to, float start)
{
    // Like an enemy's blow, this flight takes one second for the full width. It plays no sound and
    // can run between any two points.
    const float seconds = distanceOf(from, to) / std::max(1.0f, getContentSize().width);
    fly(pictureOfHeight("weapon_0.png", 0.1f, this), from, to, start, seconds, true);
    return seconds;
}

void LevelCombatMainLayer::playManaDrain(float start)
{
    // The copies go one after another, 0.15 s apart. The last starts 1.35 s after the first and is
    // gone at 1.5 s, which is how long the label counts down. The count's target is read from the
    // fight now, so the mana must already be spent when this is called.
    for (int k = 0; k < 10; ++k) {
        MISprite* copy = pictureOfHeight("tag_mana.png", 0.07f, this);
        copy->setPosition(m_manaIcon->getPosition());
        copy->setVisible(false);
        copy->runAction(CCSequence::create(CCDelayTime::create(start + static_cast<float>(k) * 0.15f), CCShow::create(),
                                           CCSpawn::createWithTwoActions(CCScaleTo::create(0.15f, copy->getScale() * 2),
                                                                         CCFadeOut::create(0.15f)),
                                           CCRemoveSelf::create(true), nullptr));
    }
    // The label runs down to what is left while the copies go.
    m_mana->runAction(
        CCSequence::createWithTwoActions(CCDelayTime::create(start), MIActionLabelTimerTo::create(1.5f, m_fight->getMana())));
}

void LevelCombatMainLayer::playShards(const char* image, const CCPoint& from, float start)
{
    // The picture's name decides what the shards stand for. Blue ones refresh the mana and use its
    // sound, and any other picture refreshes the strength.
    const bool mana = std::string(image) == "particle_shard_blue.png";
    const CCPoint to = heroPoint();
    const float seconds = distanceOf(from, to) * 0.8f / std::max(1.0f, getContentSize().width);
    constexpr int kShards = 12;
    // Four groups of three, each group leaving at once, a little after the one before.
    float group = 0;
    for (int k = 0; k < kShards; ++k) {
        // The first shard of each group draws the group's start time and the next two reuse it.
        // The third group, from k = 6, leaves at 0.10 s plus a random share of 0.05 s.
        if (k % 3 == 0) group = static_cast<float>(k / 3) * 0.05f + MIRandom::unit() * 0.05f;
        MISprite* shard = pictureOfHeight(image, 0.05f, this);
        const float fullX = shard->getScaleX();
        const float fullY = shard->getScaleY();
        // Each shard starts at a hundredth of its size and unseen, then grows and fades in on the
        // way. Both scales are kept apart so that it ends with the proportions it was laid out
        // with.
        shard->setScaleX(fullX * 0.01f);
        shard->setScaleY(fullY * 0.01f);
        shard->setRotation(MIRandom::unit() * 360);
        shard->setOpacity(0);
        shard->setPosition(from);
        shard->setVisible(false);
        // The first shard home sounds, the last one brings the display up to date.
        CCFiniteTimeAction* arrival = CCRemoveSelf::create(true);
        // The last shard belongs to the group that sets off last. Its refresh comes before the
        // removal, because removing a node with cleanup stops its remaining actions.
        if (k == kShards - 1)
            arrival = CCSequence::createWithTwoActions(
                CCCallFunc::create(this, mana ? callfunc_selector(LevelCombatMainLayer::refreshManaDisplay)
                                              : callfunc_selector(LevelCombatMainLayer::refreshStrength)),
                arrival);
        if (k == 0)
            arrival = CCSequence::createWithTwoActions(
                LevelCombatSound::action(mana ? "gain_mana_impact.mp3" : "gain_morale_impact.mp3"), arrival);
        shard->runAction(CCSequence::create(
            CCDelayTime::create(start + group), CCShow::create(),
            CCSpawn::create(CCMoveTo::create(seconds, to), CCScaleTo::create(seconds, fullX, fullY),
                            CCFadeIn::create(seconds), nullptr),
            arrival, nullptr));
    }
}

void LevelCombatMainLayer::refreshStrength()
{
    // Without a parameter, this method can be the target of a timed call. It reads the strength at
    // that moment and does not check for defeat.
    showStrength(m_fight->getStrength());
}

void LevelCombatMainLayer::flyReward(RewardSprite* shown)
{
    // The copy takes the found one's place and size on the scene, then jumps to the hero.
    const CCPoint at = convertToNodeSpace(shown->getParent()->convertToWorldSpace(shown->getPosition()));
    const CCSize size = shown->boundingBox().size;
    const CCSize& scene = getContentSize();
    // Position and size become fractions of the layer, as create() takes them. On a layer of 960
    // by 640 a reward at (300, 320) gets the centre (0.3125, 0.5).
    RewardSprite* copy = RewardSprite::create(shown->getReward(),
                                              CCRect(at.x / scene.width, at.y / scene.height, size.width / scene.width,
                                                     size.height / scene.height),
                                              0, this, nullptr, nullptr);
    copy->setZOrder(kHudZ);
    // The copy shrinks to three tenths of its size during the jump and then removes itself. The
    // found reward is not changed here.
    copy->runAction(CCSequence::createWithTwoActions(
        CCSpawn::createWithTwoActions(CCJumpTo::create(0.3f, heroPoint(), scene.height * 0.05f, 1),
                                      CCScaleTo::create(0.3f, copy->getScaleX() * 0.3f, copy->getScaleY() * 0.3f)),
        CCRemoveSelf::create(true)));
}

// Mode 1 is a lair fight on the world map and has its own request; any other mode reports a level
// fight. Both replies come back to handleNetworkResult().
void LevelCombatMainLayer::reportResult()
{
    if (m_fight->getMode() == 1)
        ScreenActions::send(new ProtocolMapAttackLairResult());
    else
        ScreenActions::send(new ProtocolLevelAttackResult());
}

void LevelCombatMainLayer::showEnemyDetail(CampaignEnemyData* enemy)
{
    showPopup(LevelCombatEnemyDetailPopupLayer::create(enemy));
}

void LevelCombatMainLayer::showItemDetail(const char* image, const char* text)
{
    showPopup(LevelCombatItemDetailPopupLayer::create(image, text));
}

// Asking also marks the tip as shown for the current account, so a second call with the same
// number returns false. Callers should ask only when they are ready to show the tip.
bool LevelCombatMainLayer::firstTime(int32_t tipId)
{
    Account* account = AccountCache::sharedAccountCache()->getCurrentAccount();
    if (account->isTipShown(tipId)) return false;
    account->addShownTip(tipId);
    return true;
}

void LevelCombatMainLayer::showFirstSightOf(CampaignEnemyData* enemy)
{
    CampaignEnemy* kind = enemy->getEnemy();
    // Each enemy kind has its own tip number: id 4 gives 300005. A kind missing from the table has
    // no id, so nothing is shown or marked.
    if (kind != nullptr && firstTime(300001 + kind->getId())) showEnemyDetail(enemy);
}

// Fills in the picture, text and tip number for a drop and returns false if there is nothing to
// show. A tip number of 0 means the drop can be described on request but is not announced at first
// sight.
bool LevelCombatMainLayer::describeDrop(LevelSlotDrop* drop, std::string& image, std::string& text, int32_t& tip)
{
    switch (drop->getType()) {
    case 1: tip = 200006, image = "portal_normal.png", text = getString("upstair_tip"); break;
    case 8: tip = 200007, image = "portal_exit.png", text = getString("topstair_tip"); break;
    // The entrance has no first-time tip.
    case 7: tip = 0, image = "portal_normal.png", text = getString("downstair_tip"); break;
    case 5:
        tip = 200005, image = "tag_morale.png";
        // The value is divided by 10 for display, so a parameter of 150 reads as 15.
        text = safeFormat(getString("morale_tip"), m_fight->getMoraleParam() / 10);
        break;
    case 6:
        tip = 200004, image = "tag_mana.png";
        text = safeFormat(getString("mana_tip"), m_fight->getManaParam());
        break;
    case 3:
        tip = 200003, image = "tag_magic_crystal.png";
        text = safeFormat(getString("magic_crystal_tip"), m_fight->getMagicCrystalTipParam(),
                          m_fight->getMagicCrystalParam() / 10);
        break;
    case 2: {
        ScrollData* scroll = drop->getScrollData();
        // Each scroll has its own tip number, so a scroll with id 3 is announced under 400004
        // independently of the others.
        tip = 400001 + scroll->getScroll()->getId();
        image = textOf(scroll->getScroll()->getImage());
        text = scroll->getDescription();
        break;
    }
    case 4:
        // Value 2 is the armor flag, and any other value is described as the attack flag.
        if (drop->getFlagData()->getValue() == 2) {
            tip = 200002, image = "tag_armor_flag.png", text = getString("armor_flag_tip");
        } else {
            tip = 200001, image = "tag_attack_flag.png";
            text = safeFormat(getString("attack_flag_tip"), m_fight->getFlagParam() / 10);
        }
        break;
    case 9: {
        // A skill the downloaded skill file lacks has nothing to show.
        CampaignEnemySkill* skill = drop->getCurseData()->getSource()->getSkill();
        if (skill == nullptr) return false;
        tip = 0, image = textOf(skill->getImage()), text = skill->getDescription();
        break;
    }
    default: return false;
    }
    return true;
}

void LevelCombatMainLayer::showFirstTipOf(LevelSlotDrop* drop)
{
    std::string image;
    std::string text;
    int32_t tip = 0;
    // The order of the checks matters: firstTime() marks the tip as shown, so it is asked last,
    // after a text and a tip number are known to exist.
    if (describeDrop(drop, image, text, tip) && tip != 0 && firstTime(tip)) showItemDetail(image.c_str(), text.c_str());
}

void LevelCombatMainLayer::showDropDetail(LevelSlotDrop* drop)
{
    std::string image;
    std::string text;
    int32_t tip = 0;
    // The tip number is ignored here, so looking at a drop on request neither depends on the
    // first-time tip nor uses it up.
    if (describeDrop(drop, image, text, tip)) showItemDetail(image.c_str(), text.c_str());
}

void LevelCombatMainLayer::onHeroFaceClicked(CCObject*)
{
    showPopup(LevelCombatPlayerInfoPopupLayer::create());
}

void LevelCombatMainLayer::onRuleClicked(CCObject*)
{
    ScreenSeams::showPopup(ScreenNames::kHelpPopupLayer, 0, CCString::create("combat_level.hlp"));
}

void LevelCombatMainLayer::onBackClicked(CCObject*)
{
    // Both modes ask the same question, and the tag carries the difference to
    // handleMessageResult(). A level fight is left at once, while a lair fight first calls the
    // army back. In any other mode the button does nothing.
    if (m_fight->getMode() == 0)
        ScreenActions::confirm("level_combat_exit_prompt", kLeaveTag);
    else if (m_fight->getMode() == 1)
        ScreenActions::confirm("level_combat_exit_prompt", kReturnArmyTag);
}

void LevelCombatMainLayer::leave()
{
    // The target is a map coordinate only for some fights; for others the cast gives null and the
    // branches below choose another way out.
    auto* coord = dynamic_cast<WorldMapCoord*>(m_fight->getTarget());
    if (m_fight->getMode() == 1 && coord != nullptr) {
        WorldMap* window = WorldMap::create();
        window->setFocusRow(coord->getRow());
        window->setFocusColumn(coord->getColumn());
        // The focus is the target itself, while the view starts at the aligned origin for that
        // target. The origin is then set equal to the view.
        window->setViewRow(window->getAlignedOriginRow(coord->getRow()));
        window->setViewColumn(window->getAlignedOriginColumn(coord->getColumn()));
        window->setOriginRow(window->getViewRow());
        window->setOriginColumn(window->getViewColumn());
        ScreenActions::send(new ProtocolMapQuery(window, coord->getRow(), coord->getColumn()));
        // The window is released only after the query has been given it.
        window->release();
    } else if (m_fight->getMode() == 1) {
        // A lair fight without a coordinate has no place on the map to return to, so the city is
        // shown directly, without a query.
        ScreenSeams::replaceMainLayer(ScreenNames::kMyCityMainLayer, m_cityEnterAction);
    } else {
        // The fight screen stays until the reply with the campaign data arrives, and
        // handleNetworkResult() then opens the campaign map.
        ScreenActions::send(new ProtocolQueryCampaignData());
    }
}

bool LevelCombatMainLayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    if (BrennmarMainLayer::handleMessageResult(buttonTag, messageTag, userData)) return true;
    // Any button other than OK leaves the message unhandled, so a declined question changes
    // nothing here.
    if (buttonTag != kOkButton) return false;
    switch (messageTag) {
    case kLeaveTag: leave(); return true;
    case kNextFloorTag:
        MI::sharedMI()->playEffect("teleport.mp3", false);
        m_floor->enterFloor(false);
        return true;
    case kReportTag: reportResult(); return true;
    // Only the request goes out here. The screen is left when its reply reaches
    // handleNetworkResult().
    case kReturnArmyTag: ScreenActions::send(new ProtocolArmyReturn(m_fight->getArmy())); return true;
    default: return false;
    }
}

void LevelCombatMainLayer::showVictory(MIProtocol* reply)
{
    // The result replies of both kinds of fight.
    auto* fight = static_cast<ProtocolFightRequest*>(reply);
    showPopup(LevelCombatResultWinPopupLayer::create(1, fight->getExpGained()));
    Hero* hero = Player::sharedPlayer()->getHero();
    if (fight->isHeroLevelUp())
        ScreenSeams::showLevelupPopup(fight->getOldHeroLevel(), hero->getLevel(), fight->getOldSkillPoints(),
                                      hero->getSkillPoints());
}

bool LevelCombatMainLayer::handleNetworkResult(MIProtocol* protocol)
{
    // The base class sees each reply first, and one it has handled goes no further.
    if (BrennmarMainLayer::handleNetworkResult(protocol)) return true;
    const bool success = protocol->getResult() == 0;
    if (replyOf<ProtocolLevelAttackResult>(protocol) != nullptr || replyOf<ProtocolMapAttackLairResult>(protocol) != nullptr) {
        // A success shows the victory, and a report the server already has leads back to the
        // campaign map or the city. After any other error the fight stays on screen, though the
        // reply still counts as handled.
        if (success) {
            showVictory(protocol);
        } else if (protocol->getErrorCode() == ErrorCode::kAlreadyDone) {
            // The server took a report already: back to where the fight came from.
            if (replyOf<ProtocolLevelAttackResult>(protocol) != nullptr)
                ScreenSeams::replaceMainLayer(ScreenNames::kCampaignMainLayer, 0, m_fight->getTarget());
            else
                ScreenSeams::replaceMainLayer(ScreenNames::kMyCityMainLayer);
        }
        return true;
    }
    if (replyOf<ProtocolQueryCampaignData>(protocol) != nullptr) {
        // This completes leave() for a level fight. If the query failed, the player stays on the
        // fight screen.
        if (success) ScreenSeams::replaceMainLayer(ScreenNames::kCampaignMainLayer, 0, m_fight->getTarget());
        return true;
    }
    if (auto* map = replyOf<ProtocolMapQuery>(protocol)) {
        // The map query was sent by leave() for a lair fight, and the world map opens with the
        // window from the reply.
        if (success) ScreenSeams::replaceMainLayer(ScreenNames::kWorldMapMainLayer, 0, map->getWorldMap());
        return true;
    }
    if (replyOf<ProtocolArmyReturn>(protocol) != nullptr) {
        // Home or not, the lair fight is left as after a confirmed exit.
        leave();
        return true;
    }
    return false;
}
