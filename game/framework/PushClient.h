#pragma once

#include <string>

class MainThreadQueue;

// Posted on the platform notification centre once the client has its registration id.
constexpr const char* kPushNetworkDidSetupNotification = "kPushNetworkDidSetupNotification";
constexpr const char* kPushNetworkDidLoginNotification = "kPushNetworkDidLoginNotification";

// The push-notification client of the desktop: no push service, but a registration id made once
// and kept in a folder, announced on the main thread after set-up, and a badge counter.
class PushClient
{
public:
    // The id lives in the folder (ending in "/"); announcements go through the queue.
    PushClient(std::string folder, MainThreadQueue& queue);

    // Badge, sound and alert are 1, 2 and 4.
    void registerForRemoteNotificationTypes(int types);
    // Reads (or makes and keeps) the registration id and announces it with the did-login and
    // did-setup notifications at the next drain of the queue.
    void setup();

    int getRegisteredTypes() const { return m_types; }
    bool isSetUp() const { return m_setUp; }
    // Empty before set-up.
    const std::string& getRegistrationId() const { return m_registrationId; }
    void setBadge(int badge) { m_badge = badge; }
    int getBadge() const { return m_badge; }

    // The file name of the id in the folder.
    static constexpr const char* kRegistrationIdFile = "push_registration_id";
    // Ids are this many lower-case hexadecimal digits.
    static constexpr size_t kRegistrationIdLength = 32;

private:
    std::string readOrMakeRegistrationId();

    std::string m_folder;
    MainThreadQueue& m_queue;
    std::string m_registrationId;
    int m_types = 0;
    int m_badge = 0;
    bool m_setUp = false;
};
