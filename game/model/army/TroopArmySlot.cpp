/*
 * Reads one army slot from the network buffer and picks the text that stands for it.
 */
#include "model/army/TroopArmySlot.h"

#include "core/CCString.h"
#include "data/StringResCache.h"
#include "framework/MISafeFormat.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

TroopArmySlot::~TroopArmySlot()
{
    if (m_name != nullptr) m_name->release();
}

TroopArmySlot* TroopArmySlot::create()
{
    return new TroopArmySlot();
}

bool TroopArmySlot::readFromBuffer(MISocketBuffer* buffer)
{
    m_unlocked = ModelRead::boolean(buffer);
    ModelRead::string(buffer, m_name);
    m_playerId = buffer->readInt64();
    m_size = buffer->readInt32();
    return ModelRead::intact(buffer);
}

// An empty name counts as none, so a slot with a null or zero-length name shows its lock state
// instead.
CCString* TroopArmySlot::getDisplayName() const
{
    if (m_name != nullptr && m_name->length() > 0) return safeFormatString("%s", m_name->getCString());
    return safeFormatString("%s", getString(m_unlocked ? "unlocked" : "locked"));
}
