#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CampaignEnemySkillData;

// A curse an enemy skill laid on a tile, lasting a number of turns.
class CurseData : public CCObject
{
public:
    // Holds the skill that laid the curse (may be null); it lasts the fight's scroll parameter
    // in turns.
    CurseData(CampaignEnemySkillData* source, int32_t turns);
    ~CurseData() override;

    virtual CampaignEnemySkillData* getSource() const { return m_source; }
    // The turns left, shown as 0 while the floor holds a curse charge (its skill-2 charge count is
    // 1 or more).
    int32_t getRemainingTurns(int32_t curseCharges) const { return curseCharges < 1 ? m_remainingTurns : 0; }
    // One turn passes; the count stops at 0.
    void tick()
    {
        if (m_remainingTurns > 0) --m_remainingTurns;
    }

private:
    CampaignEnemySkillData* m_source;
    int32_t m_remainingTurns;
};
