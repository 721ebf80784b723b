/*
 * Holds one level's progress and fills it from a server record. The level is retained for the
 * record's lifetime.
 */
#include "model/campaign/LevelData.h"

#include "data/campaign/Level.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

LevelData::LevelData(Level* level)
{
    assignRetained(m_level, level);
}

LevelData::~LevelData()
{
    if (m_level != nullptr) m_level->release();
}

LevelData* LevelData::create(Level* level)
{
    return new LevelData(level);
}

bool LevelData::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t challenges = buffer->readInt32();
    const int32_t stars = buffer->readInt32();
    const bool unlocked = ModelRead::boolean(buffer);
    // The values wait in locals until this check passes, so a short record cannot leave a mix of
    // old and new progress.
    if (!ModelRead::intact(buffer)) return false;
    m_challengeCount = challenges;
    m_stars = stars;
    m_unlocked = unlocked;
    return true;
}
