/*
 * Shows the fight's current floor as a grid and turns touches into moves of the rules. m_cells
 * holds the ground buttons, m_contents what lies on each: a cover, an enemy, a drop or null. A
 * touch raises the block layer and lets the content act; the time this takes is gathered in the
 * fight, and an action on the cell waits that long before it closes the turn and lifts the block.
 * Many effects take a start in seconds from now, so a whole chain can be laid out at once.
 */
#include "screens/combat/LevelFloorSprite.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkill.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "data/campaign/CampaignSkillCache.h"
#include "data/campaign/CurseData.h"
#include "data/campaign/FlagData.h"
#include "data/items/Scroll.h"
#include "data/items/ScrollData.h"
#include "data/StringResCache.h"
#include "framework/MI.h"
#include "framework/MIRandom.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/net/MIMainLayer.h"
#include "framework/ui/AmountSprite.h"
#include "framework/ui/MIMenu.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MISprite.h"
#include "framework/ui/RewardSprite.h"
#include "model/rewards/Reward.h"
#include "framework/ui/ToastSprite.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelCombatData.h"
#include "model/campaign/LevelSlot.h"
#include "model/campaign/LevelSlotDrop.h"
#include "model/rewards/Reward.h"
#include "scene/CCLayerColor.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "scene/CCSprite.h"
#include "scene/CCSpriteFrame.h"
#include "scene/CCSpriteFrameCache.h"
#include "scene/actions/CCAnimate.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCCallFuncN.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCHide.h"
#include "scene/actions/CCMoveTo.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCRemoveSelf.h"
#include "scene/actions/CCRotateBy.h"
#include "scene/actions/CCScaleTo.h"
#include "scene/actions/CCScaleBy.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"
#include "scene/actions/CCSpawn.h"
#include "scene/actions/CCTintTo.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatSound.h"
#include "screens/combat/LevelFloorSlotCurseSprite.h"
#include "screens/combat/LevelFloorSlotDownstairSprite.h"
#include "screens/combat/LevelFloorSlotMagicCrystalSprite.h"
#include "screens/combat/LevelFloorSlotManaSprite.h"
#include "screens/combat/LevelFloorSlotMoraleSprite.h"
#include "screens/combat/LevelFloorSlotTopstairSprite.h"
#include "screens/combat/LevelFloorSlotUpstairSprite.h"
#include "screens/combat/LevelFloorSlotEnemySprite.h"
#include "screens/combat/LevelFloorSlotFlagSprite.h"
#include "screens/combat/LevelFloorSlotScrollSprite.h"
#include "screens/combat/LevelFloorSlotSprite.h"
#include "screens/combat/LevelFloorSlotTileSprite.h"
#include "screens/common/ScreenActions.h"

namespace {

using namespace LevelCombatTimes;

// Effects at a cell play over everything the floor shows there, enemies included.
constexpr int kCellEffectZ = 3;

// The fire ball flies on its frames, then bursts at its target; sizes are shares of the floor's
// height.
constexpr const char* kFireBallFrames = "fire_ball_%d.png";
constexpr int kFireBallFrameCount = 10;
// Ten frames of 0.05 seconds make a flight of 0.5 seconds, whatever the distance.
constexpr float kFireBallFlight = kFireBallFrameCount * 0.05f;
constexpr float kFireBallHeight = 0.12f;
constexpr const char* kFireBallExplosion = "fire_ball_explode_%d.png";
constexpr int kFireBallExplosionFrames = 12;
constexpr float kFireBallExplosionHeight = 0.3f;

// A drop's picture on the floor; null for what shows no node (loot).
std::string dropImage(LevelSlotDrop* drop)
{
    // The numbers are the drop types that showDrop also switches on. It uses this name only to see
    // whether there is anything to show, so a new type needs a case in both places.
    switch (drop->getType()) {
    case 1:
    case 7: return "portal_normal.png";
    case 8: return "portal_exit.png";
    case 2: return LevelFloorSlotScrollSprite::imageOf(drop);
    case 3: return "tag_magic_crystal.png";
    case 4: return LevelFloorSlotFlagSprite::imageOf(drop);
    case 5: return "tag_morale.png";
    case 6: return "tag_mana.png";
    case 9: return LevelFloorSlotCurseSprite::imageOf(drop);
    default: return "";
    }
}

// A rectangle at the point of the given width, its height from the picture.
CCRect byWidth(const char* image, const CCPoint& at, float width, CCNode* parent)
{
    return CCRect(at.x, at.y, width, imageHeightRatio(image, width, parent));
}

CCFiniteTimeAction* sequence(CCFiniteTimeAction* a, CCFiniteTimeAction* b)
{
    return CCSequence::createWithTwoActions(a, b);
}

// A step of the given length in the direction (degrees, counter-clockwise from the right).
CCPoint outward(float degrees, float length)
{
    // Ninety degrees and a length of 10 give (0, 10), straight up, since y grows upwards.
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    return CCPoint(std::cos(radians) * length, std::sin(radians) * length);
}

}  // namespace

LevelFloorSprite::LevelFloorSprite(LevelCombatData* fight, int32_t style, LevelCombatMainLayer* scene)
    : m_fight(fight), m_style(style), m_scene(scene), m_rules(fight, this)
{
    // Held until the destructor, because delayed actions of this floor still read the fight.
    m_fight->retain();
}

LevelFloorSprite::~LevelFloorSprite()
{
    m_fight->release();
}

LevelFloorSprite* LevelFloorSprite::create(LevelCombatData* fight, int32_t style, const CCRect& relativeRect,
                                           int touchPriority, LevelCombatMainLayer* scene)
{
    auto* floor = new LevelFloorSprite(fight, style, scene);
    floor->autorelease();
    floor->setTouchPriority(touchPriority);
    floor->setAnchorPoint(CCPoint(0.5f, 0.5f));
    coverRelativeRect(floor, relativeRect, scene);
    scene->addChild(floor, 0);
    // Comes last: the cells are sized against this floor and take its touch priority, so both must
    // be set before anything is built.
    floor->init();
    return floor;
}

