#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CCArray;
class CampaignEnemy;
class CampaignEnemySkillData;
class MISocketBuffer;

// One enemy in the current fight: its kind, skills, health, armour, shield state and marks. The
// fight runs on the client; these operations only change the numbers.
class CampaignEnemyData : public CCObject
{
public:
    // More skills than this on one enemy is refused as corrupt.

    CampaignEnemyData();
    ~CampaignEnemyData() override;

    // int32 enemy id, int32 skill count n, n enemy skill records, int64 health (also the maximum),
    // int32 status counter, int32 param, int64 big param. An id the enemy table does not hold
    // leaves no kind. False when the buffer ran out or n is negative or more than the bytes left
    // hold; no skill is then kept.
    bool readFromBuffer(MISocketBuffer* buffer);

    // Null for a kind the table does not hold.
    virtual CampaignEnemy* getEnemy() const { return m_enemy; }
    virtual void setEnemy(CampaignEnemy* enemy);
    // CampaignEnemySkillData, in the order received; never null.
    virtual CCArray* getSkills() const { return m_skills; }
    virtual int32_t getParam() const { return m_param; }
    virtual int64_t getBigParam() const { return m_bigParam; }

    // Health and armour together: the damage the enemy deals and what must be taken from it.
    int64_t getHealth() const;
    int64_t getMaxHealth() const { return m_maxHealth; }
    bool hasArmor() const { return m_armor > 0; }
    // Kind 1 changes the armour (a delta of 0 or less removes it, a positive one is added only
    // where there is none); any other kind the health, damage being ignored while the enemy has
    // skill 5, or skill 12 and ignoreFlag. The change made.
    int64_t changeHealth(int64_t delta, int32_t kind, bool ignoreFlag);
    void clearHealthAndArmor();
    // The first skill of the id; null when none.
    CampaignEnemySkillData* findSkill(int32_t skillId) const;

    // The shield state: 0 idle, 1 active, -1 done.
    bool hasStatus() const { return m_statusCounter >= 1 || m_state > 0; }
    bool isStateActive() const { return m_state > 0; }
    bool isStateDone() const { return m_state == -1; }
    void activateState();
    void cancelState();
    void finishState();
    int32_t getState() const { return m_state; }
    int32_t getStatusCounter() const { return m_statusCounter; }

    bool hasMark() const { return m_marks > 0; }
    // Adds n marks; taking marks away does nothing while there are none.
    void addMark(int32_t n);
    int32_t getMarks() const { return m_marks; }

    // Whether the fight is on its last floor (floorIndex + 1 == floorCount) and this enemy is the
    // last of that floor's enemies (CampaignEnemyData).
    bool isLastEnemyOfLevel(int32_t floorIndex, int32_t floorCount, CCArray* floorEnemies) const;
    // The thumbnail of the first skill that shows (skill 1 while its countdown runs, any other
    // with a thumbnail); null when none shows.
    const char* getSkillThumbnail() const;

private:
    CampaignEnemy* m_enemy = nullptr;
    CCArray* m_skills;
    int64_t m_health = 0;
    int64_t m_maxHealth = 0;
    int32_t m_statusCounter = 0;
    int32_t m_state = 0;
    int32_t m_armor = 0;
    int32_t m_marks = 0;
    int32_t m_param = -1;
    int64_t m_bigParam = 0;
};
