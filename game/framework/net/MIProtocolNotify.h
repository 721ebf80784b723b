#pragma once

#include "framework/net/MIProtocol.h"

// Base of every push: made from the received buffer, positioned after the push code.
class MIProtocolNotify : public MIProtocol
{
public:
    explicit MIProtocolNotify(MISocketBuffer* buffer) : MIProtocol(kPush) { setReceiveBuffer(buffer); }
};
