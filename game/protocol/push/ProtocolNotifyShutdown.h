#pragma once

#include <cstdint>

#include "framework/net/MIProtocolNotify.h"

// Push 50004: the server will shut down. Reading it sets the shutdown deadline; the main layer's
// push handling shows the countdown.
class ProtocolNotifyShutdown : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 50004;

    explicit ProtocolNotifyShutdown(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }

    // int64 milliseconds until the shutdown.
    void onSuccess() override;
    // Milliseconds until the shutdown; 0 until the push was read.
    virtual int64_t getRemainingTime() const { return m_remainingTime; }

private:
    int64_t m_remainingTime = 0;
};
