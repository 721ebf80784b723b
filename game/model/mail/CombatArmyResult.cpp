/*
 * Reads one side of a battle report straight into its members, so a false result may leave the
 * side partly filled; the caller should then discard it.
 */
#include "model/mail/CombatArmyResult.h"

#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

CombatArmyResult::~CombatArmyResult()
{
    if (m_player != nullptr) m_player->release();
}

CombatArmyResult* CombatArmyResult::create()
{
    return new CombatArmyResult();
}

bool CombatArmyResult::readFromBuffer(MISocketBuffer* buffer)
{
    m_sideFlag = ModelRead::boolean(buffer);
    if (!ModelRead::intact(buffer)) return false;
    Player* player = Player::createSummary(buffer);
    if (player == nullptr) return false;
    assignRetained(m_player, player);
    player->release();
    m_sideValue = buffer->readInt64();
    // The loop fills the array in wire order, which the Value enum must match.
    for (int32_t& value : m_values) value = buffer->readInt32();
    m_expGained = buffer->readInt64();
    return ModelRead::intact(buffer);
}
