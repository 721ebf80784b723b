#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

class CCArray;
class MILabelTTF;
class ReinforcementUnitTableView;

// The hall of war's city camp page: the allied units in the city and their total against the
// defensive rally size.
class MyCityHallOfWarReinforcementLayer : public MINode
{
public:
    ~MyCityHallOfWarReinforcementLayer() override;
    // Sized to the rectangle of the parent, added to it. Autoreleased.
    static MyCityHallOfWarReinforcementLayer* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;
    virtual ReinforcementUnitTableView* getTableView() { return m_table; }

    // Takes the units (TroopMarchUnits) with a count above 0 in place of the shown ones.
    void setUnits(CCArray* units);
    CCArray* getUnits() const { return m_units; }
    MILabelTTF* getSizeLabel() const { return m_sizeLabel; }

private:
    MyCityHallOfWarReinforcementLayer();

    CCArray* m_units;
    ReinforcementUnitTableView* m_table = nullptr;
    MILabelTTF* m_sizeLabel = nullptr;
};
