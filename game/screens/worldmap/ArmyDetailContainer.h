#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class CCArray;

// The troops of an army, two to a row: the player's own under one header and the reinforcements
// of other players (with their names) under a second. It grows until every row fits.
class ArmyDetailContainer : public MINode
{
public:
    ~ArmyDetailContainer() override;
    // Sized to the rect in the parent (not added). Autoreleased.
    static ArmyDetailContainer* create(CCArray* ownUnits, CCArray* reinforcementUnits, const CCRect& relativeRect,
                                       CCNode* parent);

    CCArray* getOwnUnits() const { return m_ownUnits; }
    CCArray* getReinforcementUnits() const { return m_reinforcementUnits; }

private:
    ArmyDetailContainer(CCArray* ownUnits, CCArray* reinforcementUnits);
    void build();
    // Lays the units' cells from the first row's centre down; the lowest cell edge.
    float addUnits(CCArray* units, float firstRowY, bool withOwner);

    Retained<CCArray> m_ownUnits;
    Retained<CCArray> m_reinforcementUnits;
};
