/*
 * Checks how Config reads the update server's address and port from config.xml, and what it holds
 * after a load that fails. The tests rewrite the file between loads and purge the file utilities'
 * cache so that the change is seen. They also purge the shared Config, so that no case starts with
 * values from the one before.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine.h"
#include "framework/Config.h"
#include "game/framework/FrameworkTestSupport.h"

namespace {

class ConfigTest : public testing::Test
{
protected:
    void TearDown() override { Config::purgeSharedConfig(); }

    std::string ip(Config* config)
    {
        // Turns a missing address into text, so that it can be compared and printed like the
        // others.
        return config->getUpdateServerIp() != nullptr ? config->getUpdateServerIp()->getCString() : "(null)";
    }

    GameFolders folders;
};

TEST_F(ConfigTest, ReadsTheUpdateServer)
{
    folders.resources.write("config.xml", "<config update_server_ip=\"10.0.0.7\" update_server_port=\"9100\"/>");
    Config* config = Config::sharedConfig();
    EXPECT_EQ(config->load(), 1);
    EXPECT_EQ(ip(config), "10.0.0.7");
    EXPECT_EQ(config->getUpdateServerPort(), 9100);
}

TEST_F(ConfigTest, BadFilesFailAndKeepWhatWasRead)
{
    struct Case
    {
        const char* file;  // null: no file
        const char* ip;
        int port;
    };
    // Without a readable root element nothing changes. After that the address is stored before the
    // port is looked at: a file with only a port clears the address and leaves 9100, and one with
    // only an address replaces it and then fails.
    const Case cases[] = {
        {nullptr, "10.0.0.7", 9100},
        {"not xml at all <", "10.0.0.7", 9100},
        {"<?xml version=\"1.0\"?>", "10.0.0.7", 9100},
        {"<config update_server_port=\"80\"/>", "(null)", 9100},
        // The address read before the failure stays.
        {"<config update_server_ip=\"10.0.0.8\"/>", "10.0.0.8", 9100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file != nullptr ? c.file : "(no file)");
        // Each case starts from a good load, so the expected values show what the bad file
        // changed.
        folders.resources.write("config.xml", "<config update_server_ip=\"10.0.0.7\" update_server_port=\"9100\"/>");
        Config* config = Config::sharedConfig();
        ASSERT_EQ(config->load(), 1);
        if (c.file != nullptr) {
            folders.resources.write("config.xml", c.file);
        } else {
            std::remove(folders.resources.file("config.xml").c_str());
        }
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        testing::internal::CaptureStdout();
        EXPECT_EQ(config->load(), 0);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Config failed to init"), std::string::npos);
        EXPECT_EQ(ip(config), c.ip);
        EXPECT_EQ(config->getUpdateServerPort(), c.port);
        Config::purgeSharedConfig();
    }
}

// The port is read as every number of the data files: a text that is not one reads as 0.
TEST_F(ConfigTest, ThePortIsReadAsTheDataFilesReadNumbers)
{
    const struct
    {
        const char* port;
        // Spaces around the number are allowed. 80x has a trailing letter and 99999999999 is too
        // large for 32 bits, so both read as 0.
        int read;
    } cases[] = {{" 9101 ", 9101}, {"80x", 0}, {"99999999999", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        folders.resources.write("config.xml", std::string("<config update_server_ip=\"10.0.0.7\" update_server_port=\"") +
                                                  c.port + "\"/>");
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        Config* config = Config::sharedConfig();
        // An unreadable port still counts as present, so the load succeeds where a missing one
        // would fail.
        EXPECT_EQ(config->load(), 1);
        EXPECT_EQ(ip(config), "10.0.0.7");
        EXPECT_EQ(config->getUpdateServerPort(), c.read);
        Config::purgeSharedConfig();
    }
}

}  // namespace
