/*
 * Reads the channel identifiers from a small text file, starting from the struct's dummies and
 * overwriting a field only when its value passes a check. A bad line therefore costs that one
 * field, and a missing or oversized file leaves every dummy in place.
 */
#include "framework/ChannelSettings.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "core/CCLog.h"
#include "platform/linux/LinuxFolders.h"

namespace {

bool isIdentifier(const std::string& value)
{
    if (value.empty() || value.size() > ChannelSettings::kMaxValueLength) return false;
    for (const char c : value) {
        // std::isalnum is undefined for negative values, which bytes above 127 become where char
        // is signed; hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    }
    return true;
}

bool isAppKey(const std::string& value)
{
    if (value.size() != 8) return false;
    for (const char c : value) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string trimmed(const std::string& text)
{
    // '\r' counts as blank, so a file with Windows line ends reads the same.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

ChannelSettings ChannelSettings::loadFromFile(const std::string& path)
{
    ChannelSettings settings;
    std::ifstream in(path, std::ios::binary);
    if (!in) return settings;
    // One byte more than the limit is asked for: 4096 bytes read means the file fits, 4097 means
    // it is too long, without asking for its size.
    std::string text(kMaxFileLength + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileLength) {
        CCLog("channel settings too long, using dummy values");
        return settings;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        // The first '=' splits the line. In "app_id=a=b" the value is "a=b", which isIdentifier
        // then refuses.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        std::string* field = key == "app_id"         ? &settings.appId
                             : key == "app_key"      ? &settings.appKey
                             : key == "merchant_id"  ? &settings.merchantId
                             : key == "server_id"    ? &settings.serverId
                             : key == "share_app_id" ? &settings.shareAppId
                                                     : nullptr;
        if (field == nullptr) continue;
        const bool valid = key == "app_key" ? isAppKey(value) : isIdentifier(value);
        // An empty value, as in "app_id=", also ends here. The field keeps what it had: the dummy,
        // or the value of an earlier valid line with the same key.
        if (!valid) {
            // The key only: values may be secret.
            CCLog("channel setting %s is malformed, using a dummy value", key.c_str());
            continue;
        }
        *field = value;
    }
    return settings;
}

ChannelSettings ChannelSettings::load()
{
    return loadFromFile(LinuxFolders::preferences() + "channel.conf");
}
