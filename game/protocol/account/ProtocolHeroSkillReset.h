#pragma once

#include "framework/net/MIProtocolResponse.h"

// Forgets every learned hero skill and gives the skill points back.
class ProtocolHeroSkillReset : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40013;

    ProtocolHeroSkillReset() { setCode(kCode); }

    void onSuccess() override;
    void onFailure() override;
};
