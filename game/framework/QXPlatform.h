#pragma once

#include <string>
#include <vector>

// The channel platform's client on the desktop: it takes the game's identifiers and settings in
// the order the application gives them and keeps them. Main thread only.
class QXPlatform
{
public:
    static QXPlatform* defaultQXPlatform();
    // Forgets everything it was given.
    static void purgeDefaultQXPlatform();

    void setAppId(const std::string& appId);
    void setAppKey(const std::string& appKey);
    void setMerchantId(const std::string& merchantId);
    void setServerId(const std::string& serverId);
    void setQXScreenOrientation(int orientation);
    void submitInit();
    void setAssistivePosition(int position);
    void setAppScheme(const std::string& scheme);

    // The names of the calls received, in order (the values are not in it).
    const std::vector<std::string>& getCalls() const { return m_calls; }
    const std::string& getAppId() const { return m_appId; }
    const std::string& getAppKey() const { return m_appKey; }
    const std::string& getMerchantId() const { return m_merchantId; }
    const std::string& getServerId() const { return m_serverId; }
    int getScreenOrientation() const { return m_orientation; }
    int getAssistivePosition() const { return m_assistivePosition; }
    const std::string& getAppScheme() const { return m_appScheme; }
    bool isInitialised() const { return m_initialised; }

private:
    std::vector<std::string> m_calls;
    std::string m_appId;
    std::string m_appKey;
    std::string m_merchantId;
    std::string m_serverId;
    int m_orientation = 0;
    int m_assistivePosition = 0;
    std::string m_appScheme;
    bool m_initialised = false;
};
