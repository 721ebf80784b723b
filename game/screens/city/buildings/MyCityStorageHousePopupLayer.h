/*
 * Declares a popup for a single fixed building, so create() needs no id. The labels are filled by
 * show() and rewritten by the two update methods, which share showStocks() for the part that both
 * refresh. The getters hand out the labels without passing on ownership.
 */
#pragma once

#include "screens/city/buildings/MyCityPopupLayer.h"
#include "screens/common/Retained.h"
#include "screens/common/ScreenTags.h"

class MILabelTTF;

// The storage house: its order bar and the food and ore stocks beside what is safe from
// plunder.
class MyCityStorageHousePopupLayer : public MyCityPopupLayer
{
public:
    static constexpr int kTag = ScreenTag::kStorageHousePopup;

    // Defined in the .cpp, where MILabelTTF is a complete type and not just the forward
    // declaration above.
    ~MyCityStorageHousePopupLayer() override;
    static MyCityStorageHousePopupLayer* create();

    bool show(int argument) override;
    void updateByData() override;
    void updateBySecond() override;
    const char* getHelpFileName() override { return "storage_house.hlp"; }

    MILabelTTF* getFoodStockLabel() const { return m_foodStock; }
    MILabelTTF* getFoodProtectionLabel() const { return m_foodProtection; }
    MILabelTTF* getOreStockLabel() const { return m_oreStock; }
    MILabelTTF* getOreProtectionLabel() const { return m_oreProtection; }

private:
    MyCityStorageHousePopupLayer();
    void showStocks();

    Retained<MILabelTTF> m_foodStock;
    Retained<MILabelTTF> m_foodProtection;
    Retained<MILabelTTF> m_oreStock;
    Retained<MILabelTTF> m_oreProtection;
};
