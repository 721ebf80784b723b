/*
 * Puts together a floor cell's item with a price: its picture, a mana icon and a cost label, and
 * later animates the label when the price changes. A subclass constructs the node and then calls
 * build, which creates the label that showCostChange works on. The price itself is not kept here
 * but asked of the rules, both in build and at each change. The drop and burst methods share one
 * routine and differ in whether the label changes before or after the moving copy.
 */
#include "screens/combat/LevelFloorSlotCostSprite.h"
#include "screens/combat/PlacedNode.h"

#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/effects/GfxEffectSmallFlame.h"
#include "framework/ui/MILabelAtlas.h"
#include "framework/ui/MISprite.h"
#include "model/campaign/FloorCombatData.h"
#include "model/campaign/LevelSlotDrop.h"
#include "scene/actions/CCCallFunc.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCHide.h"
#include "scene/actions/CCRemoveSelf.h"
#include "scene/actions/CCScaleBy.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"
#include "scene/actions/CCSpawn.h"
#include "scene/actions/CCActionInstant.h"
#include "screens/combat/LevelCombatMainLayer.h"
#include "screens/combat/LevelCombatRules.h"
#include "screens/combat/LevelFloorSprite.h"
#include "screens/combat/LevelFloorSlotPictureSprite.h"

namespace {

// Seconds the copy takes to grow or shrink, also handed back to callers as the length of the
// change.
constexpr float kCostChange = 0.25f;

// Sets the number of a label from an action.
class SetNumber : public CCActionInstant
{
public:
    SetNumber(MILabelAtlas* label, int64_t number) : m_label(label), m_number(number) {}
    // The progress value is ignored because the number is set outright. The label written to is
    // not the action's target: the sequence runs on the passing copy.
    void update(float) override
    {
        if (m_label != nullptr) m_label->setNumber(m_number);
    }

private:
    Retained<MILabelAtlas> m_label;
    int64_t m_number;
};

}  // namespace

LevelFloorSlotCostSprite::LevelFloorSlotCostSprite(LevelSlotDrop* drop, int32_t row, int32_t column,
                                                   LevelFloorSprite* floor)
    : m_drop(drop), m_row(row), m_column(column), m_floor(floor)
{
}

LevelCombatRules& LevelFloorSlotCostSprite::rules() const
{
    return m_floor->getRules();
}

LevelSlot* LevelFloorSlotCostSprite::slot() const
{
    // Looked up by position on each call, so no slot pointer is held between touches.
    return rules().floor()->getSlot(m_row, m_column);
}

void LevelFloorSlotCostSprite::longTouched(CCObject*)
{
    m_floor->getScene()->showDropDetail(m_drop);
}

LevelFloorSlotCostSprite::~LevelFloorSlotCostSprite() = default;

void LevelFloorSlotCostSprite::build(const std::string& image, float iconShare, const char* spark, int32_t style,
                                     const CCRect& relativeRect, int touchPriority)
{
    // Comes first because the ratios below are measured against this node's size.
    placedNode(this, relativeRect, touchPriority, m_floor, 1);
    setTag(m_drop->getType());
    const std::string tile = safeFormat("tile_%d_lower_0.png", style);
    float w = LevelFloorSlotPictureSprite::textureWidthShare(image.c_str(), tile.c_str());
    // A missing tile leaves the picture as wide as the cell.
    if (w <= 0) w = 1.0f;
    const float h = imageHeightRatio(image.c_str(), w, this);
    const CCRect picture(0.5f, 0.5f, w, h > 0 ? h : 1.0f);
    MISprite::create(image.c_str(), picture, this, 1);
    const float m = iconShare * (h > 0 ? h : 1.0f);
    const float i = imageWidthRatio("tag_mana.png", m, this);
    // Leaves a gap of 3% of the icon's width at the cell's right edge: with i = 0.3, x is 0.841
    // and the icon ends at 0.991.
    const float x = 1 - i / 2 - 0.03f * i;
    MISprite::create("tag_mana.png", CCRect(x, 0.62f * m, i, m), this, 1);
    // Kept because showCostChange lays its moving copy on the same rectangle as the label.
    m_costRect = CCRect(x, 0.47f * m, 1.0f, 0.45f * m);
    // The character map is set on the class, not on a label, so it has to be set before each
    // createWithNumber.
    MILabelAtlas::setCharMap("char_map_white_frame.png", 17, 22, '-');
    m_cost = MILabelAtlas::createWithNumber(rules().costOf(m_drop), m_costRect, this, 3, 1, 1, 1);
    GfxEffectSmallFlame::create(spark, ccColor3B{255, 255, 0}, 0.1f, 20, 1.0f, 0.5f, picture, this);
}

float LevelFloorSlotCostSprite::showCostChange(float delay, bool burst)
{
    // The cost is read now, not when the delay ends, so the rules must have changed it before this
    // call.
    const int32_t cost = rules().costOf(m_drop);
    if (m_cost == nullptr || m_cost->getNumber() == cost) return 0;
    MILabelAtlas::setCharMap("char_map_white_frame.png", 17, 22, '-');
    MILabelAtlas* change = MILabelAtlas::createWithNumber(cost, m_costRect, this, 3, 1, 1, 1);
    if (change == nullptr) {
        // Without a copy to animate, the label takes the new cost at once and no time is reported.
        m_cost->setNumber(cost);
        return 0;
    }
    auto* set = new SetNumber(m_cost, cost);
    set->autorelease();
    if (burst) {
        // The label already shows the new cost when the copy starts to grow to ten times its size
        // and fade away.
        change->runAction(CCSequence::create(
            CCHide::create(), CCDelayTime::create(delay), CCShow::create(), set,
            CCSpawn::createWithTwoActions(CCScaleBy::create(kCostChange, 10), CCFadeOut::create(kCostChange)),
            CCRemoveSelf::create(true), nullptr));
    } else {
        // Transparent from the start, so the enlarged copy does not flash up between the show and
        // the first step of the fade.
        change->setOpacity(0);
        // CCScaleBy multiplies, so the later 0.1 undoes this 10: a scale of 0.5 becomes 5 and
        // lands at 0.5, and only then does the label change.
        change->setScale(change->getScale() * 10);
        change->runAction(CCSequence::create(
            CCHide::create(), CCDelayTime::create(delay), CCShow::create(),
            CCSpawn::createWithTwoActions(CCScaleBy::create(kCostChange, 0.1f), CCFadeIn::create(kCostChange)), set,
            CCRemoveSelf::create(true), nullptr));
    }
    // The delay is not included: with a delay of 0.5 the change ends after 0.75, yet 0.25 is
    // returned.
    return kCostChange;
}

float LevelFloorSlotCostSprite::showCostDrop(float delay)
{
    return showCostChange(delay, false);
}

float LevelFloorSlotCostSprite::showCostBurst(float delay)
{
    return showCostChange(delay, true);
}
