/*
 * Adds unread counters to the shared request about one mail, whose encoding it uses unchanged. The
 * counters stay zero until a complete reply has been read.
 */
#pragma once

#include "protocol/mail/ProtocolMailBoxRequest.h"
#include "protocol/mail/UnreadMailCounters.h"

// Request 40204: removes one mail.
class ProtocolRemoveMail : public ProtocolMailBoxRequest
{
public:
    static constexpr int32_t kCode = 40204;

    // The mail comes first here, while the base class takes the box first.
    ProtocolRemoveMail(Mail* mail, int32_t box) : ProtocolMailBoxRequest(kCode, box, mail) {}

    void onSuccess() override;

    virtual int32_t getUnreadCount1() const { return m_counters.getMails(); }
    virtual int32_t getUnreadCount2() const { return m_counters.getReports(); }

private:
    UnreadMailCounters m_counters;
};
