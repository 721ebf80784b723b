/*
 * Declares the request that raises the skill whose id it was built with.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"

// Raises one hero skill by a level.
class ProtocolHeroSkillLevelUp : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40012;

    explicit ProtocolHeroSkillLevelUp(int32_t skillId);

    void encode() override;
    void onSuccess() override;
    void onFailure() override;

    virtual int32_t getSkillId() const { return m_skillId; }

private:
    // Also used on the reply, which carries no id, to find the skill's entry.
    int32_t m_skillId;
};
