#pragma once

#include "framework/net/MIProtocolResponse.h"

// Base of the map, army and campaign requests: a reply whose records a reader refused (a count
// the bytes cannot hold, a record of the wrong kind) is a failure, as is one cut short.
class ProtocolRequest : public MIProtocolResponse
{
protected:
    // Marks the exchange failed unless the base will, having seen the buffer run out.
    void refuseReply();
};
