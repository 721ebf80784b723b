#pragma once

#include "framework/net/MIProtocolNotify.h"

class CCString;

// Push 51013. The player's hero was captured, now.
class ProtocolNotifyHeroCaptured : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51013;

    explicit ProtocolNotifyHeroCaptured(MISocketBuffer* buffer);
    ~ProtocolNotifyHeroCaptured() override;

    // String name.
    void onSuccess() override;
    // The name the message shows; null until the push was read.
    virtual CCString* getCaptorName() const { return m_name; }

private:
    CCString* m_name = nullptr;
};
