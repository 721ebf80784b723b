#pragma once

#include <cstdint>

#include "framework/net/MIProtocolNotify.h"

class CCString;

// Push 51007: another player marches against the player's city, or called the march off.
class ProtocolNotifyAttack : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51007;

    explicit ProtocolNotifyAttack(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
    ~ProtocolNotifyAttack() override;

    // int32 cancelled flag, string attacker name, int32 march type, one property update.
    void onSuccess() override;
    virtual bool isCancelled() const { return m_cancelled; }
    // Null until the push was read.
    virtual CCString* getAttackerName() const { return m_attackerName; }
    // 2 and 12 attack, 4 scout.
    virtual int32_t getMarchType() const { return m_marchType; }

private:
    bool m_cancelled = false;
    CCString* m_attackerName = nullptr;
    int32_t m_marchType = -1;
};
