/*
 * Loads the constants for captured heroes and a ladder of prestige levels, then finds the level
 * that a prestige value reaches. The file gives each level's requirement as an increment, and
 * load() turns these into running totals. The lookups depend on those totals and on file order:
 * reachedIndex() searches the array, getPrestigeLevel() returns the entry found, and
 * getNextPrestigeLevel() goes on from that entry's number.
 */
#include "data/city/PrisonerParam.h"

#include <tinyxml.h>

#include <climits>

#include "data/DataDocumentSource.h"
#include "data/RecordReader.h"
#include "data/city/PrisonerPrestigeLevel.h"
#include "framework/MIXml.h"

namespace {

PrisonerParam* s_shared = nullptr;

constexpr const char* kLogText = "PrisonerParam";

}  // namespace

PrisonerParam* PrisonerParam::sharedPrisonerParam()
{
    if (s_shared == nullptr) s_shared = new PrisonerParam();
    return s_shared;
}

void PrisonerParam::purgeSharedPrisonerParam()
{
    if (s_shared == nullptr) return;
    s_shared->release();
    s_shared = nullptr;
}

PrisonerParam::~PrisonerParam()
{
    unload();
}

int PrisonerParam::load()
{
    auto document = DataDocumentSource::readDocument("prisoner_param.xml");
    const TiXmlElement* root = DataDocumentSource::root(document);
    // Read into locals first, so a missing attribute leaves the fields and levels of an earlier
    // load untouched.
    int64_t executeTimeBase = 0;
    int64_t escapeTime = 0;
    int32_t penalty = 0;
    int32_t denominator = 0;
    if (root == nullptr || !MIXml::queryInt64Attribute(root, "execute_time_base", &executeTimeBase) ||
        !MIXml::queryInt64Attribute(root, "escape_time", &escapeTime) ||
        !MIXml::queryIntAttribute(root, "captured_troop_size_ratio_penalty", &penalty) ||
        !MIXml::queryIntAttribute(root, "rescue_cost_denominator", &denominator)) {
        return RecordReader::failed(kLogText);
    }
    unload();
    m_executeTimeBase = executeTimeBase;
    m_escapeTime = escapeTime;
    m_capturedTroopSizeRatioPenalty = penalty;
    m_rescueCostDenominator = denominator;
    m_prestigeLevels = RecordReader::newArray();
    // Kept in 64 bits so the sum itself cannot overflow before the range check: 2147483647 plus 1
    // becomes 2147483648 and is refused.
    int64_t total = 0;
    for (const TiXmlElement* child = root->FirstChildElement("prestige_level"); child != nullptr;
         child = child->NextSiblingElement("prestige_level")) {
        auto* level = new PrisonerPrestigeLevel();
        bool read = level->initWithXml(child);
        // The totals are 32-bit: one past the range would wrap into another level's place.
        if (read) {
            // Increments 0, 100 and 200 are stored as totals 0, 100 and 300.
            total += level->getPrestigeRequirement();
            read = total >= INT_MIN && total <= INT_MAX;
            if (!read) CCLog("bad prestige_requirement: %d", level->getPrestigeRequirement());
        }
        if (!read) {
            // The level is not in the array yet, so this gives up its one reference. The levels
            // added before it and the new constants remain.
            level->release();
            return RecordReader::failed(kLogText);
        }
        level->setPrestigeRequirement(static_cast<int32_t>(total));
        m_prestigeLevels->addObject(level);
        // The array holds its own reference, so the one from new is given up here.
        level->release();
    }
    return 1;
}

void PrisonerParam::unload()
{
    RecordReader::drop(&m_prestigeLevels);
}

PrisonerPrestigeLevel* PrisonerParam::getPrestigeLevel(int32_t prestige)
{
    const int reached = reachedIndex(prestige);
    return reached < 0 ? nullptr
                       : static_cast<PrisonerPrestigeLevel*>(
                             m_prestigeLevels->objectAtIndex(static_cast<unsigned int>(reached)));
}

PrisonerPrestigeLevel* PrisonerParam::getNextPrestigeLevel(int32_t prestige)
{
    PrisonerPrestigeLevel* reached = getPrestigeLevel(prestige);
    // Below the first total there is no reached level to count from, so the first level is not
    // offered as the next.
    if (reached == nullptr) return nullptr;
    // The level's number counts from 1, so it is the next one's place; a negative number from
    // the file is no place.
    const int32_t next = reached->getLevel();
    // With three levels, reached level 1 gives place 1, the second entry; reached level 3 gives
    // place 3, which is past the end, so null.
    if (next < 0 || static_cast<unsigned int>(next) >= m_prestigeLevels->count()) return nullptr;
    return static_cast<PrisonerPrestigeLevel*>(m_prestigeLevels->objectAtIndex(static_cast<unsigned int>(next)));
}

int PrisonerParam::reachedIndex(int32_t prestige)
{
    if (m_prestigeLevels == nullptr) return -1;
    // Converted to int before subtracting, so an empty array gives -1 and skips the loop instead
    // of wrapping round.
    int index = static_cast<int>(m_prestigeLevels->count()) - 1;
    // Searches down from the top. With totals 0, 100 and 300, prestige 250 passes over place 2 and
    // stops at place 1; prestige 300 stops at place 2, since an equal total counts as reached.
    while (index >= 0 && static_cast<PrisonerPrestigeLevel*>(
                             m_prestigeLevels->objectAtIndex(static_cast<unsigned int>(index)))
                                 ->getPrestigeRequirement() > prestige)
        --index;
    return index;
}