bool LevelFloorSprite::init()
{
    // The ground: a layer of the window's size, the floor's first child.
    addChild(CCLayerColor::create(m_style == 3 ? ccColor4B{255, 255, 255, 255} : ccColor4B{0, 0, 0, 255}));
    // The first floor is the one the fight already stands on, so it is built at once, with no fade
    // and no step to the next floor.
    enterFloor(true);
    return true;
}

CCRect LevelFloorSprite::cellRect(int32_t row, int32_t column)
{
    // The origin is the cell's centre, in shares of the floor. Row 0, column 0 lies at (1/12,
    // 0.9), the top left, and row 1 at 0.7. The 1/12 is half a column and 0.9 half a row below the
    // top, which fits six columns and five rows, so a change of kRows or kColumns has to change
    // these numbers too.
    return CCRect(static_cast<float>(column) / kColumns + 1.0f / 12, 0.9f - 0.2f * static_cast<float>(row),
                  1.0f / kColumns, 0.2f);
}

CCMenuItem* LevelFloorSprite::getCell(int32_t row, int32_t column) const
{
    return getSlotSprite(row, column)->getItem();
}

LevelFloorSlotSprite* LevelFloorSprite::getSlotSprite(int32_t row, int32_t column) const
{
    // Row and column index the table directly, so they must lie within kRows and kColumns.
    return m_cells[row][column];
}

CCNode* LevelFloorSprite::getContent(int32_t row, int32_t column) const
{
    return m_contents[row][column];
}

LevelFloorSlotEnemySprite* LevelFloorSprite::enemyAt(int32_t row, int32_t column) const
{
    // Null for an empty cell as well as for one holding something else, so callers need a single
    // test.
    return dynamic_cast<LevelFloorSlotEnemySprite*>(getContent(row, column));
}

CCPoint LevelFloorSprite::cellPointInScene(int32_t row, int32_t column)
{
    // The centre goes from shares to points of the floor, then through world space into the scene,
    // where the attack effects are drawn. On a floor of 600 by 1000, cell (0, 0) is at (50, 900)
    // before the conversion.
    const CCRect r = cellRect(row, column);
    const CCPoint local(r.origin.x * getContentSize().width, r.origin.y * getContentSize().height);
    return m_scene->convertToNodeSpace(convertToWorldSpace(local));
}

void LevelFloorSprite::setContent(int32_t row, int32_t column, CCNode* node)
{
    // Only the table changes. A node that lay here stays a child of the floor until someone
    // removes it.
    m_contents[row][column] = node;
}

void LevelFloorSprite::runFrom(CCNode* node, float start, CCFiniteTimeAction* then)
{
    // Hidden at once, so that the node is not seen before its time. With a start of 0.5 and a
    // following action of 1 second, all is over after 1.5 seconds.
    node->setVisible(false);
    CCFiniteTimeAction* wait = sequence(CCDelayTime::create(start), CCShow::create());
    node->runAction(then != nullptr ? sequence(wait, then) : wait);
}

void LevelFloorSprite::enterFloor(bool immediate)
{
    // Stays locked until openStartTiles has run, so that no touch meets a floor that is only half
    // set up.
    m_rules.setInputLocked(true);
    if (immediate) {
        buildFloor();
        openStartTiles();
        return;
    }
    // The fight moves on before the fade, while the old cells are still in view. Until buildFloor
    // runs, the model's current floor and the nodes shown do not match, which is one more reason
    // for the lock.
    m_fight->nextFloor();
    CCLayerColor* fade = CCLayerColor::create(ccColor4B{0, 0, 0, 0}, getContentSize().width, getContentSize().height);
    addChild(fade, 100);
    // Half a second to black, the rebuild behind it, half a second back, and only then do the
    // start tiles open. The layer removes itself at the very end because it runs this sequence:
    // removed earlier, it would take the remaining steps with it.
    fade->runAction(CCSequence::create(CCFadeIn::create(0.5f), CCCallFunc::create(this, callfunc_selector(LevelFloorSprite::buildFloor)),
                                       CCFadeOut::create(0.5f),
                                       CCCallFunc::create(this, callfunc_selector(LevelFloorSprite::openStartTiles)),
                                       CCRemoveSelf::create(true), nullptr));
}

void LevelFloorSprite::buildFloor()
{
    m_scene->refreshFloorLabel();
    // Has to stay ahead of the covers below, since each sets its crown once, from the floor's
    // state at the moment it is made.
    m_rules.applyFloorSkills();
    // A turn still running stops with its old cell below; its end would never come, so the turn is
    // ended here and its block comes down.
    m_rules.resetTurn();
    MIMainLayer::getCurrentMainLayer()->removeBlockLayer();
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            // Null on the first build; later floors replace the cells of the one before.
            if (m_cells[r][c] != nullptr) m_cells[r][c]->removeFromParentAndCleanup(true);
            m_cells[r][c] = LevelFloorSlotSprite::create(r, c, cellRect(r, c), getTouchPriority(), this, m_style);
        }
    }
    // Whatever lay on the old floor goes, and each slot starts out covered. The openings known
    // from the start follow in openStartTiles.
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            if (m_contents[r][c] != nullptr) m_contents[r][c]->removeFromParentAndCleanup(true);
            // Emptied before the new cover is made, so that the table does not name a removed node
            // meanwhile.
            m_contents[r][c] = nullptr;
            m_contents[r][c] =
                LevelFloorSlotTileSprite::create(r, c, m_style, m_fight->getCurrentFloor(), cellRect(r, c), this);
        }
    }
}

void LevelFloorSprite::openStartTiles()
{
    FloorCombatData* floor = m_fight->getCurrentFloor();
    openStartTile(floor->getEntranceSlot());
    CCArray* enemies = floor->getEnemySlots();
    for (unsigned int i = 0; i < enemies->count(); ++i) {
        auto* slot = static_cast<LevelSlot*>(enemies->objectAtIndex(i));
        // Enemies with skill 16 stand in the open from the start.
        if (slot->getEnemy()->findSkill(16) != nullptr) openStartTile(slot);
    }
    // One refresh after all the openings is enough, since each cover reads its state from the
    // floor as it is now. Touches are let in after that.
    refreshTiles(0);
    m_rules.setInputLocked(false);
}

