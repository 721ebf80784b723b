/*
 * Ties a player's building level to the static building table and answers questions about it.
 * readFromBuffer() resolves the id through the shared BuildingCache, so that cache must be loaded
 * first or no building is found. The two first-level questions share the walk in
 * eachPrerequisite(), with visitors that end it as soon as the answer is known.
 */
#include "data/city/BuildingData.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/DataRecords.h"
#include "data/StringResCache.h"
#include "data/city/Building.h"
#include "data/city/BuildingCache.h"
#include "data/city/BuildingLevel.h"
#include "data/city/BuildingPrerequisite.h"
#include "data/city/BuildingPrerequisiteGroup.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"

namespace {

// Calls visit for each prerequisite of the level, in group and member order, until it returns
// false; whether the walk went to the end.
template <typename Visit>
bool eachPrerequisite(UpgradeLevel* level, Visit visit)
{
    // A false from visit ends both loops: with groups of two and one members, a false on the
    // second call means the third member is not visited. A level without groups counts as a
    // complete walk.
    CCArray* groups = level->getPrerequisiteGroups();
    for (unsigned int g = 0; g < groups->count(); ++g) {
        CCArray* members =
            static_cast<BuildingPrerequisiteGroup*>(groups->objectAtIndex(g))->getPrerequisites();
        for (unsigned int m = 0; m < members->count(); ++m) {
            if (!visit(static_cast<BuildingPrerequisite*>(members->objectAtIndex(m)))) return false;
        }
    }
    return true;
}

}  // namespace

BuildingData::~BuildingData()
{
    // m_building is held as an owned reference, so it must be set through DataRecords::assign
    // rather than by plain assignment.
    if (m_building != nullptr) m_building->release();
}

void BuildingData::readFromBuffer(MISocketBuffer* buffer)
{
    // The id comes before the level in the buffer, so the order of these two reads matters. The
    // level is stored even when the id is unknown.
    const int32_t id = buffer->readInt32();
    m_level = buffer->readInt32();
    DataRecords::assign(&m_building, BuildingCache::sharedBuildingCache()->getBuilding(id));
}

BuildingLevel* BuildingData::getCurrentLevel() const
{
    if (m_building == nullptr) return nullptr;
    // m_level counts from 1 while array places count from 0: level 3 is the entry at place 2, and
    // level 0 has no entry.
    return static_cast<BuildingLevel*>(UpgradeLevel::levelNumbered(m_building->getLevels(), m_level));
}

bool BuildingData::canBuildFirstLevel(const PlayerLookup& player) const
{
    UpgradeLevel* first = m_building != nullptr ? UpgradeLevel::levelAt(m_building->getLevels(), 0) : nullptr;
    if (first == nullptr) return false;
    // Other types pass, so the walk goes on past them. Build-level members of one group are not
    // alternatives here: if a group asks for building 1 at level 3 or building 4 at level 2, both
    // must be reached.
    return eachPrerequisite(first, [&player](BuildingPrerequisite* prerequisite) {
        return prerequisite->getType() != BuildingPrerequisite::kBuildLevel ||
               prerequisite->isSatisfied(player);
    });
}

std::string BuildingData::getBuildPrerequisiteText() const
{
    UpgradeLevel* first = m_building != nullptr ? UpgradeLevel::levelAt(m_building->getLevels(), 0) : nullptr;
    if (first == nullptr) return std::string();
    std::string text;
    // The walk's own result is ignored, since the answer is carried out in text, which stays empty
    // when no build-level prerequisite turns up.
    eachPrerequisite(first, [&text](BuildingPrerequisite* prerequisite) {
        if (prerequisite->getType() != BuildingPrerequisite::kBuildLevel) return true;
        Building* required = BuildingCache::sharedBuildingCache()->getBuilding(prerequisite->getParam());
        CCString* name = required != nullptr ? required->getName() : nullptr;
        text = safeFormat(getString("build_building_prerequisite"), name != nullptr ? name->getCString() : "",
                          prerequisite->getSubParam());
        // Stops at the first match, so a later prerequisite cannot overwrite the text.
        return false;
    });
    return text;
}
