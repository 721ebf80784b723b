#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MINode.h"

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
    MyCityBarrackMilitiaLayer() = default;

    MILabelTTF* m_stock = nullptr;
    MILabelTTF* m_capacity = nullptr;
    MILabelTTF* m_production = nullptr;
    MISprite* m_officerIcon = nullptr;
    MIMenuItemImage* m_officerPlus = nullptr;
    MILabelTTF* m_officerLabel = nullptr;
};
