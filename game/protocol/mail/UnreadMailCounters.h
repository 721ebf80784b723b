#pragma once

#include <cstdint>

class MISocketBuffer;

// The two unread counters that mailbox replies carry: mails, then reports.
class UnreadMailCounters
{
public:
    void read(MISocketBuffer* buffer);
    // The player's mail badge shows their sum (held within 0 and the int32 maximum).
    void applyToPlayer() const;
    // For replies that carry nothing else: read, then kept and applied only when both were there.
    void readWholeReply(MISocketBuffer* buffer);

    int32_t getMails() const { return m_mails; }
    int32_t getReports() const { return m_reports; }

private:
    int32_t m_mails = 0;
    int32_t m_reports = 0;
};
