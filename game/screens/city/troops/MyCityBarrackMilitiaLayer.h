#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"
#include "screens/common/Retained.h"

class MILabelTTF;
class MIMenuItemImage;
class MISprite;

// The barrack's militia page: militia stock, capacity and production, the officers with a
// shortcut to their assignment, and a buy button.
class MyCityBarrackMilitiaLayer : public MINode
{
public:
    ~MyCityBarrackMilitiaLayer() override;
    // Sized to the rectangle of the parent, added to it. Autoreleased.
    static MyCityBarrackMilitiaLayer* create(const CCRect& relativeRect, int touchPriority, CCNode* parent);

    bool init() override;
    void updateByData() override;
    void updateBySecond() override;

    void onOfficerPlusClicked(CCObject* sender);
    void onBuyClicked(CCObject* sender);

    MILabelTTF* getStockLabel() const { return m_stock; }
    MILabelTTF* getCapacityLabel() const { return m_capacity; }
    MILabelTTF* getProductionLabel() const { return m_production; }
    MILabelTTF* getOfficerLabel() const { return m_officerLabel; }
    MIMenuItemImage* getOfficerPlus() const { return m_officerPlus; }

private:
    MyCityBarrackMilitiaLayer();

    Retained<MILabelTTF> m_stock;
    Retained<MILabelTTF> m_capacity;
    Retained<MILabelTTF> m_production;
    Retained<MISprite> m_officerIcon;
    Retained<MIMenuItemImage> m_officerPlus;
    Retained<MILabelTTF> m_officerLabel;
};
