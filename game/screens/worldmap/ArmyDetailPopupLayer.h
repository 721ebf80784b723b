#pragma once

#include "framework/ui/BrennmarPopupLayer.h"
#include "screens/common/Retained.h"

class ArmyDetailContainer;
class CCArray;
class MIScrollView;

// The troops of one army in a scrolling list: the player's own and the reinforcements.
class ArmyDetailPopupLayer : public BrennmarPopupLayer
{
public:
    ~ArmyDetailPopupLayer() override;
    // Retains the unit lists. Autoreleased.
    static ArmyDetailPopupLayer* create(CCArray* ownUnits, CCArray* reinforcementUnits);

    bool show(int argument) override;

    MIScrollView* getScrollView() const { return m_scrollView; }
    ArmyDetailContainer* getContainer() const { return m_container; }

private:
    ArmyDetailPopupLayer(CCArray* ownUnits, CCArray* reinforcementUnits);

    Retained<CCArray> m_ownUnits;
    Retained<CCArray> m_reinforcementUnits;
    Retained<MIScrollView> m_scrollView;
    Retained<ArmyDetailContainer> m_container;
};
