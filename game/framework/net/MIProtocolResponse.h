#pragma once

#include "framework/net/MIProtocol.h"

// Base of every request: it has a send buffer, and its reply comes back into it.
class MIProtocolResponse : public MIProtocol
{
public:
    MIProtocolResponse() : MIProtocol(kRequest) {}
};
