#pragma once

#include <string>

// The game's identifiers on the channel platform and the sharing client. They are configuration,
// kept outside the source tree in "channel.conf" of the preferences folder as "key=value" lines
// (app_id, app_key, merchant_id, server_id, share_app_id). Absent or malformed values become
// dummies. Values are never logged.
struct ChannelSettings
{
    std::string appId = "0";
    // Eight letters or digits.
    std::string appKey = "00000000";
    std::string merchantId = "0";
    std::string serverId = "0";
    std::string shareAppId = "0";

    // The settings of the file; dummies where it says nothing usable, all dummies without it.
    static ChannelSettings loadFromFile(const std::string& path);
    // LinuxFolders::preferences() + "channel.conf".
    static ChannelSettings load();

    static constexpr size_t kMaxFileLength = 4096;
    static constexpr size_t kMaxValueLength = 64;
};
