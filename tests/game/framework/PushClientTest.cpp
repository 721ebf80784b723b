/*
 * Checks the push client's registration id: how it is made, stored in a folder, read again by a
 * later client, and protected by the file's mode. Setup fixes the id at once but leaves the login
 * and setup notifications to a MainThreadQueue, so observers hear them when the queue is drained.
 * Clients sharing a folder share the id through its file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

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
        // The address of heard is the observer's key, and the removal at the end uses the same
        // address.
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
    // One task sends both notifications, login first.
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{kPushNetworkDidLoginNotification, kPushNetworkDidSetupNotification}));

    PushClient again(folder.path(), queue);
    again.setup();
    EXPECT_EQ(again.getRegistrationId(), id);

    // A damaged or oversized file is replaced by a fresh id.
    for (const std::string& stored : {std::string("short"), id + id, std::string(32, 'Z')}) {
        // The three texts are too short, twice as long as an id, and of the right length but
        // without hexadecimal digits.
        folder.write(PushClient::kRegistrationIdFile, stored);
        PushClient replaced(folder.path(), queue);
        replaced.setup();
        EXPECT_EQ(replaced.getRegistrationId().size(), PushClient::kRegistrationIdLength);
        EXPECT_NE(replaced.getRegistrationId(), stored);
        // The id is stored with a newline after it, which reading must leave out: the second
        // client above got exactly the same id.
        EXPECT_EQ(TemporaryFolder::read(folder.file(PushClient::kRegistrationIdFile)),
                  replaced.getRegistrationId() + "\n");
    }
    // Whatever the later clients queued runs here, after those of the loop are destroyed, so the
    // tasks must not touch their client.
    queue.drain();
    center->removeObserver(&heard);
}

// The server takes the id as the secret of the player's platform account: nobody else may read it.
TEST(PushClientTest, TheRegistrationIdFileIsTheOwnersOnly)
{
    TemporaryFolder folder;
    MainThreadQueue queue;
    const std::string path = folder.file(PushClient::kRegistrationIdFile);
    const auto mode = [&] {
        struct stat status {};
        // An ASSERT macro returns without a value and cannot be used in a lambda that returns the
        // mode.
        EXPECT_EQ(::stat(path.c_str(), &status), 0);
        return status.st_mode & 0777;
    };
    PushClient made(folder.path(), queue);
    made.setup();
    EXPECT_EQ(mode(), 0600u);

    // One an older client kept readable to all is made the owner's when read.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    PushClient again(folder.path(), queue);
    again.setup();
    // Only the mode is repaired; a new id here would cut the player off from the account.
    EXPECT_EQ(again.getRegistrationId(), made.getRegistrationId());
    EXPECT_EQ(mode(), 0600u);
    queue.drain();
}
