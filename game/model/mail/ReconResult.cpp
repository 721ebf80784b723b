/*
 * Reads a scouted place, its owner, resources and units from the buffer, and sorts the units into
 * groups on request. Nothing is sorted while reading: each group getter scans the full unit list
 * again through unitsOf, which compares owners with the target read earlier.
 */
#include "model/mail/ReconResult.h"

#include "core/CCArray.h"
#include "data/troops/Troop.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"
#include "model/army/TroopMarchUnit.h"
#include "model/mail/CombatResult.h"

ReconResult::ReconResult() : m_resources(CCArray::create()), m_units(CCArray::create())
{
    m_resources->retain();
    m_units->retain();
}

ReconResult::~ReconResult()
{
    if (m_target != nullptr) m_target->release();
    m_resources->release();
    m_units->release();
}

ReconResult* ReconResult::create()
{
    return new ReconResult();
}

bool ReconResult::readFromBuffer(MISocketBuffer* buffer)
{
    m_row = buffer->readInt32();
    m_column = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    Player* target = Player::createSummary(buffer);
    if (target == nullptr) return false;
    assignRetained(m_target, target);
    // m_target holds its own reference by now, so this drops the one from creation.
    target->release();
    const bool read =
        CombatResult::readRewards(buffer, m_resources) &&
        ModelRead::list(buffer, m_units, TroopMarchUnit::kMinRecordBytes,
                        [](MISocketBuffer* b) -> CCObject* { return TroopMarchUnit::createFromBuffer(b); });
    // On failure only the two lists are emptied; the row, column and target keep the values just
    // read.
    if (read) return true;
    // A report cut short shows nothing rather than part of what was seen.
    m_resources->removeAllObjects();
    m_units->removeAllObjects();
    return false;
}

// The owner is tested before the troop type. With target 7, a type 4 unit of player 7 is a trap,
// while a type 4 unit of player 9 is a reinforcement.
CCArray* ReconResult::unitsOf(Group group) const
{
    CCArray* units = CCArray::create();
    const int64_t targetId = m_target != nullptr ? m_target->getPlayerId() : -1;
    for (unsigned int i = 0; i < m_units->count(); ++i) {
        auto* unit = static_cast<TroopMarchUnit*>(m_units->objectAtIndex(i));
        Group of = Group::Reinforcements;
        if (unit->getOwnerId() == targetId) {
            const bool trap = unit->getTroop() != nullptr && unit->getTroop()->getType() == kTrapType;
            of = trap ? Group::Traps : Group::Troops;
        }
        if (of == group) units->addObject(unit);
    }
    return units;
}

CCArray* ReconResult::getTargetTroops() const
{
    return unitsOf(Group::Troops);
}

CCArray* ReconResult::getTargetTraps() const
{
    return unitsOf(Group::Traps);
}

CCArray* ReconResult::getReinforcements() const
{
    return unitsOf(Group::Reinforcements);
}