void LevelFloorSprite::openStartTile(LevelSlot* slot)
{
    // The slot must hold something that answers touches, which at the start of a floor is its
    // cover. The null sender marks the opening as the floor's own, so a blocked slot is opened
    // too.
    dynamic_cast<LevelFloorSlotTouchable*>(getContent(slot->getRow(), slot->getColumn()))->touched(nullptr);
}

void LevelFloorSprite::onSlotTouched(LevelFloorSlotSprite* cell, CCObject* sender)
{
    // Leaves before the block layer goes up, since no turn would follow to take it down again.
    if (m_rules.isInputLocked()) return;
    // Holds back further touches. Each path below ends in an action that calls resetTurn, which
    // takes the layer away.
    MIMainLayer::getCurrentMainLayer()->showBlockLayer();
    FloorCombatData* floor = m_fight->getCurrentFloor();
    CCNode* content = getContent(cell->getRow(), cell->getColumn());
    // A selected slot means that a scroll waits for its target. This touch settles the matter
    // either way: on an enemy the scroll is used, anywhere else the aim is dropped. What lies on
    // the touched cell is not opened or picked up by the same touch.
    if (LevelSlot* aimed = floor->getSelectedSlot()) {
        clearAims();
        if (auto* enemy = dynamic_cast<LevelFloorSlotEnemySprite*>(content)) {
            // The cast is not checked, so only a slot that shows a scroll may be the selected one.
            auto* scroll = static_cast<LevelFloorSlotScrollSprite*>(getContent(aimed->getRow(), aimed->getColumn()));
            m_rules.addAnimationTime(scroll->useOn(enemy));
        }
        floor->setSelectedSlot(-1, -1);
    } else if (auto* touchable = dynamic_cast<LevelFloorSlotTouchable*>(content)) {
        touchable->touched(sender);
    }
    // The time gathered so far is the moment the enemies start to react, and their own time is
    // then added. If the player's act takes 0.5 seconds and the reactions 0.8, the wait below is
    // 1.3, so the sum must be read again after this line.
    m_rules.addAnimationTime(m_rules.playEnemyReactions(m_fight->getAnimationTime()));
    CCFiniteTimeAction* wait = CCDelayTime::create(m_fight->getAnimationTime());
    CCAction* turn = nullptr;
    // endTurn comes first because resetTurn redraws what it has changed, clears the turn and lifts
    // the block. A touch that passes no turn, such as a dropped aim, needs only the second.
    if (m_rules.isTurnPassed()) {
        turn = CCSequence::create(wait, CCCallFunc::create(this, callfunc_selector(LevelFloorSprite::endTurn)),
                                  CCCallFunc::create(this, callfunc_selector(LevelFloorSprite::resetTurn)), nullptr);
    } else {
        turn = sequence(wait, CCCallFunc::create(this, callfunc_selector(LevelFloorSprite::resetTurn)));
    }
    // Run on the cell and not on its content: the touch may have just removed the content, and the
    // wait would be lost with it.
    cell->runAction(turn);
}

void LevelFloorSprite::onSlotLongTouched(LevelFloorSlotSprite* cell, CCObject* sender)
{
    // An opened slot with nothing on it has nothing to tell.
    if (auto* touchable = dynamic_cast<LevelFloorSlotTouchable*>(getContent(cell->getRow(), cell->getColumn())))
        touchable->longTouched(sender);
}

void LevelFloorSprite::endTurn()
{
    m_rules.endTurn();
}

void LevelFloorSprite::resetTurn()
{
    // The turn's animations have had their time, so everything is brought to the model's state
    // without delay. The block goes last, when the next touch can meet a settled floor.
    refreshEnemies(0);
    refreshTiles(0);
    refreshFeeble(0);
    m_rules.resetTurn();
    MIMainLayer::getCurrentMainLayer()->removeBlockLayer();
}

float LevelFloorSprite::refreshTiles(float delay)
{
    FloorCombatData* floor = m_fight->getCurrentFloor();
    float longest = 0;
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            // Only covers pass the cast; enemies, drops and empty cells are skipped. The covers
            // change side by side, so the longest time counts and not the sum.
            if (auto* tile = dynamic_cast<LevelFloorSlotTileSprite*>(getContent(r, c)))
                longest = std::max(longest, tile->refresh(floor, delay));
        }
    }
    return longest;
}

void LevelFloorSprite::playFrames(const char* format, int count, float delay, const char* sound, int32_t row,
                                  int32_t column, float size, bool byWidth, float start, float raise, float shift)
{
    const std::string first = safeFormat(format, 0);
    // Without the frames nothing is played, the sound included.
    if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(first.c_str()) == nullptr) return;
    const CCRect cell = cellRect(row, column);
    // Shift and raise move the effect away from the cell's centre, in shares of the floor's width
    // and height.
    const float x = cell.origin.x + shift;
    const float y = cell.origin.y + raise;
    // Sized by the frame of the fight's sheets: the effects have no images of their own.
    const CCRect rect = byWidth ? CCRect(x, y, size, frameHeightRatio(first.c_str(), size, this))
                                : CCRect(x, y, frameWidthRatio(first.c_str(), size, this), size);
    MISprite* sprite = MISprite::createWithSpriteFrameName(first.c_str(), rect, this, 1);
    reorderChild(sprite, kCellEffectZ);
    CCFiniteTimeAction* frames = createFrameAnimate(format, count, delay);
    // When no animation can be made, a plain wait of the same length stands in, so the sprite goes
    // at the same moment. Eight frames of 0.06 make 0.48 seconds.
    CCFiniteTimeAction* then = CCSequence::create(LevelCombatSound::action(sound),
                                                  frames != nullptr ? frames : CCDelayTime::create(count * delay),
                                                  CCRemoveSelf::create(true), nullptr);
    runFrom(sprite, start, then);
}

