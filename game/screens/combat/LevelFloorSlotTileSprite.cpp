/*
 * Covers an unopened slot and follows that slot's state in the model. The node is placed and added
 * to the floor before build measures its pictures against it. After that refresh drives the upper
 * tile and the red cross, and refreshFeeble the plague. m_crossed and m_feeble remember what has
 * already been set going, so a repeated refresh does not start the same cross or plague again.
 */
#include "screens/combat/LevelFloorSlotTileSprite.h"

#include <string>

#include "data/StringResCache.h"
#include "framework/MIRandom.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelSlot.h"
#include "scene/actions/CCAnimate.h"
#include "scene/actions/CCCallFuncN.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCHide.h"
#include "scene/actions/CCRemoveSelf.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCScaleTo.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"
#include "scene/actions/CCSpawn.h"
#include "scene/actions/CCTintTo.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelCombatSound.h"
#include "screens/combat/LevelFloorSprite.h"

namespace {

// The red cross starts and ends this small, so that it grows out of the tile's middle.
constexpr float kCrossSeed = 0.001f;

// The tile's rectangle for a picture across its width, as high as the picture's shape makes it.
CCRect acrossTile(const char* image, CCNode* tile)
{
    const float h = imageHeightRatio(image, 1.0f, tile);
    return CCRect(0.5f, 0.5f, 1.0f, h > 0 ? h : 1.0f);
}

}  // namespace

LevelFloorSlotTileSprite* LevelFloorSlotTileSprite::create(int32_t row, int32_t column, int32_t style,
                                                           FloorCombatData* floor, const CCRect& relativeRect,
                                                           LevelFloorSprite* parent)
{
    auto* tile = new LevelFloorSlotTileSprite(row, column, style, parent);
    tile->autorelease();
    tile->setAnchorPoint(CCPoint(0.5f, 0.5f));
    coverRelativeRect(tile, relativeRect, parent);
    parent->addChild(tile, 1);
    tile->build(style, floor);
    return tile;
}

void LevelFloorSlotTileSprite::touched(CCObject* sender)
{
    LevelCombatRules& rules = m_floor->getRules();
    // The flag is true for a player's touch and false for the floor's own call, which passes a
    // null sender.
    rules.addAnimationTime(rules.openTile(rules.floor()->getSlot(m_row, m_column), sender != nullptr));
}

void LevelFloorSlotTileSprite::longTouched(CCObject*)
{
    // Picture 0 is shown, whichever of the three this cover drew.
    m_floor->getScene()->showItemDetail(safeFormat("tile_%d_upper_0.png", m_style).c_str(), getString("tile_tip"));
}

void LevelFloorSlotTileSprite::build(int32_t style, FloorCombatData* floor)
{
    int k = static_cast<int>(MIRandom::unit() * 3);
    // A draw of exactly 1 would give picture 3 and is folded back to 0.
    if (k >= 3) k = 0;
    const std::string upper = safeFormat("tile_%d_upper_%d.png", style, k);
    const CCRect upperRect = acrossTile(upper.c_str(), this);
    m_upper = MISprite::create(upper.c_str(), upperRect, this, 1);

    m_crown = MISprite::create("tag_crown.png", acrossTile("tag_crown.png", this), this, 1);
    // The crown is decided once, here; refresh leaves it as it is.
    LevelSlot* exit = floor->getExitSlot();
    m_crown->setVisible(exit->getRow() == m_row && exit->getColumn() == m_column &&
                        floor->hasSkillCharge4());

    m_redCross = MISprite::create("tag_red_cross.png", upperRect, this, 1);
    m_redCross->setVisible(false);
    // The full scale is read before the shrink, because the growing action needs it later. A full
    // scale of 0.8 starts at 0.0008.
    m_redCrossScaleX = m_redCross->getScaleX();
    m_redCrossScaleY = m_redCross->getScaleY();
    m_redCross->setScaleX(m_redCrossScaleX * kCrossSeed);
    m_redCross->setScaleY(m_redCrossScaleY * kCrossSeed);
}

