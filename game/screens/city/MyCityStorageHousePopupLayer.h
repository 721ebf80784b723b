/*
 * Adds four stock labels to the building popup and refreshes through the same show, updateByData
 * and updateBySecond overrides as the base; the private constructor leaves create as the way in.
 */
#pragma once

#include "screens/city/MyCityPopupLayer.h"

class MILabelTTF;

// The storage house: its order bar and the food and ore stocks beside what is safe from
// plunder.
class MyCityStorageHousePopupLayer : public MyCityPopupLayer
{
public:
    static constexpr int kTag = 3600000;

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

    // Plain pointers, null at first and holding no reference, so use them only while the labels
    // they point to are alive.
    MILabelTTF* m_foodStock = nullptr;
    MILabelTTF* m_foodProtection = nullptr;
    MILabelTTF* m_oreStock = nullptr;
    MILabelTTF* m_oreProtection = nullptr;
};
