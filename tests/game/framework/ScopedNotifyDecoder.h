#pragma once

#include "framework/FrameworkHooks.h"
#include "protocol/push/BrennmarNotifyProtocolHeaderDecoder.h"

// The game's push decoder, which the launch hands the framework before it installs the facade;
// taken away again at the end of the scope.
class ScopedNotifyDecoder
{
public:
    ScopedNotifyDecoder()
    {
        FrameworkHooks::setNotifyDecoder(
            []() -> MINotifyProtocolHeaderDecoder* { return new BrennmarNotifyProtocolHeaderDecoder(); });
    }
    ~ScopedNotifyDecoder() { FrameworkHooks::setNotifyDecoder(nullptr); }
    ScopedNotifyDecoder(const ScopedNotifyDecoder&) = delete;
    ScopedNotifyDecoder& operator=(const ScopedNotifyDecoder&) = delete;
};
