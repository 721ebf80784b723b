#pragma once

#include "protocol/mail/ProtocolMailBoxRequest.h"

// Request 40205: moves one mail into the saved box; the reply carries nothing.
class ProtocolSaveMail : public ProtocolMailBoxRequest
{
public:
    static constexpr int32_t kCode = 40205;

    ProtocolSaveMail(Mail* mail, int32_t box) : ProtocolMailBoxRequest(kCode, box, mail) {}
};
