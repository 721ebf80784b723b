/*
 * Fills one shared table with the city's constants and its buildings from a single XML document,
 * then answers lookups by building id. load() opens the document, replaces the old building array,
 * reads the root's attributes into the fields and last reads the children into the array. A
 * failure at one of the later steps therefore leaves the table partly filled, with load()
 * returning 0.
 */
#include "data/city/BuildingCache.h"

#include <tinyxml.h>

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "data/DataRecords.h"
#include "data/RecordReader.h"
#include "data/StringResCache.h"
#include "data/city/Building.h"

namespace {

BuildingCache* s_shared = nullptr;

int failed()
{
    CCLog("%s failed to init", "Buildings");
    return 0;
}

}  // namespace

BuildingCache* BuildingCache::sharedBuildingCache()
{
    // Created on first use and not yet loaded: load() has to run before getBuilding() can find
    // anything.
    if (s_shared == nullptr) s_shared = new BuildingCache();
    return s_shared;
}

void BuildingCache::purgeSharedBuildingCache()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    // Clearing the pointer lets the next sharedBuildingCache() call build a fresh instance, which
    // must be loaded again.
    s_shared = nullptr;
}

BuildingCache::~BuildingCache()
{
    unload();
}

int BuildingCache::load()
{
    // root points into this document, so it must stay alive until the children have been read.
    DataRecords::Document document;
    const TiXmlElement* root = DataRecords::openRoot("buildings.xml", "Buildings", &document);
    if (root == nullptr) return 0;
    // Dropped only after the root has opened, so a failed open keeps the old buildings usable.
    unload();
    m_buildings = RecordReader::newArray();
    RecordReader attributes(root, nullptr);
    attributes.real("name_bg_height", &m_nameBgHeight)
        .real("build_height_max", &m_buildHeightMax)
        .integer("image_height_max", &m_imageHeightMax)
        .integer("soldier_z_order", &m_soldierZOrder)
        .integer("food_production_each_farmer_per_hour", &m_foodProductionEachFarmerPerHour)
        .integer("ore_production_each_miner_per_hour", &m_oreProductionEachMinerPerHour)
        .integer("silver_production_each_merchant_per_hour", &m_silverProductionEachMerchantPerHour)
        .integer("militia_production_each_officer_every_ten_hour",
                 &m_militiaProductionEachOfficerEveryTenHour)
        .integer("casino_chip_production_per_hour", &m_casinoChipProductionPerHour)
        .integer("casino_chip_capacity", &m_casinoChipCapacity)
        .integer("extra_casino_chip_gold_cost", &m_extraCasinoChipGoldCost)
        .integer("worker_reset_cost_factor", &m_workerResetCostFactor)
        .integer("worker_reset_cost", &m_workerResetCost);
    // The array is new and empty here, so after a missing attribute no old building is left beside
    // partly replaced constants.
    if (!attributes.ok()) return failed();
    return RecordReader::readChildren<Building>(root, "building", m_buildings, "Buildings") ? 1 : 0;
}

void BuildingCache::unload()
{
    RecordReader::drop(&m_buildings);
}

Building* BuildingCache::getBuilding(int32_t id) const
{
    return RecordReader::findById<Building>(m_buildings, id);
}

const char* getWorkerKindName(int32_t buildingId)
{
    // These ids are fixed in code and must agree with the building ids in the data: 3 gives the
    // "merchant" text, 2 gives "".
    switch (buildingId) {
        case 1:
            return getString("miner");
        case 3:
            return getString("merchant");
        case 4:
            return getString("farmer");
        case 9:
            return getString("officer");
        default:
            return "";
    }
}
