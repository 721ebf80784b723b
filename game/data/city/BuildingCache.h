#pragma once

#include <cstdint>

#include "core/CCObject.h"
#include "framework/MICanLoad.h"

class Building;
class CCArray;

// The buildings of "buildings.xml" with the city's layout constants, the workers' production
// rates, the casino chip constants and the worker reset price.
class BuildingCache : public CCObject, public MICanLoad
{
public:
    static BuildingCache* sharedBuildingCache();
    // Releases the shared instance (tests and teardown).
    static void purgeSharedBuildingCache();

    // 0, logged as "Buildings failed to init", for a missing or malformed file (the buildings
    // loaded before stay), a missing root attribute, a tallest image height or worker reset step
    // that is not positive (no building then), or a failing building (those before it stay).
    int load() override;
    void unload() override;

    virtual float getNameBgHeight() const { return m_nameBgHeight; }
    virtual float getBuildHeightMax() const { return m_buildHeightMax; }
    virtual int32_t getImageHeightMax() const { return m_imageHeightMax; }
    virtual int32_t getSoldierZOrder() const { return m_soldierZOrder; }
    // Building, file order; null before the first load.
    virtual CCArray* getBuildings() const { return m_buildings; }
    virtual int32_t getFoodProductionEachFarmerPerHour() const { return m_foodProductionEachFarmerPerHour; }
    virtual int32_t getOreProductionEachMinerPerHour() const { return m_oreProductionEachMinerPerHour; }
    virtual int32_t getSilverProductionEachMerchantPerHour() const
    {
        return m_silverProductionEachMerchantPerHour;
    }
    virtual int32_t getMilitiaProductionEachOfficerEveryTenHour() const
    {
        return m_militiaProductionEachOfficerEveryTenHour;
    }
    virtual int32_t getCasinoChipProductionPerHour() const { return m_casinoChipProductionPerHour; }
    virtual int32_t getCasinoChipCapacity() const { return m_casinoChipCapacity; }
    virtual int32_t getExtraCasinoChipGoldCost() const { return m_extraCasinoChipGoldCost; }
    // Milliseconds per step of the worker reset price; positive once loaded.
    virtual int32_t getWorkerResetCostFactor() const { return m_workerResetCostFactor; }
    virtual int32_t getWorkerResetCost() const { return m_workerResetCost; }

    // The first building with the id, or null.
    Building* getBuilding(int32_t id) const;

protected:
    BuildingCache() = default;
    ~BuildingCache() override;

private:
    float m_nameBgHeight = 0;
    float m_buildHeightMax = 0;
    int32_t m_imageHeightMax = 0;
    int32_t m_soldierZOrder = 0;
    CCArray* m_buildings = nullptr;
    int32_t m_foodProductionEachFarmerPerHour = 0;
    int32_t m_oreProductionEachMinerPerHour = 0;
    int32_t m_silverProductionEachMerchantPerHour = 0;
    int32_t m_militiaProductionEachOfficerEveryTenHour = 0;
    int32_t m_casinoChipProductionPerHour = 0;
    int32_t m_casinoChipCapacity = 0;
    int32_t m_extraCasinoChipGoldCost = 0;
    int32_t m_workerResetCostFactor = 0;
    int32_t m_workerResetCost = 0;
};

// "miner", "merchant", "farmer" or "officer" of the string table for the buildings that employ
// them (1, 3, 4 and 9); "" for any other id.
const char* getWorkerKindName(int32_t buildingId);
