#pragma once

#include <cstdint>

#include "framework/net/MIProtocolNotify.h"

// Push 51018: the player's hero gained experience.
class ProtocolNotifyHeroExp : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51018;

    explicit ProtocolNotifyHeroExp(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }

    // int32 level, int64 experience, int32 skill points; the hero's values before them are kept.
    void onSuccess() override;
    virtual bool isLevelUp() const { return m_levelUp; }
    virtual int32_t getOldLevel() const { return m_oldLevel; }
    virtual int32_t getOldSkillPoints() const { return m_oldSkillPoints; }

private:
    bool m_levelUp = false;
    int32_t m_oldLevel = 0;
    int32_t m_oldSkillPoints = 0;
};