void LevelFloorSprite::showSkillIcon(int32_t row, int32_t column, int32_t skillId, float start)
{
    CampaignEnemySkill* skill = CampaignSkillCache::sharedCampaignSkillCache()->getCampaignEnemySkill(skillId);
    // A skill without a thumbnail (or missing from the data) still sounds and swells, on an empty
    // picture.
    const char* image = skill != nullptr && skill->getThumbnail() != nullptr ? skill->getThumbnail()->getCString() : "";
    const CCRect cell = cellRect(row, column);
    MISprite* icon = MISprite::create(image, ::byWidth(image, cell.origin, 1.0f / 12, this), this, 1);
    reorderChild(icon, kCellEffectZ);
    // Clear at first, or the icon would stand there in full the moment it is shown, before the
    // fade-in.
    icon->setOpacity(0);
    // Swelling by 1.2 and then by 1 / 1.2 brings the icon back to its first size. It is gone 0.2 +
    // 0.2 + 0.3 = 0.7 seconds after the start.
    runFrom(icon, start,
            CCSequence::create(LevelCombatSound::action("show_skill.mp3"),
                               CCSpawn::createWithTwoActions(CCScaleBy::create(0.2f, 1.2f), CCFadeIn::create(0.2f)),
                               CCScaleBy::create(0.2f, 1 / 1.2f), CCFadeOut::create(0.3f), CCRemoveSelf::create(true),
                               nullptr));
}

void LevelFloorSprite::playResist(int32_t row, int32_t column, float start)
{
    playFrames("resist_%d.png", 8, 0.06f, "skill_resist.mp3", row, column, 0.6f, false, start);
}

void LevelFloorSprite::playFog(int32_t row, int32_t column, float start)
{
    // A row high, times the fog frame's pixel height over the lower tile picture's.
    float height = 0.2f;
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("fog_0.png");
    CCTexture2D* tile =
        CCTextureCache::sharedTextureCache()->textureForKey(safeFormat("tile_%d_lower_0.png", m_style).c_str());
    // A frame half as high as the tile picture gives 0.2 * 0.5 = 0.1. If either is not loaded, the
    // fog is one row high.
    if (frame != nullptr && tile != nullptr && tile->getContentSize().height > 0)
        height *= frame->getOriginalSize().height / tile->getContentSize().height;
    playFrames("fog_%d.png", 7, 0.05f, "show_fog.mp3", row, column, height, false, start);
}

void LevelFloorSprite::playResurrect(int32_t row, int32_t column, float start)
{
    playFrames("ressurect_%d.png", 16, 0.07f, "skill_ressurect.mp3", row, column, 0.5f, true, start);
}

void LevelFloorSprite::playBanish(int32_t row, int32_t column, float start)
{
    playFrames("banish_%d.png", 10, 0.0935f, "scroll_banish.mp3", row, column, 0.6f, false, start);
}

void LevelFloorSprite::playBlaze(int32_t row, int32_t column, float start)
{
    playFrames("blaze_%d.png", 18, 0.08f, "blaze.mp3", row, column, 1.0f / 3, true, start);
}

void LevelFloorSprite::playIce(int32_t row, int32_t column, float start)
{
    playFrames("ice_%d.png", 28, 0.08f, "scroll_ice_shackle.mp3", row, column, 0.5f, true, start);
}

void LevelFloorSprite::playFireBall(int32_t fromRow, int32_t fromColumn, int32_t row, int32_t column, float start)
{
    const std::string first = safeFormat(kFireBallFrames, 0);
    // As in playFrames, missing frames mean no ball and no sound.
    if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(first.c_str()) == nullptr) return;
    const CCRect from = cellRect(fromRow, fromColumn);
    const CCRect to = cellRect(row, column);
    MISprite* ball = MISprite::create(
        first.c_str(), CCRect(from.origin.x, from.origin.y, frameWidthRatio(first.c_str(), kFireBallHeight, this),
                              kFireBallHeight),
        this, 1);
    reorderChild(ball, kCellEffectZ);
    // In points, because the move works in the floor's own coordinates while cells are given in
    // shares.
    const CCPoint target(to.origin.x * getContentSize().width, to.origin.y * getContentSize().height);
    ball->setRotation(LevelCombatMainLayer::headingTo(ball->getPosition(), target));
    CCFiniteTimeAction* flight = CCMoveTo::create(kFireBallFlight, target);
    // The frames are spread over the whole flight, so the animation and the move end together.
    // Without frames the ball still flies, as a still picture.
    if (CCFiniteTimeAction* frames = createFrameAnimate(kFireBallFrames, kFireBallFrameCount,
                                                        kFireBallFlight / kFireBallFrameCount))
        flight = CCSpawn::createWithTwoActions(flight, frames);
    // The explosion takes the rest of the fire ball's time.
    const float burst = kFireBall - kFireBallFlight;
    // The remaining time is shared out among the 12 frames, so the burst ends at kFireBall
    // whatever that is set to. kFireBall therefore has to be longer than the flight.
    CCFiniteTimeAction* explosion =
        createFrameAnimate(kFireBallExplosion, kFireBallExplosionFrames, burst / kFireBallExplosionFrames);
    // One sprite serves as ball and explosion. explodeFireBall must run between the two, so that
    // the burst's first frame already appears upright and at its own size.
    runFrom(ball, start,
            CCSequence::create(LevelCombatSound::action("fire_ball.mp3"), flight,
                               CCCallFuncN::create(this, callfuncN_selector(LevelFloorSprite::explodeFireBall)),
                               LevelCombatSound::action("fire_ball_impact.mp3"),
                               explosion != nullptr ? explosion : CCDelayTime::create(burst), CCRemoveSelf::create(true),
                               nullptr));
}