float LevelFloorSlotTileSprite::refresh(FloorCombatData* floor, float delay)
{
    LevelSlot* slot = floor->getSlot(m_row, m_column);
    // An opened slot needs its cover hidden and nothing more, so no time is reported for it.
    if (slot->isRevealed()) {
        m_upper->stopAllActions();
        m_upper->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(delay), CCHide::create()));
        return 0;
    }
    // A refresh takes over from the one before, which may not have ended.
    m_upper->stopAllActions();
    const bool blocked = floor->isTouchBlocked(m_row, m_column);
    const GLubyte light = blocked ? 80 : 255;
    // A cover that is blocked goes dark now, before the delay, and the tint below ends on the same
    // 80. One set free lightens gradually to 255.
    if (blocked) m_upper->setColor(ccColor3B{80, 80, 80});

    const bool crossed = floor->isNextToActiveEnemy(m_row, m_column);
    // Only a change restarts the cross. Without this test each refresh would cut off a cross still
    // growing or shrinking.
    if (crossed != m_crossed) {
        m_crossed = crossed;
        m_redCross->stopAllActions();
        if (crossed) {
            m_redCross->runAction(CCSequence::create(CCDelayTime::create(delay), CCShow::create(),
                                                     CCScaleTo::create(kRefreshSeconds, m_redCrossScaleX, m_redCrossScaleY), nullptr));
        } else {
            // Hiding comes last so that the shrinking can be seen.
            m_redCross->runAction(CCSequence::create(CCDelayTime::create(delay),
                                                     CCScaleTo::create(kRefreshSeconds, m_redCrossScaleX * kCrossSeed,
                                                                       m_redCrossScaleY * kCrossSeed),
                                                     CCHide::create(), nullptr));
        }
    }

    m_upper->runAction(CCSequence::create(CCDelayTime::create(delay),
                                          CCSpawn::createWithTwoActions(CCTintTo::create(kRefreshSeconds, light, light, light),
                                                                        CCShow::create()),
                                          nullptr));
    // The delay is not included: with a delay of 1 second the cover is done after 1.3.
    return kRefreshSeconds;
}

void LevelFloorSlotTileSprite::refreshFeeble(FloorCombatData* floor, float delay)
{
    LevelSlot* slot = floor->getSlot(m_row, m_column);
    if (slot->isBlocked() && m_feeble == nullptr) {
        // Three covers wide, standing a little above this one.
        const float height = frameHeightRatio("feeble_0.png", 3.0f, this);
        // The rectangle is in shares of this cover. A height of 2 puts the centre at 0.5 + 0.2 * 2
        // = 0.9.
        m_feeble = MISprite::createWithSpriteFrameName("feeble_0.png", CCRect(0.5f, 0.5f + 0.2f * height, 3.0f, height),
                                                       this, 1);
        m_feeble->setVisible(false);
        m_feeble->runAction(CCSequence::create(CCDelayTime::create(delay), CCShow::create(),
                                               LevelCombatSound::action("plague.mp3"),
                                               CCCallFuncN::create(this, callfuncN_selector(LevelFloorSlotTileSprite::loopFeeble)),
                                               nullptr));
    } else if (!slot->isBlocked() && m_feeble != nullptr) {
        // This ends the loop, or a start still waiting out its delay, before the removal is set.
        m_feeble->stopAllActions();
        m_feeble->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(delay), CCRemoveSelf::create(true)));
        // Let go now, though the sprite stays on the cover until the delay is over. A curse that
        // returns meanwhile gets a sprite of its own.
        m_feeble = nullptr;
    }
}

void LevelFloorSlotTileSprite::loopFeeble(CCNode* feeble)
{
    // One round takes 19 * 0.075 = 1.425 seconds. Without the frames the first picture stays
    // still.
    if (CCAnimate* frames = createFrameAnimate("feeble_%d.png", 19, 0.075f))
        feeble->runAction(CCRepeatForever::create(frames));
}
