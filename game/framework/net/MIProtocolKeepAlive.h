#pragma once

#include "framework/net/MIProtocolResponse.h"

// Sent after a minute without traffic; the server answers with an empty frame.
class MIProtocolKeepAlive : public MIProtocolResponse
{
public:
    MIProtocolKeepAlive() { setCode(0); }
};
