#pragma once

#include <cstdint>

#include "core/CCObject.h"

class CampaignSkill;
class MISocketBuffer;

// A campaign skill the player holds in the current fight, with the values the server gives it.
class CampaignSkillData : public CCObject
{
public:
    CampaignSkillData() = default;
    ~CampaignSkillData() override;

    // int32 skill id, int32 value A, int32 value B. An id the skill table does not hold leaves no
    // skill. False when the buffer ran out.
    bool readFromBuffer(MISocketBuffer* buffer);

    // Null for a skill the table does not hold.
    virtual CampaignSkill* getSkill() const { return m_skill; }
    // The skill's value, per mille for most skills.
    int32_t getValueA() const { return m_valueA; }
    // The skill's chance in percent.
    int32_t getValueB() const { return m_valueB; }

private:
    CampaignSkill* m_skill = nullptr;
    int32_t m_valueA = 0;
    int32_t m_valueB = 0;
};
