/*
 * Gives the notify base its buffer and the message its code, which is 51001.
 */
#pragma once

#include "framework/net/MIProtocolNotify.h"

// Push 51001.
class ProtocolNotifyNoticeGroup : public MIProtocolNotify
{
public:
    static constexpr int32_t kCode = 51001;

    explicit ProtocolNotifyNoticeGroup(MISocketBuffer* buffer) : MIProtocolNotify(buffer) { setCode(kCode); }
};
