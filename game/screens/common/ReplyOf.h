#pragma once

#include "framework/net/MIProtocol.h"

// The reply as the message type the screen sent, or null when it is another message.
template <typename Protocol>
Protocol* replyOf(MIProtocol* message)
{
    return dynamic_cast<Protocol*>(message);
}
