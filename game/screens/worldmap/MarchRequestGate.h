#pragma once

#include "framework/net/MIProtocol.h"
#include "screens/common/Retained.h"

// One request of a screen at a time. The socket answers only the oldest waiting request and drops
// the others, so a second tap while the first is on its way would lose a reply or hand it to the
// wrong request: the gate refuses to send until the first one has been answered or dropped.
class MarchRequestGate
{
public:
    // Sends the request (taking it over) with the connecting overlay; false, and the request
    // released unsent, while another one is outstanding.
    bool send(MIProtocol* request);
    bool isBusy() const;
    // Whether the reply is the outstanding request; it no longer is then.
    bool settle(MIProtocol* reply);

private:
    Retained<MIProtocol> m_pending;
};
