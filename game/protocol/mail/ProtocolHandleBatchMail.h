/*
 * Pairs a mailbox-wide operation with the two unread counters its reply brings. Both counters read
 * zero until a complete reply has been taken in, so a zero before that does not mean that nothing
 * is unread.
 */
#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/mail/UnreadMailCounters.h"

// Request 40207: one operation on a whole box: 0 remove all, 1 mark all read.
class ProtocolHandleBatchMail : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40207;

    ProtocolHandleBatchMail(int32_t box, int32_t operation);

    void encode() override;
    void onSuccess() override;

    virtual int32_t getOperation() const { return m_operation; }
    virtual int32_t getUnreadCount1() const { return m_counters.getMails(); }
    virtual int32_t getUnreadCount2() const { return m_counters.getReports(); }

private:
    int32_t m_box;
    int32_t m_operation;
    UnreadMailCounters m_counters;
};
