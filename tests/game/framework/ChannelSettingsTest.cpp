/*
 * Checks how channel settings are read from a small file of key=value lines. Each setting starts
 * as a dummy made of zeros and is replaced only by a value that passes its check, so a missing
 * file or a bad line still gives usable settings. Output is captured around the loads to show that
 * refused values are not printed.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/ChannelSettings.h"
#include "support/TemporaryFolder.h"

TEST(ChannelSettingsTest, DummiesWithoutAFile)
{
    TemporaryFolder folder;
    // file() only names a path in the empty folder; nothing is written there.
    const ChannelSettings settings = ChannelSettings::loadFromFile(folder.file("channel.conf"));
    EXPECT_EQ(settings.appId, "0");
    EXPECT_EQ(settings.appKey, "00000000");
    EXPECT_EQ(settings.merchantId, "0");
    EXPECT_EQ(settings.serverId, "0");
    EXPECT_EQ(settings.shareAppId, "0");
}

TEST(ChannelSettingsTest, ValuesComeFromTheFileAndBadOnesAreNeverLogged)
{
    TemporaryFolder folder;
    // Spaces around the separator and the carriage return are trimmed. The empty server_id and the
    // share_app_id with a semicolon fall back to 0, and the last two lines are passed over.
    const std::string path = folder.write("channel.conf",
                                          "# channel\n"
                                          "app_id = 1207\n"
                                          "app_key=Ab3dEf9h\n"
                                          "merchant_id=88\r\n"
                                          "server_id=\n"
                                          "share_app_id=wx;rm -rf\n"
                                          "unknown=1\n"
                                          "no separator\n");
    testing::internal::CaptureStdout();
    ChannelSettings settings = ChannelSettings::loadFromFile(path);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(settings.appId, "1207");
    EXPECT_EQ(settings.appKey, "Ab3dEf9h");
    EXPECT_EQ(settings.merchantId, "88");
    EXPECT_EQ(settings.serverId, "0");
    EXPECT_EQ(settings.shareAppId, "0");
    EXPECT_EQ(log.find("rm -rf"), std::string::npos);

    // The key must be eight letters or digits; the bad value stays out of the log.
    for (const char* key : {"Ab3dEf9", "Ab3dEf9hX", "Ab3d-f9h"}) {
        SCOPED_TRACE(key);
        folder.write("channel.conf", std::string("app_key=") + key + "\n");
        testing::internal::CaptureStdout();
        settings = ChannelSettings::loadFromFile(path);
        log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(settings.appKey, "00000000");
        EXPECT_NE(log.find("app_key"), std::string::npos);
        EXPECT_EQ(log.find(key), std::string::npos);
    }

    folder.write("channel.conf", std::string(ChannelSettings::kMaxFileLength + 1, '#'));
    EXPECT_EQ(ChannelSettings::loadFromFile(path).appId, "0");
}
