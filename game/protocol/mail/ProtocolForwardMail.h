#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCString;
class Mail;
class Player;

// Request 40206: forwards one mail with a note to another player; the reply carries nothing.
class ProtocolForwardMail : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40206;

    // Objects retained; the note may be null.
    ProtocolForwardMail(int32_t box, Mail* mail, Player* recipient, CCString* note);
    ~ProtocolForwardMail() override;

    void encode() override;

private:
    int32_t m_box;
    Mail* m_mail;
    Player* m_recipient;
    CCString* m_note;
};