void LevelFloorSprite::explodeFireBall(CCNode* ball)
{
    // The explosion stands upright at its own size, whichever way the ball came.
    ball->setRotation(0);
    const std::string first = safeFormat(kFireBallExplosion, 0);
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(first.c_str());
    // Without a usable frame the sprite keeps the ball's scale, and the division below is avoided.
    if (frame == nullptr || frame->getOriginalSize().height <= 0) return;
    // The scale is worked out from the frame's own height and replaces the one used in flight. On
    // a floor 1000 high, a frame of 150 gets 0.3 * 1000 / 150 = 2.
    ball->setScale(kFireBallExplosionHeight * getContentSize().height / frame->getOriginalSize().height);
}

void LevelFloorSprite::showCurseDamage(int32_t row, int32_t column, float start)
{
    const CCRect cell = cellRect(row, column);
    MISprite* mark =
        MISprite::create("take_curse_damage.png", ::byWidth("take_curse_damage.png", cell.origin, 1.0f / 6, this), this, 1);
    reorderChild(mark, kCellEffectZ);
    // Clear until its fade-in. The mark is gone 0.2 + 0.3 = 0.5 seconds after the start.
    mark->setOpacity(0);
    runFrom(mark, start,
            CCSequence::create(LevelCombatSound::action("take_curse_damage.mp3"), CCFadeIn::create(0.2f),
                               CCSpawn::createWithTwoActions(CCScaleBy::create(0.3f, 3), CCFadeOut::create(0.3f)),
                               CCRemoveSelf::create(true), nullptr));
}

void LevelFloorSprite::showExp(int32_t row, int32_t column, int64_t experience, float start)
{
    constexpr float kHeight = 0.035f;
    const CCRect cell = cellRect(row, column);
    // For row 0 this is 0.9 - 0.1 = 0.8 of the floor's height.
    const float lowerEdge = cell.origin.y - cell.size.height / 2;
    const float width = getContentSize().width;
    MISprite* icon = MISprite::create(
        "tag_exp_teal.png", CCRect(cell.origin.x, lowerEdge, imageWidthRatio("tag_exp_teal.png", kHeight, this), kHeight),
        this, 1);
    AmountSprite* amount = AmountSprite::create(experience, false, true, "char_map_teal_frame",
                                                CCRect(cell.origin.x, lowerEdge, cell.size.width, kHeight), this, 0);
    // The picture and the digits side by side, the pair centred on the cell.
    const float iconWidth = icon->boundingBox().size.width;
    // The digits are measured after they are made, because their width depends on the number
    // shown.
    const float digitsWidth = amount->getContentWidth() * amount->getScaleX();
    // With the centre at 50, a picture of 10 and digits of 30, the pair starts at 50 - 20 = 30.
    // The picture's centre is then at 35 and the digits' at 55.
    const float left = cell.origin.x * width - (iconWidth + digitsWidth) / 2;
    icon->setPositionX(left + iconWidth / 2);
    amount->setPositionX(left + iconWidth + amount->boundingBox().size.width / 2);
    // Half a cell up, from the lower edge to the centre: 100 points on a floor 1000 high.
    const CCPoint rise(0, getContentSize().height * cell.size.height / 2);
    // Each node runs its own sequence; equal starts and lengths keep the two together. Z-order 9
    // puts them above the cell effects at 3.
    for (CCNode* node : {static_cast<CCNode*>(icon), static_cast<CCNode*>(amount)}) {
        reorderChild(node, 9);
        // Opacity belongs to the colour protocol and not to CCNode, so a node put in this list has
        // to implement it.
        dynamic_cast<CCRGBAProtocol*>(node)->setOpacity(0);
        runFrom(node, start,
                CCSequence::create(CCSpawn::createWithTwoActions(CCFadeIn::create(0.6f), CCMoveBy::create(0.6f, rise)),
                                   CCDelayTime::create(0.6f), CCRemoveSelf::create(true), nullptr));
    }
}

void LevelFloorSprite::showReward(Reward* reward, int32_t row, int32_t column, float start)
{
    const CCRect cell = cellRect(row, column);
    // As wide as high.
    const float height = 0.18f;
    // Width and height are shares of different sides, so a square needs a conversion. On a floor
    // of 600 by 1000 the width is 0.18 * 1000 / 600 = 0.3, and both sides measure 180 points.
    const float width = getContentSize().width > 0 ? height * getContentSize().height / getContentSize().width : height;
    RewardSprite* icon =
        RewardSprite::create(reward, CCRect(cell.origin.x, cell.origin.y, width, height), 0, this, nullptr, nullptr);
    icon->setZOrder(1);
    // The icon stands for a second. The scene gets it before it is removed, while its place on the
    // floor can still be read.
    runFrom(icon, start,
            CCSequence::create(LevelCombatSound::action("found_reward.mp3"), CCDelayTime::create(1.0f),
                               CCCallFuncN::create(this, callfuncN_selector(LevelFloorSprite::sendRewardHome)),
                               CCRemoveSelf::create(true), nullptr));
}

void LevelFloorSprite::sendRewardHome(CCNode* icon)
{
    // The cast relies on showReward being what schedules this call, with its own icon.
    m_scene->flyReward(static_cast<RewardSprite*>(icon));
}

void LevelFloorSprite::revealEnemy(int32_t row, int32_t column)
{
    FloorCombatData* floor = m_fight->getCurrentFloor();
    CampaignEnemyData* enemy = floor->getSlot(row, column)->getEnemy();
    const bool last = enemy->isLastEnemyOfLevel(m_fight->getCurrentFloorIndex(),
                                                static_cast<int32_t>(m_fight->getFloors()->count()),
                                                floor->getEnemies());
    // Whatever still lies here goes without an effect. After clearCell has run, the entry is null
    // and there is nothing left to remove.
    if (m_contents[row][column] != nullptr) m_contents[row][column]->removeFromParentAndCleanup(true);
    m_contents[row][column] = LevelFloorSlotEnemySprite::create(enemy, row, column, cellRect(row, column), this, last);
    m_scene->showFirstSightOf(enemy);
}

