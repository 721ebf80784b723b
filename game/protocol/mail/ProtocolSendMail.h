#pragma once

#include "framework/net/MIProtocolResponse.h"

class CCString;
class Player;

// Request 40203: a new mail to a player, or to the whole alliance without a recipient.
class ProtocolSendMail : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40203;

    // Each may be null; all are retained.
    ProtocolSendMail(Player* recipient, CCString* title, CCString* content);
    ~ProtocolSendMail() override;

    void encode() override;

private:
    Player* m_recipient;
    CCString* m_title;
    CCString* m_content;
};
