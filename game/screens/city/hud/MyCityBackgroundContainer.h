#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class CCArray;
class CCSprite;
class Troop;

// What the city view scrolls: two background pictures side by side, one sprite per building at
// its place, and soldiers walking up and down the street at random (draws from MIRandom).
class MyCityBackgroundContainer : public MINode
{
public:
    static constexpr int kSoldierCount = 5;
    static constexpr int kSmokeFrameCount = 19;

    MyCityBackgroundContainer();
    ~MyCityBackgroundContainer() override;

    // Sized and placed by the rectangle in the parent but not added: the scroll view adopts it.
    // Autoreleased.
    static MyCityBackgroundContainer* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    virtual bool init();

    // One step of the soldier's endless walk; the step's end starts the next one.
    void walkSoldier(CCNode* soldier);
    // Walking soldiers of the troop's type and a lower tier turn into the troop in a puff of smoke.
    void upgradeSoldiers(Troop* troop);
    // Buildings shown and refreshed, soldiers walking again.
    void showCity();
    // Buildings hidden, soldiers hidden and standing still; the backgrounds stay.
    void hideCity();

    CCArray* getSoldiers() const { return m_soldiers; }

private:
    // A standing soldier of the troop in the street at x (a fraction of the width), in the list.
    CCSprite* addSoldier(Troop* troop, float x, float heightFraction);

    CCArray* m_soldiers;
};
