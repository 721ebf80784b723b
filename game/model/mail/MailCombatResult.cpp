/*
 * Reads a battle report into a fresh object and keeps it only when the whole read succeeds, so a
 * failed read leaves the old report in place.
 */
#include "model/mail/MailCombatResult.h"

#include "model/ModelRead.h"
#include "model/mail/CombatResult.h"

MailCombatResult::~MailCombatResult()
{
    if (m_combatResult != nullptr) m_combatResult->release();
}

bool MailCombatResult::readBody(MISocketBuffer* buffer)
{
    CombatResult* result = CombatResult::create();
    const bool read = result->readFromBuffer(buffer);
    if (read) assignRetained(m_combatResult, result);
    result->release();
    return read;
}
