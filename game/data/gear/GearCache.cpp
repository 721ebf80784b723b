/*
 * Loads the gear table in two stages: the root's constants are read into locals and checked, then
 * the old contents are dropped and the new ones take their place before the gears are read.
 * Lookups by type or tier turn the number into a list position and return a fixed fallback outside
 * the list.
 */
#include "data/gear/GearCache.h"

#include <tinyxml.h>

#include <memory>
#include <utility>

#include "core/CCArray.h"
#include "data/DataRecords.h"
#include "data/RecordReader.h"
#include "data/gear/Gear.h"

namespace {

const char* const kLogText = "Gear";

}  // namespace

GearCache::~GearCache()
{
    unload();
}

int GearCache::load()
{
    // Owns the XML tree that root points into, so it has to live until the gears are read.
    DataRecords::Document document;
    const TiXmlElement* root = DataRecords::openRoot("gears.xml", kLogText, &document);
    if (root == nullptr) return 0;

    // The constants are checked before the old gear goes: effect values divide by qualityMax - 1
    // and pieces from the server size their sockets by gemMax.
    int32_t gemMax = 0;
    int32_t qualityMax = 0;
    int32_t useHeroLevelAlias = 0;
    std::vector<int32_t> unlockLevels;
    std::vector<int32_t> changeRuneCosts;
    RecordReader r(root, kLogText);
    r.integer("gem_max", &gemMax);
    // The range is tested only while the reader is still ok, so a value that could not be read is
    // not judged as well.
    if (r.ok() && (gemMax < 0 || gemMax > kMaxGems)) r.fail("gem_max out of bounds");
    r.integer("quality_max", &qualityMax);
    if (r.ok() && (qualityMax < 2 || qualityMax > kMaxQuality)) r.fail("quality_max out of bounds");
    r.intList("unlock_level", &unlockLevels, Gear::kTypeCount);
    r.integer("use_hero_level_alias", &useHeroLevelAlias);
    r.intList("change_rune_costs", &changeRuneCosts);
    if (!r.ok()) return 0;

    // No member changes before this line, which is what lets a bad root leave the old table
    // intact. From here on there is no way back.
    unload();
    m_gemMax = gemMax;
    m_qualityMax = qualityMax;
    m_useHeroLevelAlias = useHeroLevelAlias;
    m_unlockLevels = std::move(unlockLevels);
    m_changeRuneCosts = std::move(changeRuneCosts);
    m_gears = RecordReader::newArray();
    return RecordReader::readChildren<Gear>(root, "gear", m_gears, kLogText) ? 1 : 0;
}

void GearCache::unload()
{
    RecordReader::drop(&m_gears);
    m_gemMax = 0;
    m_qualityMax = 0;
    m_useHeroLevelAlias = 0;
    m_unlockLevels.clear();
    m_changeRuneCosts.clear();
}

Gear* GearCache::getGear(int32_t id) const
{
    return RecordReader::findById<Gear>(m_gears, id);
}

int32_t GearCache::getUnlockLevel(int32_t gearType) const
{
    if (gearType < 0 || static_cast<size_t>(gearType) >= m_unlockLevels.size()) return 0;
    return m_unlockLevels[static_cast<size_t>(gearType)];
}

int32_t GearCache::getChangeRuneCost(int32_t tier) const
{
    // Tiers count from 1 and the list from 0: with costs 10, 20 and 30, tier 3 gives 30, while
    // tiers 0 and 4 give -1.
    if (tier < 1 || static_cast<size_t>(tier) > m_changeRuneCosts.size()) return -1;
    return m_changeRuneCosts[static_cast<size_t>(tier) - 1];
}
