#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCString;

// Reads the push notification switches: one character a switch, '1' on and '0' off.
class ProtocolQueryNotifySettings : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40254;

    ProtocolQueryNotifySettings() { setCode(kCode); }
    ~ProtocolQueryNotifySettings() override;

    void onSuccess() override;

    // Null until the reply came.
    virtual CCString* getSettings() const { return m_settings; }

private:
    CCString* m_settings = nullptr;
};
