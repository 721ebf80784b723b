#pragma once

#include <string>

// The social-sharing client of the desktop: it keeps the application id it was registered with.
class ShareClient
{
public:
    void registerApp(const std::string& appId) { m_appId = appId; }
    // Empty before registration.
    const std::string& getRegisteredAppId() const { return m_appId; }

private:
    std::string m_appId;
};