void LevelFloorSprite::clearCell(int32_t row, int32_t column)
{
    CCNode* content = getContent(row, column);
    if (content == nullptr) return;
    // The slot counts as empty from here on, even while the old node is still fading. A new node
    // can be put in its place without cutting that fade short.
    setContent(row, column, nullptr);
    // The drop type that showDrop stored as the tag. It is read before any removal, which may free
    // the node.
    const int kind = content->getTag();
    if (dynamic_cast<LevelFloorSlotEnemySprite*>(content) != nullptr) {
        content->removeFromParentAndCleanup(true);
    } else if (dynamic_cast<LevelFloorSlotTileSprite*>(content) != nullptr) {
        MI::sharedMI()->playEffect(safeFormat("tile_break_%d.mp3", m_style).c_str(), false);
        content->removeFromParentAndCleanup(true);
        breakCover(row, column);
    } else if (kind != 1 && kind != 7 && kind != 8) {
        // Stairs stay where they are; only the table lets go of them. Items fade.
        content->runAction(sequence(CCFadeOut::create(0.5f), CCRemoveSelf::create(true)));
    }
}

void LevelFloorSprite::breakCover(int32_t row, int32_t column)
{
    const CCRect cell = cellRect(row, column);
    // In points, since the moves below are measured that way.
    const float cellHeight = cell.size.height * getContentSize().height;
    // Four puffs of dust, a quarter turn apart, swell out of the cell and settle.
    for (int k = 0; k < 4; ++k) {
        MISprite* puff = MISprite::create(
            "smoke_0.png", CCRect(cell.origin.x, cell.origin.y, imageWidthRatio("smoke_0.png", 0.16f, this), 0.16f), this, 1);
        reorderChild(puff, kCellEffectZ);
        puff->setRotation(MIRandom::unit() * 360);
        // The full scale is kept before the shrink, as the puff has to grow back to it.
        const float fullX = puff->getScaleX();
        const float fullY = puff->getScaleY();
        puff->setScaleX(fullX * 0.001f);
        puff->setScaleY(fullY * 0.001f);
        puff->setOpacity(0);
        // Each puff gets its own quarter and a random direction within it: number 1 leaves between
        // 90 and 180 degrees. It moves a fifth of the cell's height.
        const CCPoint out = outward(static_cast<float>(k) * 90 + MIRandom::unit() * 90, 0.2f * cellHeight);
        puff->runAction(CCSequence::create(
            CCSpawn::create(CCScaleTo::create(0.2f, fullX, fullY), CCFadeIn::create(0.2f), CCMoveBy::create(0.2f, out),
                            nullptr),
            CCFadeOut::create(0.6f), CCRemoveSelf::create(true), nullptr));
    }
    // Eight pieces of the cover fly apart.
    for (int k = 0; k < 8; ++k) {
        int piece = static_cast<int>(MIRandom::unit() * 4);
        // A draw of exactly 1 would give piece 4 and is folded back to 0.
        if (piece >= 4) piece = 0;
        const std::string frame = safeFormat("tile_break_%d_%d.png", m_style, piece);
        // A missing picture costs this one piece; the others still fly.
        if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str()) == nullptr) continue;
        MISprite* shard = MISprite::createWithSpriteFrameName(
            frame.c_str(), CCRect(cell.origin.x, cell.origin.y, frameWidthRatio(frame.c_str(), 0.08f, this), 0.08f),
            this, 1);
        reorderChild(shard, kCellEffectZ);
        shard->setRotation(MIRandom::unit() * 360);
        // Each piece has its own eighth of the circle: number 2 leaves between 90 and 135 degrees.
        // At 0.6 of the cell's height, one flying straight up or down has its centre end beyond
        // the cell's edge.
        const CCPoint out = outward(static_cast<float>(k) * 45 + MIRandom::unit() * 45, 0.6f * cellHeight);
        shard->runAction(CCSequence::createWithTwoActions(
            CCSpawn::createWithTwoActions(CCMoveBy::create(0.4f, out), CCFadeOut::create(0.4f)),
            CCRemoveSelf::create(true)));
    }
}

void LevelFloorSprite::refreshFeeble(float delay)
{
    FloorCombatData* floor = m_fight->getCurrentFloor();
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            if (auto* tile = dynamic_cast<LevelFloorSlotTileSprite*>(getContent(r, c))) tile->refreshFeeble(floor, delay);
        }
    }
}

void LevelFloorSprite::removeEnemy(int32_t row, int32_t column, float start)
{
    CCNode* content = getContent(row, column);
    if (dynamic_cast<LevelFloorSlotEnemySprite*>(content) == nullptr) return;
    // Taken out of the table now, though the sprite stays in view until the start. showDrop
    // removes what the table names, so a drop laid here meanwhile leaves the falling enemy alone.
    setContent(row, column, nullptr);
    content->runAction(sequence(CCDelayTime::create(start), CCRemoveSelf::create(true)));
    // Run on the floor, because the enemy's own actions end with its removal at that same moment.
    runAction(sequence(CCDelayTime::create(start), CCCallFunc::create(m_scene, callfunc_selector(LevelCombatMainLayer::refreshStars))));
}

