/*
 * Reads a number of groups, each a list of march units, and flattens them into one array in reply
 * order. Units are gathered in a temporary array and reach m_units only when the whole reply is
 * intact.
 */
#include "protocol/alliance/ProtocolReinforcementQuery.h"

#include "core/CCArray.h"
#include "core/CCLog.h"
#include "model/army/TroopMarchUnit.h"
#include "protocol/ReplyReader.h"

ProtocolReinforcementQuery::ProtocolReinforcementQuery() : m_units(new CCArray())
{
    setCode(kCode);
}

ProtocolReinforcementQuery::~ProtocolReinforcementQuery()
{
    m_units->release();
}

void ProtocolReinforcementQuery::onSuccess()
{
    ReplyReader reply(this);
    CCArray* units = CCArray::create();
    const int32_t groups = reply.buffer()->readInt32();
    // The reader is asked before every group, so the count from the reply does not alone decide
    // how long the loop runs. A count of zero or less reads no group.
    for (int32_t group = 0; group < groups && reply.check(true); ++group) {
        reply.readList(units, [this](MISocketBuffer* buffer) -> CCObject* {
            TroopMarchUnit* unit = TroopMarchUnit::createFromBuffer(buffer);
            // The unit is only logged here and still returned; the loop at the end leaves it out.
            if (unit != nullptr && unit->getTroop() == nullptr) {
                CCLog("protocol %d: unit of a troop the table does not hold skipped", getCode());
            }
            return unit;
        });
    }
    if (!reply.intact()) return;
    for (unsigned int i = 0; i < units->count(); ++i) {
        auto* unit = static_cast<TroopMarchUnit*>(units->objectAtIndex(i));
        // Units with a count of zero or less, or without a troop, are dropped.
        if (unit->getCount() > 0 && unit->getTroop() != nullptr) m_units->addObject(unit);
    }
}
