#pragma once

#include <cstdint>

#include "framework/net/MIProtocolNotify.h"

// Push 51008: the status of the player's march against a monster lair.
class ProtocolNotifyAttackLairStatus : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51008;

    explicit ProtocolNotifyAttackLairStatus(MISocketBuffer* buffer) : MIProtocolNotify(buffer)
    {
        setCode(kCode);
    }

    // int32 order id of the march, int32 lair badge count, int32 flag: 1 when the march now
    // waits at the lair to attack.
    void onSuccess() override;
    virtual bool isWaitingToAttack() const { return m_waitingToAttack; }

private:
    bool m_waitingToAttack = false;
};
