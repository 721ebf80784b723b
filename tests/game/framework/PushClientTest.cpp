#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "framework/MainThreadQueue.h"
#include "framework/PushClient.h"
#include "support/TemporaryFolder.h"

TEST(PushClientTest, TheRegistrationIdIsMadeOnceAndAnnouncedOnTheMainThread)
{
    TemporaryFolder folder;
    MainThreadQueue queue;
    std::vector<std::string> heard;
    CCPlatformNotificationCenter* center = CCPlatformNotificationCenter::defaultCenter();
    for (const char* name : {kPushNetworkDidLoginNotification, kPushNetworkDidSetupNotification}) {
        center->addObserver(&heard, name, [&heard](const CCPlatformNotification& n) { heard.push_back(n.name); });
    }

    PushClient client(folder.path(), queue);
    client.registerForRemoteNotificationTypes(7);
    client.setup();
    EXPECT_EQ(client.getRegisteredTypes(), 7);
    const std::string id = client.getRegistrationId();
    ASSERT_EQ(id.size(), PushClient::kRegistrationIdLength);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{kPushNetworkDidLoginNotification, kPushNetworkDidSetupNotification}));

    PushClient again(folder.path(), queue);
    again.setup();
    EXPECT_EQ(again.getRegistrationId(), id);

    // A damaged or oversized file is replaced by a fresh id.
    for (const std::string& stored : {std::string("short"), id + id, std::string(32, 'Z')}) {
        folder.write(PushClient::kRegistrationIdFile, stored);
        PushClient replaced(folder.path(), queue);
        replaced.setup();
        EXPECT_EQ(replaced.getRegistrationId().size(), PushClient::kRegistrationIdLength);
        EXPECT_NE(replaced.getRegistrationId(), stored);
        EXPECT_EQ(TemporaryFolder::read(folder.file(PushClient::kRegistrationIdFile)),
                  replaced.getRegistrationId() + "\n");
    }
    queue.drain();
    center->removeObserver(&heard);
}
