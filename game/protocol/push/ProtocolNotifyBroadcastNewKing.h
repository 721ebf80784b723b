#pragma once

#include "framework/net/MIProtocolNotify.h"

class CCString;

// Push 51010: the wonder has a new king, whom every player's screen announces.
class ProtocolNotifyBroadcastNewKing : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51010;

    explicit ProtocolNotifyBroadcastNewKing(MISocketBuffer* buffer) : MIProtocolNotify(buffer)
    {
        setCode(kCode);
    }
    ~ProtocolNotifyBroadcastNewKing() override;

    // String king's name.
    void onSuccess() override;
    // Null until the push was read.
    virtual CCString* getKingName() const { return m_kingName; }

private:
    CCString* m_kingName = nullptr;
};
