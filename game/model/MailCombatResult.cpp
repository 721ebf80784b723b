/*
 * Reads the combat result that is a mail's body, and keeps the one already held when the new read
 * fails.
 */
#include "model/MailCombatResult.h"

#include "model/CombatResult.h"
#include "model/ModelRead.h"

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
