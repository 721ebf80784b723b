#pragma once

#include "core/math/CCGeometry.h"
#include "screens/common/Retained.h"

class CCNode;
class MISprite;

// The glow and pointer that circle a HUD's army button while a lair waits to be fought, even
// while the button itself is hidden.
class ArmyHint
{
public:
    ArmyHint();
    ~ArmyHint();

    // Made once on the host at the button's rectangle, or removed.
    void show(CCNode* host, const CCRect& buttonRect, bool shown);

    MISprite* getGlow() const { return m_glow; }
    MISprite* getPointer() const { return m_pointer; }

private:
    Retained<MISprite> m_glow;
    Retained<MISprite> m_pointer;
};
