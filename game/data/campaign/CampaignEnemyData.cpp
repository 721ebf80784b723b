/*
 * Holds one enemy's changing numbers during a fight, filled from a network buffer and then altered
 * by the fight's calls. The kind and the skills' table records are looked up in the campaign
 * caches while reading, so those must be loaded first. Armour is kept apart from health but
 * counted into getHealth(). Skill ids found in the skill list decide whether damage counts.
 */
#include "data/campaign/CampaignEnemyData.h"

#include <climits>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/DataRecords.h"
#include "data/campaign/CampaignEnemy.h"
#include "data/campaign/CampaignEnemyCache.h"
#include "data/campaign/CampaignEnemySkill.h"
#include "data/campaign/CampaignEnemySkillData.h"
#include "framework/net/MISocketBuffer.h"

namespace {

int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which end
    // was passed: INT64_MAX + 1 stays INT64_MAX.
    if (__builtin_add_overflow(a, b, &sum)) return b < 0 ? INT64_MIN : INT64_MAX;
    return sum;
}

}  // namespace

CampaignEnemyData::CampaignEnemyData() : m_skills(RecordReader::newArray()) {}

CampaignEnemyData::~CampaignEnemyData()
{
    if (m_enemy != nullptr) m_enemy->release();
    m_skills->release();
}

bool CampaignEnemyData::readFromBuffer(MISocketBuffer* buffer)
{
    setEnemy(CampaignEnemyCache::sharedCampaignEnemyCache()->getCampaignEnemy(buffer->readInt32()));
    m_skills->removeAllObjects();
    // With 30 bytes left and 12 a record the limit is 2, so a count of 3 is refused. Dividing the
    // bytes avoids a product that could overflow.
    const int32_t count = buffer->readInt32();
    // Checked before any record is made for it.
    if (buffer->isOverrun() || count < 0 || count > buffer->getRemaining() / CampaignEnemySkillData::kWireSize)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto* skill = new CampaignEnemySkillData();
        skill->readFromBuffer(buffer);
        m_skills->addObject(skill);
        skill->release();
    }
    m_health = buffer->readInt64();
    // Armour, marks and state are not part of the record and keep their values.
    m_maxHealth = m_health;
    m_statusCounter = buffer->readInt32();
    m_param = buffer->readInt32();
    m_bigParam = buffer->readInt64();
    return !buffer->isOverrun();
}

void CampaignEnemyData::setEnemy(CampaignEnemy* enemy)
{
    DataRecords::assign(&m_enemy, enemy);
}

int64_t CampaignEnemyData::getHealth() const
{
    return saturatingAdd(m_health, m_armor);
}

int64_t CampaignEnemyData::changeHealth(int64_t delta, int32_t kind, bool ignoreFlag)
{
    if (kind == 1) {
        if (delta <= 0) {
            // The delta's size does not matter: -5 against an armour of 30 removes all 30 and
            // returns -30.
            const int64_t change = -static_cast<int64_t>(m_armor);
            m_armor = 0;
            return change;
        }
        if (m_armor > 0) return 0;
        // The armour is a 32-bit value.
        m_armor = delta > INT_MAX ? INT_MAX : static_cast<int32_t>(delta);
        return m_armor;
    }
    // Armour does not absorb damage here, and health is not stopped at 0: 30 with a delta of -50
    // becomes -20. Healing passes whatever the skills.
    int64_t change = delta;
    if (delta < 0) {
        if (findSkill(5) != nullptr)
            change = 0;
        else if (ignoreFlag && findSkill(12) != nullptr)
            change = 0;
    }
    m_health = saturatingAdd(m_health, change);
    return change;
}

void CampaignEnemyData::clearHealthAndArmor()
{
    m_health = 0;
    m_armor = 0;
}

CampaignEnemySkillData* CampaignEnemyData::findSkill(int32_t skillId) const
{
    for (unsigned int i = 0; i < m_skills->count(); ++i) {
        auto* skill = static_cast<CampaignEnemySkillData*>(m_skills->objectAtIndex(i));
        if (skill->getSkillId() == skillId) return skill;
    }
    return nullptr;
}

void CampaignEnemyData::activateState()
{
    // Only an idle state with no counter left can start; a finished one stays at -1 and does not
    // start again.
    if (m_statusCounter == 0 && m_state == 0) m_state = 1;
}

void CampaignEnemyData::cancelState()
{
    if (m_state == 1) m_state = 0;
}

void CampaignEnemyData::finishState()
{
    m_statusCounter = 0;
    if (m_state == 1) m_state = -1;
}

void CampaignEnemyData::addMark(int32_t n)
{
    if (n < 0 && m_marks < 1) return;
    m_marks += n;
}

bool CampaignEnemyData::isLastEnemyOfLevel(int32_t floorIndex, int32_t floorCount,
                                           CCArray* floorEnemies) const
{
    // Compared by address, so the array must hold this very object.
    return floorIndex + 1 == floorCount && floorEnemies->lastObject() == this;
}

const char* CampaignEnemyData::getSkillThumbnail() const
{
    for (unsigned int i = 0; i < m_skills->count(); ++i) {
        auto* data = static_cast<CampaignEnemySkillData*>(m_skills->objectAtIndex(i));
        CampaignEnemySkill* skill = data->getSkill();
        // A skill the table lacks has no picture to give, so it is passed over even while its
        // countdown runs.
        if (skill == nullptr) continue;
        const char* thumbnail = skill->getThumbnail()->getCString();
        // Skill 1 shows by its countdown, whatever its picture; the others by having one.
        const bool shows = data->getSkillId() == 1 ? data->getCountdown() > 0 : *thumbnail != '\0';
        // The text belongs to the skill's record. For skill 1 it can be empty, which differs from
        // the null for no skill showing.
        if (shows) return thumbnail;
    }
    return nullptr;
}
