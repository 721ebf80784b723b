#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CampaignEnemySkill;
class MISocketBuffer;

// One skill of one enemy in the current fight. Skills 3 and 9 act periodically and count down;
// skill 1 counts down once.
class CampaignEnemySkillData : public CCObject
{
public:
    CampaignEnemySkillData() = default;
    // A skill the fight gives an enemy on the spot: counter A 0, counter B 100, no countdown.
    explicit CampaignEnemySkillData(int32_t skillId);
    ~CampaignEnemySkillData() override;

    // The record's bytes, so that a list can be checked against what is left.
    static constexpr int32_t kWireSize = 12;

    // int32 enemy skill id, int32 counter A, int32 counter B; the countdown starts at 1 for skill
    // 1, counter A for skill 3, counter B for skill 9, else 0. An id the table does not hold
    // leaves no skill. False when the buffer ran out.
    bool readFromBuffer(MISocketBuffer* buffer);

    // Null for a skill the table does not hold.
    virtual CampaignEnemySkill* getSkill() const { return m_skill; }
    // The id the server or the fight named; the skill's rules follow it even when the table
    // lacks the skill.
    int32_t getSkillId() const { return m_skillId; }
    // The value (per mille for most skills; skill 3's period).
    int32_t getCounterA() const { return m_counterA; }
    // The chance in percent (skill 9's period).
    int32_t getCounterB() const { return m_counterB; }
    int32_t getCountdown() const { return m_countdown; }
    // One turn: true when a periodic skill (3 or 9) acts now, its countdown starting again.
    bool tickCountdown();

private:
    CampaignEnemySkill* m_skill = nullptr;
    int32_t m_skillId = -1;
    int32_t m_counterA = 0;
    int32_t m_counterB = 0;
    int32_t m_countdown = 0;
};
