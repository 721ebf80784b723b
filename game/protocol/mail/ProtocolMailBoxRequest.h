#pragma once

#include "framework/net/MIProtocolResponse.h"

class Mail;

// What the requests about one mail of a box share: int32 box (0 mail, 1 reports, 2 saved) and
// int64 mail id on the wire.
class ProtocolMailBoxRequest : public MIProtocolResponse
{
public:
    // The mail is retained; without one the id -1 is sent.
    // The mail a list row or the detail popup shows.
    ProtocolMailBoxRequest(int32_t code, int32_t box, Mail* mail);
    ~ProtocolMailBoxRequest() override;

    void encode() override;

    virtual int32_t getBoxKind() const { return m_box; }
    virtual Mail* getMail() const { return m_mail; }

private:
    int32_t m_box;
    Mail* m_mail;
};
