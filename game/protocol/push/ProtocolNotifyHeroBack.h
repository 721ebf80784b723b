#pragma once

#include "framework/net/MIProtocolNotify.h"

class CCString;

// Push 51011. The player's hero came back: it is no longer captured.
class ProtocolNotifyHeroBack : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51011;

    explicit ProtocolNotifyHeroBack(MISocketBuffer* buffer);
    ~ProtocolNotifyHeroBack() override;

    // String name.
    void onSuccess() override;
    // The name the message shows; null until the push was read.
    virtual CCString* getName() const { return m_name; }

private:
    CCString* m_name = nullptr;
};
