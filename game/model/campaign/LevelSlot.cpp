/*
 * Keeps what lies on one floor tile and whether it is still blocked. The blocker, enemy and drop
 * are retained when set and released with the tile.
 */
#include "model/campaign/LevelSlot.h"

#include "data/campaign/CampaignEnemyData.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "model/ModelRead.h"
#include "model/campaign/LevelSlotDrop.h"

LevelSlot::~LevelSlot()
{
    if (m_blocker != nullptr) m_blocker->release();
    if (m_enemy != nullptr) m_enemy->release();
    if (m_drop != nullptr) m_drop->release();
}

LevelSlot* LevelSlot::create(int32_t row, int32_t column)
{
    return new LevelSlot(row, column);
}

void LevelSlot::setEnemy(CampaignEnemyData* enemy)
{
    assignRetained(m_enemy, enemy);
}

void LevelSlot::setDrop(LevelSlotDrop* drop)
{
    assignRetained(m_drop, drop);
}

void LevelSlot::addBlock(CampaignEnemySkillData* blocker)
{
    assignRetained(m_blocker, blocker);
    // A null blocker clears the pointer but leaves the count, so the tile can stay blocked.
    if (blocker == nullptr) return;
    int32_t count = 0;
    // Counts add up, 2 then 3 giving 5; an overflow stays at INT32_MAX.
    m_blockCount = __builtin_add_overflow(m_blockCount, blocker->getCounterB(), &count) ? INT32_MAX : count;
}

void LevelSlot::decreaseBlock()
{
    if (m_blockCount > 0) --m_blockCount;
}

bool LevelSlot::isBlocked() const
{
    return !m_revealed && m_blockCount >= 1;
}
