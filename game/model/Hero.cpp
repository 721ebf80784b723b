/*
 * Reads a hero's record and skill list from the server's bytes and derives its experience progress
 * and captivity countdowns. The time since the capture becomes a local capture time, which both
 * countdowns later compare with the current clock. The skill list object is created with the hero,
 * refilled by each skill read and released with the hero.
 */
#include "model/Hero.h"

#include "core/CCArray.h"
#include "data/GameData.h"
#include "data/city/PrisonerParam.h"
#include "data/heroes/HeroSkillData.h"
#include "framework/MIUtils.h"
#include "framework/net/MISocketBuffer.h"
#include "model/ModelRead.h"
#include "model/Player.h"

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
    return GameData::sharedGameData()->getHeroExpToNextLevel(m_level);
}

int64_t Hero::getExpPercent() const
{
    const int64_t needed = getExpToNextLevel();
    if (needed == -1) return 100;
    // A need of 0 would divide by zero below. With 50 experience of 200 needed the result is 25.
    if (needed <= 0) return 0;
    // Experience comes from the wire; the product is kept within 64 bits.
    return static_cast<int64_t>(static_cast<__int128>(m_exp) * 100 / needed);
}

bool Hero::readSkills(MISocketBuffer* buffer)
{
    // 8 is the size of one record, two int32s, so a count of 10 with only 60 bytes left fails
    // before a skill is read.
    return ModelRead::list(buffer, m_skills, 8, [](MISocketBuffer* b) -> CCObject* {
        auto* skill = new HeroSkillData();
        if (skill->readFromBuffer(b)) return skill;
        skill->release();
        return nullptr;
    });
}

HeroSkillData* Hero::getSkillData(int32_t skillId) const
{
    return HeroSkillData::find(m_skills, skillId);
}

int64_t Hero::getExecutionRemainingTime() const
{
    Player* current = Player::sharedPlayer();
    const int64_t reduction = current->getEffectValue(16, 1);
    const int64_t base = PrisonerParam::sharedPrisonerParam()->getExecuteTimeBase();
    // The reduction is in thousandths: a base of 3600000 ms and a reduction of 250 leave 3600000 x
    // 750 / 1000 = 2700000 ms. The product is taken in 128 bits so that it cannot overflow.
    const int64_t window = static_cast<int64_t>(static_cast<__int128>(base) * (1000 - reduction) / 1000);
    // The capture time comes from the wire; differences that leave int64 count as passed.
    int64_t since = 0;
    int64_t left = 0;
    if (__builtin_sub_overflow(currentTimeMillis(), m_captureTime, &since) || since >= window ||
        __builtin_sub_overflow(window, since, &left))
        return 0;
    return left;
}

int64_t Hero::getEscapeRemainingTime() const
{
    int64_t end = 0;
    int64_t left = 0;
    // A sum or difference that leaves int64 reads as 0, like an escape time that has passed.
    if (__builtin_add_overflow(m_captureTime, PrisonerParam::sharedPrisonerParam()->getEscapeTime(), &end) ||
        __builtin_sub_overflow(end, currentTimeMillis(), &left))
        return 0;
    return left > 0 ? left : 0;
}
