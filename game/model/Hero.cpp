#include "model/Hero.h"

#include "core/CCArray.h"
#include "data/GameData.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"

Hero::Hero() : m_skills(new CCArray())
{
}

Hero::~Hero()
{
    m_skills->release();
}

Hero* Hero::create()
{
    return new Hero();
}

bool Hero::readFromBuffer(MISocketBuffer* buffer)
{
    const int32_t id = buffer->readInt32();
    const bool captured = ModelRead::boolean(buffer);
    const int64_t sinceCapture = buffer->readInt64();
    const int32_t level = buffer->readInt32();
    const int64_t exp = buffer->readInt64();
    const int32_t points = buffer->readInt32();
    if (!ModelRead::intact(buffer)) return false;
    m_id = id;
    m_captured = captured;
    m_captureTime = ModelRead::startTimeBefore(sinceCapture);
    m_level = level;
    m_exp = exp;
    m_skillPoints = points;
    return true;
}

int64_t Hero::getExpToNextLevel() const
{
    GameData* data = GameData::sharedGameData();
    const int levels = data->getHeroLevelCount();
    if (m_level >= levels) return -1;
    if (m_level < 1) return data->getHeroExpMax()[0];
    return data->getHeroExpMax()[m_level - 1];
}

int64_t Hero::getExpPercent() const
{
    const int64_t needed = getExpToNextLevel();
    if (needed == -1) return 100;
    if (needed <= 0) return 0;
    // Experience comes from the wire; the product is kept within 64 bits.
    return static_cast<int64_t>(static_cast<__int128>(m_exp) * 100 / needed);
}
