#pragma once

#include "protocol/mail/ProtocolMailBoxRequest.h"
#include "protocol/mail/UnreadMailCounters.h"

// Request 40202: a whole mail, which becomes read; the detail fills the very mail given.
class ProtocolQueryMailDetail : public ProtocolMailBoxRequest
{
public:
    static constexpr int32_t kCode = 40202;

    // The mail is a row's of the list (never null); the reply's detail is read into it.
    ProtocolQueryMailDetail(int32_t box, Mail* mail) : ProtocolMailBoxRequest(kCode, box, mail) {}

    void onSuccess() override;

    virtual int32_t getUnreadCount1() const { return m_counters.getMails(); }
    virtual int32_t getUnreadCount2() const { return m_counters.getReports(); }

private:
    UnreadMailCounters m_counters;
};
