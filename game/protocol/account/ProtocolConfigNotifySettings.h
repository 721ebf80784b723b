#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCString;

// Writes the push notification switches as the settings screen edited them.
class ProtocolConfigNotifySettings : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40255;

    explicit ProtocolConfigNotifySettings(CCString* settings);
    ~ProtocolConfigNotifySettings() override;

    void encode() override;

    virtual CCString* getSettings() const { return m_settings; }

private:
    CCString* m_settings;
};
