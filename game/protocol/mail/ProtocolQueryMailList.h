#pragma once

#include "framework/net/MIProtocolResponse.h"
#include "protocol/mail/UnreadMailCounters.h"

class CCArray;
class CCNode;

// Request 40201: one page of a mailbox (0 mail, 1 reports, 2 saved).
class ProtocolQueryMailList : public MIProtocolResponse
{
public:
    static constexpr int32_t kCode = 40201;

    // refresh: 0 when the HUD opens the mail list, 1 when the open list asks. cursor: the id of
    // the last mail shown, -1 for the first page.
    ProtocolQueryMailList(int32_t box, uint8_t refresh, int64_t cursor);
    ~ProtocolQueryMailList() override;

    void encode() override;
    void onSuccess() override;

    virtual int32_t getBoxKind() const { return m_box; }
    // Not retained, never sent.
    virtual CCNode* getTabNode() const { return m_tabNode; }
    virtual void setTabNode(CCNode* node) { m_tabNode = node; }
    virtual uint8_t isRefresh() const { return m_refresh; }
    virtual int64_t getCursor() const { return m_cursor; }
    virtual int32_t getUnreadCount1() const { return m_counters.getMails(); }
    virtual int32_t getUnreadCount2() const { return m_counters.getReports(); }
    // Mails, owned.
    virtual CCArray* getMails() const { return m_mails; }

private:
    int32_t m_box;
    CCNode* m_tabNode = nullptr;
    uint8_t m_refresh;
    int64_t m_cursor;
    UnreadMailCounters m_counters;
    CCArray* m_mails;
};
