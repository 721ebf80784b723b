/*
 * Supplies code 51009 to a push message, with the buffer going to the base class.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51009.
class ProtocolNotifyWonderTitleChange : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51009;

    explicit ProtocolNotifyWonderTitleChange(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