void LevelFloorSprite::showDrop(LevelSlotDrop* drop, int32_t row, int32_t column, int32_t fromRow, int32_t fromColumn,
                                float start)
{
    const std::string image = dropImage(drop);
    // Left before the old content is touched, so a drop without a picture changes nothing in the
    // cell.
    if (image.empty()) return;
    if (CCNode* old = getContent(row, column)) old->removeFromParentAndCleanup(true);
    CCNode* node = nullptr;
    const CCRect cell = cellRect(row, column);
    switch (drop->getType()) {
    case 2: node = LevelFloorSlotScrollSprite::create(drop, row, column, m_style, cell, getTouchPriority(), this); break;
    case 4: node = LevelFloorSlotFlagSprite::create(drop, row, column, m_style, cell, getTouchPriority(), this); break;
    case 9: node = LevelFloorSlotCurseSprite::create(drop, row, column, m_style, cell, getTouchPriority(), this); break;
    case 1: node = LevelFloorSlotUpstairSprite::create(row, column, cell, getTouchPriority(), this); break;
    case 8: node = LevelFloorSlotTopstairSprite::create(row, column, cell, getTouchPriority(), this); break;
    case 7: node = LevelFloorSlotDownstairSprite::create(row, column, cell, getTouchPriority(), this); break;
    case 3: node = LevelFloorSlotMagicCrystalSprite::create(row, column, m_style, cell, getTouchPriority(), this); break;
    case 5: node = LevelFloorSlotMoraleSprite::create(row, column, m_style, cell, getTouchPriority(), this); break;
    case 6: node = LevelFloorSlotManaSprite::create(row, column, m_style, cell, getTouchPriority(), this); break;
    default: return;
    }
    // clearCell tells stairs from items by this tag, and refreshCosts picks its kinds by it.
    node->setTag(drop->getType());
    setContent(row, column, node);
    // A negative fromRow means the drop did not come from another cell, so it simply appears where
    // it lies.
    if (fromRow >= 0) {
        // The resting place is read before the node is moved to the cell it comes from; the flight
        // needs it as its target. Turning and moving take the same time, and the sound marks the
        // landing.
        const CCPoint home = node->getPosition();
        const CCRect from = cellRect(fromRow, fromColumn);
        node->setPosition(CCPoint(from.origin.x * getContentSize().width, from.origin.y * getContentSize().height));
        runFrom(node, start,
                sequence(CCSpawn::createWithTwoActions(CCRotateBy::create(kDropFlight, 360), CCMoveTo::create(kDropFlight, home)),
                         LevelCombatSound::action("flag_emerge.mp3")));
    } else {
        runFrom(node, start, nullptr);
    }
    m_scene->showFirstTipOf(drop);
}

void LevelFloorSprite::playPowerUp(int32_t row, int32_t column, float start)
{
    // Three enemy heights high, its centre 1.1 heights above the enemy's foot.
    const float enemyHeight = cellRect(row, column).size.height;
    // playFrames places the effect by its centre, starting from the cell's centre, and the foot
    // lies half a height below that. So the raise is 1.1 - 0.5 = 0.6 heights: for a cell of 0.2,
    // 0.12 up, with an effect 0.6 high.
    playFrames("power_up_%d.png", 13, 0.08f, "gain_power.mp3", row, column, 3 * enemyHeight, false, start,
               (1.1f - 0.5f) * enemyHeight);
    // The health shown changes kPowerUp after the start and not with the call, though the model
    // may hold the new value already. The frames themselves run 13 * 0.08 = 1.04 seconds.
    if (LevelFloorSlotEnemySprite* enemy = enemyAt(row, column)) enemy->refreshHealthFrom(start + kPowerUp);
}

void LevelFloorSprite::playGainShield(int32_t row, int32_t column, float start)
{
    playFrames("gain_armor_%d.png", 14, 0.08f, "gain_armor.mp3", row, column, 0.4f, false, start);
    // As with the health, the shield appears kGainShield after the start; the frames run 14 * 0.08
    // = 1.12 seconds.
    if (LevelFloorSlotEnemySprite* enemy = enemyAt(row, column)) enemy->refreshShieldFrom(start + kGainShield);
}

void LevelFloorSprite::playShieldBreak(int32_t row, int32_t column, float start)
{
    LevelFloorSlotEnemySprite* enemy = enemyAt(row, column);
    MISprite* shield = enemy != nullptr ? enemy->getShield() : nullptr;
    // Without a shield on show there is nothing to break. The floor's sides are tested because
    // they divide below.
    if (shield == nullptr || getContentSize().width <= 0 || getContentSize().height <= 0) return;
    // The shield goes first; its break plays where it was, as high as it.
    enemy->refreshShieldFrom(start);
    // The shield's position is given in the enemy's space, so it goes through world space into the
    // floor's.
    const CCPoint at = convertToNodeSpace(enemy->convertToWorldSpace(shield->getPosition()));
    const CCRect cell = cellRect(row, column);
    // The box is measured inside the enemy, so the enemy's scale has to be applied. A shield 50
    // high at scale 2, on a floor 1000 high, gives 0.1.
    const float height = shield->boundingBox().size.height * enemy->getScaleY() / getContentSize().height;
    // The cell's centre is taken off both shares because playFrames adds it again.
    playFrames("armor_break_%d.png", 8, 0.0625f, "lose_armor.mp3", row, column, height, false, start,
               at.y / getContentSize().height - cell.origin.y, at.x / getContentSize().width - cell.origin.x);
}

void LevelFloorSprite::showHealth(int32_t row, int32_t column, int64_t health, float start)
{
    // Does nothing when no enemy sprite is in the cell, for instance after removeEnemy has let go
    // of it.
    if (LevelFloorSlotEnemySprite* enemy = enemyAt(row, column)) enemy->showHealthFrom(health, start);
}

void LevelFloorSprite::refreshSkillTip(int32_t row, int32_t column, float start)
{
    if (LevelFloorSlotEnemySprite* enemy = enemyAt(row, column)) enemy->refreshSkillTip(start);
}

void LevelFloorSprite::showPolymorph(int32_t row, int32_t column)
{
    if (LevelFloorSlotEnemySprite* enemy = enemyAt(row, column)) enemy->showPolymorph();
    // Both the new look and the sound come at once, with no start to wait for.
    playEffect("polymorph.mp3");
}

void LevelFloorSprite::refreshCountdown(int32_t row, int32_t column, float start)
{
    if (LevelFloorSlotEnemySprite* enemy = enemyAt(row, column)) enemy->refreshCountdown(start);
}

float LevelFloorSprite::refreshEnemies(float delay)
{
    float longest = 0;
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            // Only the shackles are brought up to date here; health, shield and countdown have
            // calls of their own. They all start together, so the longest one counts.
            if (LevelFloorSlotEnemySprite* enemy = enemyAt(r, c)) longest = std::max(longest, enemy->refreshShackle(delay));
        }
    }
    return longest;
}

