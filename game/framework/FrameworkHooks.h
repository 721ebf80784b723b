#pragma once

#include <functional>

class MINotifyProtocolHeaderDecoder;

// What the framework reads of the game above it: the string table, the limits on names and the
// push decoder. The game installs them at launch; until then texts are "", no limits are known
// and pushes are not decoded.
class FrameworkHooks
{
public:
    // In characters.
    struct NameLimits
    {
        int allianceNameMax = 0;
        int nicknameMin = 0;
        int nicknameMax = 0;
    };
    // The text of the key, never null.
    using Text = std::function<const char*(const char* key)>;
    using Limits = std::function<NameLimits()>;
    // A new decoder (the caller owns it).
    using NotifyDecoder = std::function<MINotifyProtocolHeaderDecoder*()>;

    static void setText(Text text);
    static void setNameLimits(Limits limits);
    static void setNotifyDecoder(NotifyDecoder decoder);
    // Every hook back to empty.
    static void reset();

    static const char* text(const char* key);
    // False, leaving the limits alone, while the game has none to give.
    static bool nameLimits(NameLimits* limits);
    static MINotifyProtocolHeaderDecoder* createNotifyDecoder();
};
