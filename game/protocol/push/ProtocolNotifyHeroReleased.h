#pragma once

#include "framework/net/MIProtocolNotify.h"

class CCString;

// Push 51014. The player's hero was released: it is no longer captured.
class ProtocolNotifyHeroReleased : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51014;

    explicit ProtocolNotifyHeroReleased(MISocketBuffer* buffer);
    ~ProtocolNotifyHeroReleased() override;

    // String name.
    void onSuccess() override;
    // The name the message shows; null until the push was read.
    virtual CCString* getName() const { return m_name; }

private:
    CCString* m_name = nullptr;
};
