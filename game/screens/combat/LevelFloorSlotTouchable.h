#pragma once

class CCObject;

// What lies on a floor cell answers the cell's touches. The sender is the cell's button when the
// player touched it, null when the floor opens a slot itself.
class LevelFloorSlotTouchable
{
public:
    virtual ~LevelFloorSlotTouchable() = default;

    virtual void touched(CCObject* sender) = 0;
    virtual void longTouched(CCObject* sender) = 0;
};
