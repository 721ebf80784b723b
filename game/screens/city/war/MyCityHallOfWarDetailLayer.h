#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class MILabelTTF;

// The hall of war's main page: the offensive and defensive rally sizes.
class MyCityHallOfWarDetailLayer : public MINode
{
public:
    ~MyCityHallOfWarDetailLayer() override;
    // Sized to the rectangle of the parent, added to it. Autoreleased.
    static MyCityHallOfWarDetailLayer* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;
    void updateBySecond() override;

    MILabelTTF* getOffensiveLabel() const { return m_offensive; }
    MILabelTTF* getDefensiveLabel() const { return m_defensive; }

private:
    MyCityHallOfWarDetailLayer();

    Retained<MILabelTTF> m_offensive;
    Retained<MILabelTTF> m_defensive;
};
