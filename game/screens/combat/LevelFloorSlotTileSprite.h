#pragma once

#include <cstdint>

#include "framework/ui/MINode.h"
#include "screens/combat/LevelFloorSlotTouchable.h"
#include "screens/common/Retained.h"

class FloorCombatData;
class LevelFloorSprite;
class MISprite;

// The cover over a slot not opened yet: the upper tile, dark while it cannot be touched, a red
// cross while an awake enemy stands beside it, and a crown over the floor's exit when the
// player's skill gives the exit away. A touch opens it.
class LevelFloorSlotTileSprite : public MINode, public LevelFloorSlotTouchable
{
public:
    // How long the cover takes to come to a new state.
    static constexpr float kRefreshSeconds = 0.3f;

    // Sized and placed by the relative rectangle of the floor and added to it at z-order 1; the
    // crown from the floor's state now. Autoreleased.
    static LevelFloorSlotTileSprite* create(int32_t row, int32_t column, int32_t style, FloorCombatData* floor,
                                            const CCRect& relativeRect, LevelFloorSprite* parent);

    // Opens the slot; a player's touch on a blocked slot is refused, the floor's own never is.
    void touched(CCObject* sender) override;
    // What a cover is.
    void longTouched(CCObject* sender) override;

    int32_t getRow() const { return m_row; }
    int32_t getColumn() const { return m_column; }
    MISprite* getUpperTile() const { return m_upper.get(); }
    MISprite* getCrown() const { return m_crown.get(); }
    MISprite* getRedCross() const { return m_redCross.get(); }
    // The red cross's scale when fully shown (it lies over the upper tile, stretched alike).
    float getRedCrossScaleX() const { return m_redCrossScaleX; }
    float getRedCrossScaleY() const { return m_redCrossScaleY; }

    // Brings the cover to the slot's state from the delay on; returns how long that takes.
    float refresh(FloorCombatData* floor, float delay);
    // While a curse blocks the slot, its plague plays over the cover from the delay on; once the
    // curse is gone it is removed after the delay.
    void refreshFeeble(FloorCombatData* floor, float delay);
    MISprite* getFeeble() const { return m_feeble.get(); }

private:
    LevelFloorSlotTileSprite(int32_t row, int32_t column, int32_t style, LevelFloorSprite* floor)
        : m_row(row), m_column(column), m_style(style), m_floor(floor)
    {
    }
    void build(int32_t style, FloorCombatData* floor);
    void loopFeeble(CCNode* feeble);

    int32_t m_row;
    int32_t m_column;
    int32_t m_style;
    // The floor is this node's parent and outlives it.
    LevelFloorSprite* m_floor;
    Retained<MISprite> m_upper;
    Retained<MISprite> m_crown;
    Retained<MISprite> m_redCross;
    Retained<MISprite> m_feeble;
    float m_redCrossScaleX = 1;
    float m_redCrossScaleY = 1;
    // Where the red cross is headed, which its visibility only shows once its delay has run.
    bool m_crossed = false;
};
