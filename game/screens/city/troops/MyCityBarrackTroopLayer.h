#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/ScreenTags.h"

class BarrackTroopTableView;
class MILabelTTF;

// The barrack's troop page: every troop kind but the traps with the player's counts, and the
// total troop count.
class MyCityBarrackTroopLayer : public MINode
{
public:
    static constexpr int kTag = ScreenTag::kBarrackTroopLayer;

    ~MyCityBarrackTroopLayer() override;
    // Sized to the rectangle of the parent, added to it. Autoreleased.
    static MyCityBarrackTroopLayer* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;

    BarrackTroopTableView* getTable() const { return m_table; }
    MILabelTTF* getTotalLabel() const { return m_total; }

private:
    MyCityBarrackTroopLayer() = default;

    BarrackTroopTableView* m_table = nullptr;
    MILabelTTF* m_total = nullptr;
};