float LevelFloorSprite::playCountdownAttack(int32_t row, int32_t column, float start)
{
    LevelFloorSlotEnemySprite* enemy = enemyAt(row, column);
    if (enemy == nullptr) return 0;
    // The enemy strikes with the health it has now. It is passed on negated, as a loss: a health
    // of 30 becomes -30. The strength is read at the call and not at the start of the effect.
    const int64_t power = enemy->getEnemy()->getHealth();
    return m_scene->playEnemyAttack(-power, enemy->getEnemy()->getParam(), cellPointInScene(row, column),
                                    m_fight->getStrength(), start);
}

float LevelFloorSprite::playEnemyAttack(int64_t damage, int32_t enemyType, int32_t row, int32_t column,
                                        int64_t strength, float start)
{
    // Unlike in playCountdownAttack, the damage goes on as given, so its sign is up to the caller.
    return m_scene->playEnemyAttack(damage, enemyType, cellPointInScene(row, column), strength, start);
}

float LevelFloorSprite::playPlayerAttack(int32_t row, int32_t column, float start)
{
    return m_scene->playPlayerAttack(cellPointInScene(row, column), start);
}

float LevelFloorSprite::playRedirect(int32_t fromRow, int32_t fromColumn, int32_t row, int32_t column, float start)
{
    // Both cells are turned into points of the scene, which draws the flight.
    return m_scene->playWeaponFlight(cellPointInScene(fromRow, fromColumn), cellPointInScene(row, column), start);
}

void LevelFloorSprite::playManaDrain(float start)
{
    m_scene->playManaDrain(start);
}

void LevelFloorSprite::playShards(bool mana, int32_t row, int32_t column, float start)
{
    m_scene->playShards(mana ? "particle_shard_blue.png" : "particle_shard_yellow.png", cellPointInScene(row, column),
                        start);
}

void LevelFloorSprite::showStrengthChange(int64_t change)
{
    m_scene->showStrengthChange(change);
}

void LevelFloorSprite::setStrengthDisplay(int64_t strength)
{
    m_scene->setStrengthDisplay(strength);
}

void LevelFloorSprite::refreshMana()
{
    m_scene->refreshManaDisplay();
}

void LevelFloorSprite::refuseTouch(int32_t, int32_t, bool enemy)
{
    MI::sharedMI()->playEffect("tile_block.mp3", false);
    // The sound is heard for any refused touch; the message is for enemies.
    if (enemy) ToastSprite::showToast(getString("target_untouchable"));
}

void LevelFloorSprite::clearAims()
{
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            if (LevelFloorSlotEnemySprite* enemy = enemyAt(r, c)) enemy->showAim(false);
        }
    }
}

void LevelFloorSprite::useStair(int32_t dropType)
{
    // Types 1 and 8 are acted on. Any other, the way down (7) included, does nothing here.
    if (dropType == 1) {
        MI::sharedMI()->playEffect("teleport.mp3", false);
        // The fade goes with the step to the next floor; the input is locked from this call on.
        enterFloor(false);
    } else if (dropType == 8) {
        m_scene->reportResult();
    }
}

void LevelFloorSprite::askBeforeStair(int32_t dropType, const char* key)
{
    // The tag tells the two questions apart when the answer comes. Any type but 8 counts as the
    // way to the next floor.
    ScreenActions::confirm(key, dropType == 8 ? LevelCombatMainLayer::kReportTag : LevelCombatMainLayer::kNextFloorTag);
}

void LevelFloorSprite::refuse(const char* key)
{
    playEffect("tile_block.mp3");
    // A null key means the sound alone.
    if (key != nullptr) ToastSprite::showToast(getString(key));
}

void LevelFloorSprite::playEffect(const char* sound)
{
    MI::sharedMI()->playEffect(sound, false);
}

void LevelFloorSprite::showAims()
{
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            // The marks stay until the next touch on a cell, which clears them whether or not it
            // hits an enemy.
            if (LevelFloorSlotEnemySprite* enemy = enemyAt(r, c)) enemy->showAim(true);
        }
    }
}

void LevelFloorSprite::playPowerDown(int32_t row, int32_t column, float start)
{
    playFrames("power_down_%d.png", 13, 0.08f, "lose_power.mp3", row, column, 0.6f, false, start);
    // The health shown drops kPowerDown after the start; the frames run 13 * 0.08 = 1.04 seconds.
    if (LevelFloorSlotEnemySprite* enemy = enemyAt(row, column)) enemy->refreshHealthFrom(start + kPowerDown);
}

float LevelFloorSprite::refreshScrollCosts(float delay)
{
    // The kinds are drop types as showDrop stores them in the tags: 2 a scroll, 4 a flag, 9 a
    // curse.
    return refreshCosts(delay, {2}, false);
}

float LevelFloorSprite::refreshCurseAndFlagCosts(float delay)
{
    return refreshCosts(delay, {4, 9}, false);
}

float LevelFloorSprite::refreshCostsAfterCrystal(float delay)
{
    // All three kinds are redrawn in one pass, with the burst in place of the plain drop.
    return refreshCosts(delay, {2, 4, 9}, true);
}

float LevelFloorSprite::refreshCosts(float delay, std::initializer_list<int> kinds, bool burst)
{
    float longest = 0;
    for (int32_t r = 0; r < kRows; ++r) {
        for (int32_t c = 0; c < kColumns; ++c) {
            auto* item = dynamic_cast<LevelFloorSlotCostSprite*>(getContent(r, c));
            // The cast leaves out covers, enemies and empty cells; the tag then picks the kinds
            // asked for.
            if (item == nullptr || std::find(kinds.begin(), kinds.end(), item->getTag()) == kinds.end()) continue;
            // The items change side by side from the same delay, so the longest time is what the
            // caller has to wait. With no item of these kinds it stays 0.
            longest = std::max(longest, burst ? item->showCostBurst(delay) : item->showCostDrop(delay));
        }
    }
    return longest;
}
